/*
 * Shows and hides the overlay by switching its scene object's active state.
 */
#include "game/ui/loading_ui.hpp"

#include "engine/scene/scene_object.hpp"

namespace pluxo {

void LoadingUI::Show() { gameObject().SetActive(true); }

void LoadingUI::Hide() { gameObject().SetActive(false); }

}  // namespace pluxo
