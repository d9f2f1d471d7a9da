#pragma once

namespace pluxo {

// Registers the analytics and SDK components with the component registry.
void RegisterAnalyticsComponents();

}  // namespace pluxo
