#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/shader_program.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "offscreen_gl.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

constexpr int Width = 540, Height = 960;  // half the reference resolution: 0.5 px per unit

// Pixel of a reference-unit offset from the canvas centre (y from the top of the frame).
int Px(float x) { return static_cast<int>(Width / 2 + x * 0.5f); }
int Py(float y) { return static_cast<int>(Height / 2 - y * 0.5f); }

bool Near(Color32 a, Color32 b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class UiScreenshotTest : public ui_testing::UiTest {
 protected:
  static constexpr Color32 Background{30, 40, 60, 255};
  static constexpr Color32 BarBack{60, 60, 60, 255};
  static constexpr Color32 BarFill{40, 200, 90, 255};
  static constexpr Color32 Ring{250, 200, 40, 255};
  static constexpr Color32 ButtonColor{230, 90, 40, 255};

  int CountPixels(int x0, int y0, int x1, int y1, auto&& predicate) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += predicate(gl->At(x, y)) ? 1 : 0;
    return n;
  }

  std::unique_ptr<ui_testing::OffscreenGl> gl;
};

TEST_F(UiScreenshotTest, DrawsImagesFillsRichTextAndAButton) {
  gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
  if (!gl->ok()) GTEST_SKIP() << "no offscreen OpenGL: " << gl->error();
  ASSERT_TRUE(SpriteLibrary::Instance().EnsureLoaded());
  const Sprite* gem = SpriteLibrary::Instance().Find("gem_pink");
  ASSERT_NE(gem, nullptr);

  // A full-screen backdrop.
  Image& backdrop = AddImage("Backdrop", {0, 0}, {0, 0});
  backdrop.rectTransform()->Stretch();
  backdrop.color = Background.ToColor();

  // The gem sprite, large, upper left.
  Image& gemImage = AddImage("Gem", {-300, 600}, {256, 256});
  gemImage.sprite = gem;

  // A progress bar 60 % full from the left.
  Image& barBack = AddImage("BarBack", {0, 300}, {800, 60});
  barBack.color = BarBack.ToColor();
  Image& bar = AddImage("Bar", {0, 0}, {800, 60}, &barBack.transform());
  bar.color = BarFill.ToColor();
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0.6f);

  // A radial fill: a quarter, clockwise from the top.
  Image& ring = AddImage("Ring", {300, 600}, {240, 240});
  ring.color = Ring.ToColor();
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillOrigin = 2;
  ring.fillClockwise = true;
  ring.SetFillAmount(0.25f);

  // A label with an inline sprite (the white gem of the default sheet, tinted pink) and a larger
  // second part.
  TextLabel& label = AddRect("Label", {0, 0}, {900, 200}).gameObject().AddComponent<TextLabel>();
  label.text = "<sprite=0 tint=FF3399>120 <size=125%>Stage 2";
  label.fontSize = 90;
  label.color = Color::white();

  // A button with its caption.
  Image& buttonImage = AddImage("Button", {0, -400}, {600, 160});
  buttonImage.color = ButtonColor.ToColor();
  buttonImage.gameObject().AddComponent<Button>();
  TextLabel& caption =
      AddRect("Caption", {0, 0}, {560, 140}, &buttonImage.transform()).gameObject().AddComponent<TextLabel>();
  caption.text = "Tap to Continue";
  caption.fontSize = 60;

  UiRenderer renderer;
  gl->Clear(Color::black());
  renderer.OnRender(scene);
  gl->ReadBack();
  std::string path = (std::filesystem::temp_directory_path() / "pluxo_ui_screenshot.png").string();
  ASSERT_TRUE(gl->SavePng(path));
  std::cout << "screenshot: " << path << "\n";

  // The canvas took the viewport's size.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_TRUE(Near(gl->At(10, 10), Background));

  // Bar: filled up to 60 % of its width, background beyond.
  EXPECT_TRUE(Near(gl->At(Px(-380), Py(300)), BarFill));
  EXPECT_TRUE(Near(gl->At(Px(70), Py(300)), BarFill));
  EXPECT_TRUE(Near(gl->At(Px(90), Py(300)), BarBack));
  EXPECT_TRUE(Near(gl->At(Px(380), Py(300)), BarBack));

  // Ring: only the upper-right quarter of its square.
  EXPECT_TRUE(Near(gl->At(Px(360), Py(660)), Ring));
  EXPECT_TRUE(Near(gl->At(Px(240), Py(660)), Background));
  EXPECT_TRUE(Near(gl->At(Px(360), Py(540)), Background));
  EXPECT_TRUE(Near(gl->At(Px(240), Py(540)), Background));

  // Gem: pink at its centre, backdrop at its transparent corner.
  Color32 gemCentre = gl->At(Px(-300), Py(600));
  EXPECT_GT(gemCentre.r, 180);
  EXPECT_LT(gemCentre.g, 120);
  EXPECT_TRUE(Near(gl->At(Px(-420), Py(720)), Background));

  // Label: an inline gem on the left, white glyphs after it, and the larger "Stage 2"
  // reaches higher than the digits.
  auto pink = [](Color32 c) { return c.r > 180 && c.g < 130 && c.b > 70; };
  auto white = [](Color32 c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  int labelTop = Py(100), labelBottom = Py(-100);
  int pinkInLabel = CountPixels(Px(-450), labelTop, Px(0), labelBottom, pink);
  EXPECT_GT(pinkInLabel, 300);
  EXPECT_GT(CountPixels(Px(-450), labelTop, Px(450), labelBottom, white), 1500);
  auto topmostWhite = [&](int x0, int x1) {
    for (int y = labelTop; y < labelBottom; ++y)
      for (int x = x0; x < x1; ++x)
        if (white(gl->At(x, y))) return y;
    return labelBottom;
  };
  int digitsTop = topmostWhite(Px(-300), Px(-150));
  int stageTop = topmostWhite(Px(0), Px(200));
  EXPECT_LT(stageTop, digitsTop - 3);

  // Button: its colour around the caption, white caption glyphs on it.
  EXPECT_TRUE(Near(gl->At(Px(-290), Py(-400)), ButtonColor));
  EXPECT_GT(CountPixels(Px(-280), Py(-330), Px(280), Py(-470), white), 500);
}

