/*
 * Enters four component types in the registry instance shared by the program, each under a string
 * equal to its class name, so renaming a class alone leaves its registered name unchanged.
 */
#include "game/analytics/analytics_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/analytics/analytics.hpp"
#include "game/analytics/fps_counter.hpp"
#include "game/analytics/kestro_attribution.hpp"
#include "game/analytics/kestro_cloud_analytics.hpp"

namespace pluxo {

void RegisterAnalyticsComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<Analytics>("Analytics");
  registry.Register<KestroCloudAnalytics>("KestroCloudAnalytics");
  registry.Register<KestroAttribution>("KestroAttribution");
  registry.Register<FpsCounter>("FpsCounter");
}

}  // namespace pluxo
