#pragma once

namespace pluxo {

// The on-device log console for developer builds and allowed devices.
class DebugTools {
 public:
  static void Init();
};

}  // namespace pluxo