// Glyphs first met in a later frame are added to the font atlas, which is sent to GL again.
TEST_F(UiScreenshotTest, TextWithNewGlyphsInALaterFrameIsDrawn) {
  gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
  if (!gl->ok()) GTEST_SKIP() << "no offscreen OpenGL: " << gl->error();
  TextLabel& label = AddRect("Label", {0, 0}, {1000, 300}).gameObject().AddComponent<TextLabel>();
  label.fontSize = 120;
  label.color = Color::white();
  label.text = "1";
  UiRenderer renderer;
  gl->Clear(Color::black());
  renderer.OnRender(scene);

  label.text = "QZXWQ";
  gl->Clear(Color::black());
  renderer.OnRender(scene);
  gl->ReadBack();
  auto white = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  EXPECT_GT(CountPixels(Px(-500), Py(150), Px(500), Py(-150), white), 1500);
}

// Another system's program, made in the context the renderer draws in.
constexpr const char* OtherVertex = R"(
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
constexpr const char* OtherFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A renderer that outlives its GL context draws again in the next one, and leaves alone the
// programs made there by others (the old program's name may now be one of theirs).
TEST_F(UiScreenshotTest, DrawsInANewContextAndLeavesItsOtherProgramsAlone) {
  gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
  if (!gl->ok()) GTEST_SKIP() << "no offscreen OpenGL: " << gl->error();
  Image& backdrop = AddImage("Backdrop", {0, 0}, {0, 0});
  backdrop.rectTransform()->Stretch();
  backdrop.color = Background.ToColor();
  UiRenderer renderer;
  renderer.OnRender(scene);

  gl.reset();
  gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
  ASSERT_TRUE(gl->ok()) << gl->error();
  ShaderProgram other("other", OtherVertex, OtherFragment);
  ASSERT_TRUE(other.valid());
  gl->Clear(Color::black());
  renderer.OnRender(scene);
  gl->ReadBack();
  EXPECT_TRUE(Near(gl->At(10, 10), Background));
  EXPECT_TRUE(Near(gl->At(Width - 10, Height - 10), Background));
  EXPECT_TRUE(glIsProgram(other.id())) << "the renderer deleted a program it does not own";
}

