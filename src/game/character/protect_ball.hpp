#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The protected character, on the character's root object.
class ProtectBall : public engine::Component {};

}  // namespace pluxo
