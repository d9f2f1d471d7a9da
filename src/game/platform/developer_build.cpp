/*
 * Holds one process-wide flag that starts at the build's configured value; Force overwrites it and
 * UseBuiltIn sets it back.
 */
#include "game/platform/developer_build.hpp"

#ifndef PLUXO_DEVELOPER_BUILD
#error "The build sets PLUXO_DEVELOPER_BUILD to 1 or 0 for this file"
#endif

namespace pluxo {

namespace {

bool& Current() {
  static bool on = DeveloperBuild::BuiltIn();
  return on;
}

}  // namespace

bool DeveloperBuild::BuiltIn() { return PLUXO_DEVELOPER_BUILD != 0; }
bool DeveloperBuild::IsOn() { return Current(); }
void DeveloperBuild::Force(bool on) { Current() = on; }
void DeveloperBuild::UseBuiltIn() { Current() = BuiltIn(); }

}  // namespace pluxo