TEST_F(UiScreenshotTest, DestroyedAfterItsContextItDeletesNothingInTheCurrentOne) {
  gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
  if (!gl->ok()) GTEST_SKIP() << "no offscreen OpenGL: " << gl->error();
  AddImage("Panel", {0, 0}, {200, 200});
  auto renderer = std::make_unique<UiRenderer>();
  renderer->OnRender(scene);

  gl.reset();
  gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
  ASSERT_TRUE(gl->ok()) << gl->error();
  ShaderProgram other("other", OtherVertex, OtherFragment);
  ASSERT_TRUE(other.valid());
  renderer.reset();
  EXPECT_TRUE(glIsProgram(other.id())) << "the renderer deleted a program it does not own";
}

}  // namespace

namespace {

// A wide sliced panel keeps its rounded corners as drawn; a masked child shows only inside its mask.
TEST_F(UiScreenshotTest, DrawsSlicedPanelsAndClipsMaskedChildren) {
  gl = std::make_unique<ui_testing::OffscreenGl>(Width, Height);
  if (!gl->ok()) GTEST_SKIP() << "no offscreen OpenGL: " << gl->error();
  ASSERT_TRUE(SpriteLibrary::Instance().EnsureLoaded());
  const Sprite* panelSprite = SpriteLibrary::Instance().Find("panel_rounded");
  ASSERT_NE(panelSprite, nullptr);
  ASSERT_FALSE(panelSprite->border.empty());

  Image& backdrop = AddImage("Backdrop", {0, 0}, {0, 0});
  backdrop.rectTransform()->Stretch();
  backdrop.color = Background.ToColor();
  // 800 x 400 units from x -400 to 400, y 200 to 600.
  Image& panel = AddImage("Panel", {0, 400}, {800, 400});
  panel.sprite = panelSprite;
  panel.type = Image::Type::Sliced;
  panel.color = ButtonColor.ToColor();

  // A mask from x -200 to 200, y -500 to -300, and a bar twice as wide inside it.
  RectTransform& mask = AddRect("Mask", {0, -400}, {400, 200});
  mask.gameObject().AddComponent<RectMask>();
  Image& bar = AddImage("Bar", {0, 0}, {800, 100}, &mask.transform());
  bar.color = BarFill.ToColor();

  UiRenderer renderer;
  gl->Clear(Color::black());
  renderer.OnRender(scene);
  gl->ReadBack();

  // The corner stays round at its drawn size: 8 units in from the corner is outside the curve,
  // 20 units in is inside it (stretched, it would still be the transparent margin), and 10 units
  // in from the middle of the left edge is panel.
  EXPECT_TRUE(Near(gl->At(Px(-392), Py(592)), Background));
  EXPECT_TRUE(Near(gl->At(Px(-380), Py(580)), ButtonColor));
  EXPECT_TRUE(Near(gl->At(Px(-390), Py(420)), ButtonColor));
  EXPECT_TRUE(Near(gl->At(Px(0), Py(590)), ButtonColor));
  EXPECT_TRUE(Near(gl->At(Px(300), Py(400)), ButtonColor));

  // The bar inside its mask, the backdrop beyond it.
  EXPECT_TRUE(Near(gl->At(Px(-190), Py(-400)), BarFill));
  EXPECT_TRUE(Near(gl->At(Px(190), Py(-400)), BarFill));
  EXPECT_TRUE(Near(gl->At(Px(-220), Py(-400)), Background));
  EXPECT_TRUE(Near(gl->At(Px(260), Py(-400)), Background));
}

}  // namespace
