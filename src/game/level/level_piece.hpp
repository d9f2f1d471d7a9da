#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// One authored piece of the track, on the piece's root object.
class LevelPiece : public engine::Component {};

}  // namespace pluxo
