#pragma once

namespace pluxo {

// Whether the application runs as a developer build. The build decides (the debug and asan
// presets make developer builds, release does not); a launch flag may force it on.
class DeveloperBuild {
 public:
  // What this build was configured as.
  static bool BuiltIn();
  static bool IsOn();
  static void Force(bool on);
  // Back to what the build was configured as.
  static void UseBuiltIn();
};

}  // namespace pluxo
