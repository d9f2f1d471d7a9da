#include "game/showcase/showcase_scene.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/demo_scene.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/showcase/showcase_director.hpp"

namespace pluxo {

using namespace engine;

namespace {

RectTransform& AddRect(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 offset,
                       Vector2 size) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(offset);
  return rt;
}

TextLabel& BuildHud(Scene& scene) {
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  Transform& canvas = root.transform();

  auto& title =
      AddRect(scene, "Title", canvas, {0.5f, 1}, {0, -170}, {1000, 160}).gameObject().AddComponent<TextLabel>();
  title.text = "Pluxo Ball";
  title.fontSize = 110;
  title.color = {1, 1, 1, 1};

  auto& counter =
      AddRect(scene, "Counter", canvas, {0.5f, 1}, {0, -300}, {900, 100}).gameObject().AddComponent<TextLabel>();
  counter.text = "<sprite=0> 0 bits";
  counter.fontSize = 64;
  counter.color = {1, 0.95f, 0.8f, 1};

  auto& barBack = AddRect(scene, "Progress", canvas, {0.5f, 0}, {0, 160}, {800, 36}).gameObject().AddComponent<Image>();
  barBack.color = {0, 0, 0, 0.35f};
  auto& bar =
      AddRect(scene, "Fill", barBack.transform(), {0.5f, 0.5f}, {0, 0}, {800, 36}).gameObject().AddComponent<Image>();
  bar.color = {0.35f, 0.85f, 0.45f, 1};
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0);
  UiTweens::Fill(bar, 1, 4).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  return counter;
}

}  // namespace

void BuildShowcaseScene(Scene& scene) {
  if (!scene.GetSystem<PhysicsWorld>()) scene.AddSystem<PhysicsWorld>();
  if (!scene.GetSystem<TweenManager>()) scene.AddSystem<TweenManager>();
  BuildRenderDemoScene(scene);

  // The demo's ground becomes a static collider; the gem spins and pulses.
  std::vector<std::shared_ptr<Material>> bitMaterials;
  for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
    SceneObject& o = r->gameObject();
    if (o.name == "Ground") o.AddComponent<BoxCollider>();
    if (o.name == "Gem") {
      TransformTweens::RotateAround(o.transform(), Vector3::up(), 360, 3)
          .SetEase(Ease::Linear)
          .SetLoops(-1, LoopType::Incremental);
      TransformTweens::PunchScale(o.transform(), Vector3::one() * 0.12f, 0.6f).SetLoops(-1, LoopType::Restart);
    }
    if (o.name == "Cube" || o.name == "Sphere") {
      bitMaterials.push_back(r->sharedMaterial());
      o.AddComponent<BoxCollider>();
    }
  }

  SceneObject& director = scene.CreateObject("Showcase");
  auto& d = director.AddComponent<ShowcaseDirector>();
  d.Counter = &BuildHud(scene);
  d.BitMaterials = std::move(bitMaterials);
}

}  // namespace pluxo
