/*
 * Registers three rewarded-video services and one overlay with the engine's shared component
 * registry, each under its class name as text.
 */
#include "game/ads/ads_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/ads/video_ads_alt_mediation.hpp"
#include "game/ads/video_ads_mediation.hpp"
#include "game/ads/video_ads_none.hpp"
#include "game/platform/desktop_video_overlay.hpp"

namespace pluxo {

void RegisterAdsComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<VideoAdsMediation>("VideoAdsMediation");
  registry.Register<VideoAdsAltMediation>("VideoAdsAltMediation");
  registry.Register<VideoAdsNone>("VideoAdsNone");
  // Of the four, just the overlay has fields registered. Each name is tied to a member pointer, so
  // renaming a member must not change the text that data may refer to.
  registry.Register<DesktopVideoOverlay>("DesktopVideoOverlay")
      .Field("ZoneText", &DesktopVideoOverlay::ZoneText)
      .Field("CountdownText", &DesktopVideoOverlay::CountdownText)
      .Field("CloseButton", &DesktopVideoOverlay::CloseButton)
      .Field("SkipButton", &DesktopVideoOverlay::SkipButton);
}

}  // namespace pluxo
