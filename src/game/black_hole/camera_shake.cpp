#include "game/black_hole/camera_shake.hpp"

namespace pluxo {

void CameraShake::ShakeIt() {}

}  // namespace pluxo
