/*
 * Runs the log's animation calls and its material switches on a real instance made from the shared
 * log template. Each call is made once with the animator enabled and once with it disabled, then
 * the animator's state is compared with a table. The material test reads the renderer's whole list
 * after each switch.
 */
#include "game/character/log_gameplay_type.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character_fixture.hpp"

namespace {

using pluxo::LogGameplayType;

class LogGameplayTypeTest : public character_test::CharacterTest {
 protected:
  LogGameplayType& MakeLog() {
    auto* root = engine::AssetDatabase::Instance().Instantiate(character_test::LogPath);
    return *root->GetComponent<LogGameplayType>();
  }
};

TEST_F(LogGameplayTypeTest, TheAnimatorRunsExceptWhenStoppedOrLost) {
  struct Case {
    std::string operation;
    std::function<void(LogGameplayType&)> call;
    bool animating;
  };
  const std::vector<Case> cases = {
      {"PlayWaitingAnim", [](LogGameplayType& l) { l.PlayWaitingAnim(); }, true},
      {"PlayGameplayAnim", [](LogGameplayType& l) { l.PlayGameplayAnim(); }, true},
      {"PlayWinAnim", [](LogGameplayType& l) { l.PlayWinAnim(); }, true},
      {"Reset", [](LogGameplayType& l) { l.Reset(); }, true},
      {"ResetOnRewardedWatched", [](LogGameplayType& l) { l.ResetOnRewardedWatched(); }, true},
      {"StopGameplayAnim", [](LogGameplayType& l) { l.StopGameplayAnim(); }, false},
      {"PlayLostAnim", [](LogGameplayType& l) { l.PlayLostAnim(); }, false},
  };
  LogGameplayType& log = MakeLog();
  for (bool from : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.operation + (from ? " from running" : " from frozen"));
      // The starting state is forced so that a call can't pass by leaving things as they were:
      // StopGameplayAnim counts only when it starts from running, and PlayWinAnim only when it
      // starts from frozen.
      log.Animator->SetEnabled(from);
      c.call(log);
      EXPECT_EQ(log.Animator->enabled(), c.animating);
    }
  }
}

TEST_F(LogGameplayTypeTest, BodyAndSpikesSwapTheirMaterialsTogether) {
  LogGameplayType& log = MakeLog();
  const auto& looks = character_test::SharedLooks();
  log.SetFeverStoppingSharedMaterial();
  // Comparing whole lists fixes the order as well as the materials: the log's look comes first,
  // the spikes' second.
  EXPECT_EQ(log.MeshRenderer->sharedMaterials, (std::vector{looks.logFever, looks.spikeFever}));
  log.SetDefaultMaterial();
  EXPECT_EQ(log.MeshRenderer->sharedMaterials, (std::vector{looks.logDefault, looks.spikeDefault}));
}

}  // namespace
