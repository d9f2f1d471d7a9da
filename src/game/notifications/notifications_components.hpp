#pragma once

namespace pluxo {

// Makes the reminder components loadable from object templates.
void RegisterNotificationsComponents();

}  // namespace pluxo
