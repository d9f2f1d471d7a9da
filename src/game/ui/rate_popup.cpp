#include "game/ui/rate_popup.hpp"

namespace pluxo {

void RatePopup::Show(bool /*voluntary*/) {}

void RatePopup::Hide() {}

void RatePopup::SetOnExit(std::function<void()> /*action*/) {}

}  // namespace pluxo
