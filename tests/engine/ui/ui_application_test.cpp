#include <gtest/gtest.h>

#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/device_console.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"

using namespace engine;

namespace {

// The user interface in the real application frame: drawn over the 3D scene, clicked by
// scripted touches, with the console on top.
TEST(UiInApplication, DrawsOverTheSceneAndTakesTouches) {
  ApplicationSettings settings;
  settings.mode = RunMode::Offscreen;
  settings.window.width = 270;
  settings.window.height = 480;
  Application app(settings);
  if (!app.Open()) GTEST_SKIP() << "no offscreen OpenGL context";
  Scene scene;
  ScriptedInputSource input;
  AttachEngineSystems(scene, app, {.input = &input});

  SceneObject& cameraObject = scene.CreateObject("Camera");
  cameraObject.AddComponent<Camera>();
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  SceneObject& panel = scene.CreateObject("Panel", &canvasObject.transform());
  panel.AddComponent<RectTransform>().sizeDelta = {540, 540};
  panel.AddComponent<Image>().color = Color(0.1f, 0.8f, 0.2f, 1);
  int clicks = 0;
  panel.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  auto& console = scene.CreateObject("Console").AddComponent<DeviceConsole>();

  scene.RunFrame(1.0f / 60);
  PixelBuffer frame = app.window()->ReadPixels();
  ASSERT_FALSE(frame.empty());
  Color32 centre = frame.At(135, 240);
  EXPECT_GT(centre.g, 180);
  EXPECT_LT(centre.r, 60);
  Color32 corner = frame.At(5, 5);
  EXPECT_FALSE(corner.g > 180 && corner.r < 60);  // the panel covers the middle only
  app.window()->Present();

  // A touch in the middle of the screen (270 x 480 pixels) clicks the panel.
  input.TouchDown(1, {135, 240});
  input.NextFrame();
  input.TouchUp(1, {135, 240});
  input.NextFrame();
  for (int i = 0; i < 3; ++i) {
    scene.RunFrame(1.0f / 60);
    app.window()->Present();
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(scene.GetSystem<EventSystem>()->IsPointerOverUi({135, 240}));
  EXPECT_FALSE(scene.GetSystem<EventSystem>()->IsPointerOverUi({5, 5}));

  // The console draws over the user interface: the top of the screen turns dark.
  console.visible = true;
  scene.RunFrame(1.0f / 60);
  frame = app.window()->ReadPixels();
  Color32 top = frame.At(135, 100);
  EXPECT_LT(top.g, 100);
}

}  // namespace
