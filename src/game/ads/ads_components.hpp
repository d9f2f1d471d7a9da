#pragma once

namespace pluxo {

// Registers the rewarded-video services and the desktop network's video overlay by type name.
void RegisterAdsComponents();

}  // namespace pluxo
