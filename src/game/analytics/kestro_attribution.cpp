/*
 * Sends both the first start and each later resume through Connect, which starts the back-end only
 * if needed, so Key must be set before Start runs.
 */
#include "game/analytics/kestro_attribution.hpp"

#include "game/platform/platform_services.hpp"

namespace pluxo {

std::string KestroAttribution::Key;

void KestroAttribution::Init(const std::string& key) { Key = key; }

void KestroAttribution::Start() { Connect(); }

void KestroAttribution::OnApplicationPause(bool paused) {
  if (!paused) Connect();
}

void KestroAttribution::Connect() {
  AttributionBackend& sdk = PlatformServices::Attribution();
  if (!sdk.IsStarted()) sdk.Start(Key);
  sdk.Connect();
}

}  // namespace pluxo
