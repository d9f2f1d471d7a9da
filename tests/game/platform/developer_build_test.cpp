#include "game/platform/developer_build.hpp"

#include <gtest/gtest.h>

namespace {

// The presets' mapping: debug and asan builds (no NDEBUG) are developer builds, release is not.
TEST(DeveloperBuild, FollowsTheBuildAndCanBeForcedForARun) {
#ifdef NDEBUG
  EXPECT_FALSE(pluxo::DeveloperBuild::BuiltIn());
#else
  EXPECT_TRUE(pluxo::DeveloperBuild::BuiltIn());
#endif
  EXPECT_EQ(pluxo::DeveloperBuild::IsOn(), pluxo::DeveloperBuild::BuiltIn());
  for (bool on : {true, false}) {
    pluxo::DeveloperBuild::Force(on);
    EXPECT_EQ(pluxo::DeveloperBuild::IsOn(), on);
  }
  pluxo::DeveloperBuild::UseBuiltIn();
  EXPECT_EQ(pluxo::DeveloperBuild::IsOn(), pluxo::DeveloperBuild::BuiltIn());
}

}  // namespace
