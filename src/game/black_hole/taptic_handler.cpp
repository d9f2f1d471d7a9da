#include "game/black_hole/taptic_handler.hpp"

#include "engine/scene/scene.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/native/taptic_manager.hpp"
#include "game/ui/settings_controller.hpp"

namespace pluxo {

double TapticHandler::_lastTime = 0;

namespace {

bool VibrationOn() {
  auto* controller = GameController::Instance;
  if (!controller) return false;
  auto* settings = controller->Settings.get();
  return settings && settings->VibrationOn;
}

// Real time since start-up: the unscaled clock of the game controller's scene, so slow
// motion does not stretch it.
double RealTime() {
  auto* controller = GameController::Instance;
  return controller ? controller->scene().time.unscaledTime : 0.0;
}

}  // namespace

void TapticHandler::ObjectInBlackHole() {
  if (!VibrationOn()) return;
  const double now = RealTime();
  if (now - _lastTime <= ThrottleTime) return;
  _lastTime = now;
  KestroNative::TapticManager::Impact(KestroNative::ImpactFeedback::Medium);
}

void TapticHandler::Died() {
  if (!VibrationOn()) return;
  KestroNative::TapticManager::Notification(KestroNative::NotificationFeedback::Error);
}

}  // namespace pluxo
