#pragma once

#include <string_view>

#include "engine/physics/scene_settings.hpp"

namespace engine {

// Layer names to numbers and bit masks, from the current scene settings.
struct LayerMask {
  static constexpr int Everything = -1;

  static int NameToLayer(std::string_view name) { return SceneSettings::Current().NameToLayer(name); }
  static const std::string& LayerToName(int layer) { return SceneSettings::Current().LayerToName(layer); }
  // Mask with the bit of every named layer set; unknown names add nothing.
  template <class... Names>
  static int GetMask(Names... names) {
    int mask = 0;
    ((mask |= BitOf(NameToLayer(std::string_view(names)))), ...);
    return mask;
  }

 private:
  static int BitOf(int layer) { return layer < 0 ? 0 : static_cast<int>(1u << layer); }
};

}  // namespace engine
