#pragma once

#include <vector>

#include "game/devtools/recorder/pluxo_editor_input.hpp"

namespace pluxo {

// A stored recording: one entry per physics step of play.
struct PluxoEditorLevelInput {
  std::vector<PluxoEditorInput> Inputs;
};

}  // namespace pluxo
