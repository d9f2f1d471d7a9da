#pragma once

#include <CLI/CLI.hpp>
#include <optional>

#include "game/platform/desktop_video_network_settings.hpp"

namespace pluxo {

// --video-answer fill|no-fill|load-error|close-early: what the desktop test ad network answers,
// over its settings asset. A parse writes into `answer`, which must outlive it.
void AddVideoNetworkOptions(CLI::App& app, std::optional<VideoNetworkAnswer>& answer);

}  // namespace pluxo
