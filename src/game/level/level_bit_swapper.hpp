#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// Authoring aid on pieces: which bit kind to find and which to put in its place. It only
// carries the two choices; nothing happens at run time.
class LevelBitSwapper : public engine::Component {
 public:
  int SelectedFindIndex = 0;
  int SelectedReplaceIndex = 0;
};

}  // namespace pluxo
