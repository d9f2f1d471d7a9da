/*
 * Checks the gem wallet: gems collected in a level are counted apart from the saved balance, then
 * banked with a multiplier. The balance is read from and written to the preferences store, which
 * is emptied around each test. Spending reports its outcome through one of two actions, and sums
 * too large for an int stop at its maximum.
 */
#include "game/economy/player_manager.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "scene_fixture.hpp"

using engine::Prefs;
using pluxo::PlayerManager;
using testing_support::LogCapture;
using testing_support::SceneTest;

class PlayerManagerTest : public SceneTest {
 protected:
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }

  // Made before SetUp clears the store, which does no harm as the balance is looked up on each
  // call.
  PlayerManager& wallet = scene.CreateObject("Wallet").AddComponent<PlayerManager>();
};

TEST_F(PlayerManagerTest, AFreshInstallHasNoGemsAndTheBalanceLivesInTheStore) {
  EXPECT_EQ(wallet.SavedGemAmount(), 0);
  wallet.SetSavedGemAmount(40);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(Prefs::GetInt("SavedGemKey", -1), 40);
  Prefs::SetInt("SavedGemKey", 12);  // no copy is kept in memory
  EXPECT_EQ(wallet.SavedGemAmount(), 12);
}

TEST_F(PlayerManagerTest, CollectedGemsAreBankedOnceOrThreeTimes) {
  struct Case {
    int multiplier;
    // Seven gems are collected, so a multiplier of 3 banks 7 * 3 = 21.
    int banked;
  } cases[] = {{1, 7}, {3, 21}};
  for (const auto& c : cases) {
    Prefs::DeleteAll();
    wallet.ResetCollectedGems();
    for (int i = 0; i < 7; ++i) wallet.CollectGem(1);
    EXPECT_EQ(wallet.CollectedGem(), 7);
    wallet.SaveCollectedGems(c.multiplier);
    EXPECT_EQ(wallet.SavedGemAmount(), c.banked);
    EXPECT_EQ(wallet.GainedMultiplier(), c.multiplier);
    EXPECT_EQ(wallet.CollectedGem(), 0);
  }
}

TEST_F(PlayerManagerTest, SpendingExactlyTheBalanceSucceedsOneMoreFails) {
  wallet.SetSavedGemAmount(250);
  int ok = 0, failed = 0;
  wallet.SpendGem(
      250, [&] { ok += wallet.SavedGemAmount() == 0; }, [&] { ++failed; });
  EXPECT_EQ(ok, 1) << "the balance is written before the success action runs";
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(wallet.SavedGemAmount(), 0);

  // One gem short of the price of 100, which the logged message states as 1 more.
  wallet.SetSavedGemAmount(99);
  LogCapture log;
  wallet.SpendGem(
      100, [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(wallet.SavedGemAmount(), 99);
  EXPECT_TRUE(log.Contains("[PlayerManager] You don't have enough gem for this process. You need 1 more gems."));
}

TEST_F(PlayerManagerTest, TheLevelsGemCountIsTheMaximumAndAnEmptyLevelTakes500) {
  scene.BeginConstruction();
  auto& level = scene.CreateObject("Level").AddComponent<pluxo::Level>();
  auto& game = scene.CreateObject("GameController").AddComponent<pluxo::GameController>();
  game.BonusLevelInterval = 3;
  game.Level = &level;
  game.PlayerManager = &wallet;
  scene.EndConstruction();

  // The value before any reset; the level's own count is taken over by ResetCollectedGems.
  EXPECT_EQ(wallet.MaxGemInLevel(), 1200);
  level.TotalGemCount = 36;
  LogCapture log;
  wallet.ResetCollectedGems();
  EXPECT_TRUE(log.Contains("[PlayerManager] ResetCollectedGems"));
  EXPECT_EQ(wallet.MaxGemInLevel(), 36);

  level.TotalGemCount = 0;
  wallet.ResetCollectedGems();
  EXPECT_EQ(wallet.MaxGemInLevel(), 0);
  // With a maximum of 0, the first gem raises it to 500.
  wallet.CollectGem(1);
  EXPECT_EQ(wallet.MaxGemInLevel(), 500);
  EXPECT_EQ(wallet.CollectedGem(), 1);
}

TEST_F(PlayerManagerTest, HugeBalancesNeverWrapNegative) {
  wallet.SetSavedGemAmount(2147483000);
  for (int i = 0; i < 1000; ++i) wallet.CollectGem(1);
  // 2147483000 + 1000 * 3 = 2147486000 is 2353 above the largest int, so the balance stops at
  // 2147483647.
  wallet.SaveCollectedGems(3);
  EXPECT_EQ(wallet.SavedGemAmount(), 2147483647);
  wallet.AddGem(5, 2);
  EXPECT_EQ(wallet.SavedGemAmount(), 2147483647);
}
