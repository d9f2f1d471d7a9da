#pragma once

namespace pluxo::KestroNative {

// Device haptics through the native bridge.
class TapticManager {
 public:
  static void Selection();
};

}  // namespace pluxo::KestroNative
