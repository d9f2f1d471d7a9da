#pragma once

#include <deque>
#include <memory>

#include "engine/render/material.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {
class TextLabel;
}

namespace pluxo {

// Drops a bit onto the track at a steady rate, keeps at most MaxBits of them, and shows how
// many have fallen on its label.
class ShowcaseDirector : public engine::Component {
 public:
  static constexpr int MaxBits = 160;
  static constexpr float DropInterval = 0.08f;

  engine::Ref<engine::TextLabel> Counter;
  std::vector<std::shared_ptr<engine::Material>> BitMaterials;

  void Start() override;
  int dropped() const { return _dropped; }
  size_t liveBits() const { return _bits.size(); }

 private:
  void DropBit();

  std::deque<engine::Ref<engine::SceneObject>> _bits;
  int _dropped = 0;
};

}  // namespace pluxo
