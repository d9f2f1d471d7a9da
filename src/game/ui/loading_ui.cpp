/*
 * Runs three endless colour pulses from Awake on, shifted against each other; Show and Hide switch
 * the whole object on and off.
 */
#include "game/ui/loading_ui.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/shared/collection_extensions.hpp"

namespace pluxo {

void LoadingUI::Awake() {
  // Set before the pulses start, because StartAnim reads it.
  _bgColor = CollectionExtensions::IntColor(2236962).ToColor();
  // Start delay, 2 s of fading and pause add up to 2.6 s for each dot's first cycle, as in 0.3 + 2
  // + 0.3.
  if (auto* dot = L0.get()) StartAnim(*dot, 0, 0.6f);
  if (auto* dot = L1.get()) StartAnim(*dot, 0.3f, 0.3f);
  if (auto* dot = L2.get()) StartAnim(*dot, 0.6f, 0);
}

void LoadingUI::Show() { gameObject().SetActive(true); }

void LoadingUI::Hide() { gameObject().SetActive(false); }

void LoadingUI::StartAnim(engine::Image& img, float startDelay, float interval) {
  engine::Sequence pulse = engine::Tweens::NewSequence(engine::TweenTarget(static_cast<engine::Graphic&>(img)));
  pulse.Append(engine::UiTweens::Color(img, _bgColor, 1));
  pulse.Append(engine::UiTweens::Color(img, engine::Color::white(), 1));
  if (interval > 0) pulse.AppendInterval(interval);
  pulse.SetLoops(-1);
  pulse.SetDelay(startDelay);
}

}  // namespace pluxo
