/*
 * Records calls to the attribution SDK as JSON lines, noting only whether a key was given. An
 * empty key brings a warning, but the start still counts.
 */
#include "game/platform/desktop_attribution_backend.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace pluxo {

void DesktopAttributionBackend::Start(const std::string& key) {
  _key = key;
  _started = true;
  if (_key.empty()) engine::Log::Warning("[Attribution] Started without a key");
  _file.Append({{"time", JsonLinesFile::UtcTimestamp()}, {"call", "Start"}, {"hasKey", !_key.empty()}});
}

void DesktopAttributionBackend::Connect() {
  _file.Append({{"time", JsonLinesFile::UtcTimestamp()}, {"call", "Connect"}});
}

}  // namespace pluxo
