#pragma once

#include <string>

#include "scene_fixture.hpp"

#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ui_testing {

// A portrait canvas at its reference resolution, so reference units are screen pixels.
class UiTest : public testing_support::SceneTest {
 protected:
  engine::Canvas* canvas = nullptr;

  void SetUp() override {
    engine::SceneObject& root = scene.CreateObject("Canvas");
    canvas = &root.AddComponent<engine::Canvas>();
    canvas->screenSize = {1080, 1920};
    canvas->UpdateLayout();
  }

  // A child rectangle of `size` whose centre sits `offset` from the parent's centre.
  engine::RectTransform& AddRect(const std::string& name, engine::Vector2 offset, engine::Vector2 size,
                                 engine::Transform* parent = nullptr) {
    engine::SceneObject& o = scene.CreateObject(name, parent ? parent : &canvas->transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(offset);
    return rt;
  }
  engine::Image& AddImage(const std::string& name, engine::Vector2 offset, engine::Vector2 size,
                          engine::Transform* parent = nullptr) {
    return AddRect(name, offset, size, parent).gameObject().AddComponent<engine::Image>();
  }
  // Screen point of a reference offset from the canvas centre.
  static engine::Vector2 At(float x, float y) { return {540 + x, 960 + y}; }
};

}  // namespace ui_testing
