#pragma once

namespace pluxo::KestroNative {

// The device's OS version.
class AndroidVersion {
 public:
  static constexpr const char* versionInfo = "android.os.Build$VERSION";

  // The API level; 0 (logged) when it cannot be read.
  static int SDK_INT();
};

}  // namespace pluxo::KestroNative
