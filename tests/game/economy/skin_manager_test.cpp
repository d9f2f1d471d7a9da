/*
 * Checks the skin catalogue: how records load, what unlocks a skin, what a won level offers and
 * how gems buy a skin. A test writes its records first and then calls Start, which stores the
 * level and wakes the scene, because the catalogue is read at that moment; the static functions of
 * SkinManager are queried afterwards. Unlocks, chosen skins and the gem balance live in Prefs,
 * which outlasts the scene, so Restart followed by Start acts as a second launch. The purchase
 * tests put Prefs on a database file and make its writes fail, to see that the price and the
 * unlock stay together.
 */
#include "game/economy/skin_manager.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "faulty_vfs.hpp"
#include "game/economy/new_skin_notification.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/game_flow/game_controller.hpp"
#include "scene_fixture.hpp"
#include "test_assets_folder.hpp"

namespace {

using engine::Prefs;
using nlohmann::json;
using pluxo::SkinData;
using pluxo::SkinManager;
using testing_support::LogCapture;

// Player records name this template as their prefab. SetUp registers it with a builder that adds
// nothing, so those records load without a character asset.
constexpr const char* KidTemplate = "SkinTest/Kid";

// A skin record as the catalogue reads it; `quest` is {type, value} or nothing for a free skin.
json Record(const std::string& name, const std::string& type, int order,
            std::optional<std::pair<std::string, int>> quest = std::nullopt) {
  // The texture set below must exist, since a record with an unknown one is left out; an unknown
  // picture only leaves the cell blank.
  json j = {{"skinName", name}, {"Type", type}, {"SkinPanelImage", "skin_hole_classic"}, {"order", order}};
  if (type == "Hole") j["texture"] = "Textures/Skins/hole_classic";
  if (type == "Ball") j["texture"] = "Textures/Skins/ball_pearl";
  if (type == "Player") {
    j["prefab"] = KidTemplate;
    j["color"] = "#FF8040";
  }
  // A free skin gets no "questData" at all. The meaning of the value depends on the type: a level
  // for ReachLevel, a price for SpendGem.
  if (quest) j["questData"] = {{"type", quest->first}, {"questName", name}, {"value", quest->second}};
  return j;
}

// Turns skins into names so that a failed comparison prints something readable. Order is kept, so
// comparing two lists also checks their sequence, and a null skin becomes "(none)".
std::vector<std::string> Names(const std::vector<const SkinData*>& skins) {
  std::vector<std::string> names;
  for (const SkinData* skin : skins) names.push_back(skin ? skin->skinName : "(none)");
  return names;
}

// Holds one run of the app at a time. Start must come after the records are written, and Restart
// before another Start in the same test, or the earlier manager stays in charge.
class SkinManagerTest : public testing_support::SceneTest {
 protected:
  // Prefs is static and outlives a fixture, so it is cleared before and after each test; an unlock
  // left by one test would otherwise change the locks and badge counts of the next.
  void SetUp() override {
    Prefs::DeleteAll();
    engine::AssetDatabase::Instance().RegisterTemplate(KidTemplate, [](engine::SceneObject&) {});
  }
  void TearDown() override { Prefs::DeleteAll(); }

  // A catalogue of free defaults, level skins, video skins and a gem skin.
  void WriteStandardCatalogue() {
    // The orders 0 to 10 are all different, so the sorted catalogue has just one possible
    // sequence. The expected lists in the tests name the skins in that sequence, across the three
    // types.
    Write(Record("Classic", "Hole", 0));
    Write(Record("Pearl", "Ball", 1));
    Write(Record("default", "Player", 2));
    Write(Record("Level3", "Hole", 3, {{"ReachLevel", 3}}));
    Write(Record("Level4", "Ball", 4, {{"ReachLevel", 4}}));
    Write(Record("Level12", "Player", 5, {{"ReachLevel", 12}}));
    Write(Record("Level15", "Hole", 6, {{"ReachLevel", 15}}));
    Write(Record("VideoA", "Ball", 7, {{"RewardedVideo", 0}}));
    Write(Record("VideoB", "Hole", 8, {{"RewardedVideo", 0}}));
    Write(Record("Gems300", "Ball", 9, {{"SpendGem", 300}}));
    // Needs several videos, so unlike VideoA and VideoB it appears in no expected offer; the same
    // holds for Gems300.
    Write(Record("Watch5", "Player", 10, {{"MultipleVideoWatch", 5}}));
  }

  void Write(const json& record, const std::string& file = {}) const {
    // The file is named after the skin unless a name is given. A record that is not a JSON object
    // needs the explicit name, because value() throws on anything but an object.
    assets.Write("SkinData/" + (file.empty() ? record.value("skinName", "unnamed") : file), record);
  }

  // The game controller at `storedLevel`, the badge, and the catalogue, woken in that order.
  SkinManager& Start(int storedLevel = 0, bool allUnlocked = false) {
    // Stored before anything wakes, since the catalogue unlocks the level skins up to this level
    // at start-up.
    Prefs::SetInt(pluxo::GameController::LevelPrefKey, storedLevel);
    // Components added from here on wake at EndConstruction, so the manager finds its badge,
    // default names and unlock flag already set.
    scene.BeginConstruction();
    game = &scene.CreateObject("GameController").AddComponent<pluxo::GameController>();
    badge = &scene.CreateObject("Badge").AddComponent<pluxo::NewSkinNotification>();
    auto& manager = scene.CreateObject("SkinManager").AddComponent<SkinManager>();
    manager.skinNotification = badge;
    manager.defaultHoleTexture = "Classic";
    manager.defaultBallSkin = "Pearl";
    manager.allSkinsUnlocked = allUnlocked;
    offer = &scene.CreateObject("Offer").AddComponent<pluxo::RewardSkinView>();
    scene.EndConstruction();
    return manager;
  }

  // Ends this run of the app: the scene's objects go, the store stays.
  void Restart() {
    for (engine::SceneObject* object : {&game->gameObject(), &badge->gameObject(), &offer->gameObject()})
      scene.Destroy(*object);
    // Reads the static instance, so Start must have run and its manager must still be in charge.
    scene.Destroy(SkinManager::instance->gameObject());
    // One frame lets the destruction complete; after it the static instance is expected to be
    // null.
    Frames(1);
  }

  // Gives null for an unknown name. The pointer belongs to the current catalogue, so it has to be
  // looked up again after a Restart.
  const SkinData* Skin(const std::string& name) const { return SkinManager::instance->GetSkinByName(name); }
  bool Unlocked(const std::string& name) const { return SkinManager::instance->IsSkinUnlocked(Skin(name)); }

  testing_support::TestAssetsFolder assets{"skin-manager"};
  // The scene owns these three objects. Start sets the pointers, and between Restart and the next
  // Start they point to destroyed objects.
  pluxo::GameController* game = nullptr;
  pluxo::NewSkinNotification* badge = nullptr;
  pluxo::RewardSkinView* offer = nullptr;
};

TEST_F(SkinManagerTest, TheCatalogueIsSortedByOrderAndFreeSkinsAreUnlocked) {
  WriteStandardCatalogue();
  SkinManager& manager = Start();
  ASSERT_EQ(manager.skinList.size(), 11u);
  // A strict comparison fits because no two records of the standard catalogue share an order.
  for (size_t i = 1; i < manager.skinList.size(); ++i)
    EXPECT_LT(manager.skinList[i - 1]->order, manager.skinList[i]->order);
  EXPECT_TRUE(Unlocked("Classic"));
  EXPECT_TRUE(Unlocked("default"));
  EXPECT_FALSE(Unlocked("VideoA"));
  EXPECT_FALSE(Unlocked("Gems300"));
  EXPECT_EQ(manager.GetSkinByName("classic"), nullptr) << "names match exactly";
  EXPECT_EQ(badge->NewSkinCount(), 0);
}

TEST_F(SkinManagerTest, TheStoredLevelUnlocksEveryLevelSkinItHasReachedAtStartUp) {
  WriteStandardCatalogue();
  Start(12);
  EXPECT_TRUE(Unlocked("Level3"));
  EXPECT_TRUE(Unlocked("Level4"));
  EXPECT_TRUE(Unlocked("Level12")) << "a level equal to the value is reached";
  EXPECT_FALSE(Unlocked("Level15"));
  EXPECT_EQ(Prefs::GetInt("SKIN_UNLOCKED_Level12"), 1);
  // Level3, Level4 and Level12 count one each: skins unlocked by the start itself are new to the
  // player too.
  EXPECT_EQ(badge->NewSkinCount(), 3);
  EXPECT_TRUE(badge->gameObject().activeSelf());
}

TEST_F(SkinManagerTest, UnlockingAnUnlockedSkinChangesNothing) {
  WriteStandardCatalogue();
  SkinManager& manager = Start();
  SkinManager::OnUnlockSkin(Skin("VideoA"));
  EXPECT_EQ(badge->NewSkinCount(), 1);
  EXPECT_EQ(Prefs::GetInt("SKIN_UNLOCKED_VideoA"), 1);
  SkinManager::OnUnlockSkin(Skin("VideoA"));
  SkinManager::OnUnlockSkin(Skin("Classic"));  // free, never locked
  EXPECT_EQ(badge->NewSkinCount(), 1);
  // A free skin counts as unlocked without any key in the store, and a request to unlock it writes
  // none.
  EXPECT_FALSE(Prefs::HasKey("SKIN_UNLOCKED_Classic"));
  manager.UnlockSkin(nullptr);
  EXPECT_EQ(badge->NewSkinCount(), 1);
}

// Which locked skins each won level index offers, with only the free skins unlocked.
TEST_F(SkinManagerTest, TheLevelJustWonDecidesWhichLockedSkinsAreCandidates) {
  WriteStandardCatalogue();
  Start();
  const std::vector<std::string> video = {"VideoA", "VideoB"};
  const std::vector<std::string> levelsTo15 = {"Level3", "Level4", "Level12", "Level15"};
  // With n as the index plus one, n = 3 offers the level skins up to 3 and n = 6 the video skins.
  // From n = 10 on every fifth level has an offer: level skins when n is a multiple of 15, as at
  // index 29, and video skins otherwise, as at index 24. The last index is the largest whose n
  // still fits in an int.
  const std::map<int, std::vector<std::string>> cases = {
      {-1, {}},                                             // a bonus level
      {0, {}},          {1, {}},          {2, {"Level3"}},  // shown as level 3: level skins up to 3, not the one of 4
      {3, {}},          {4, {}},                            // n = 5 is too early for the every-fifth offer
      {5, video},       {6, {}},          {8, {}},         {9, video},  // n = 10
      {13, {}},         {14, levelsTo15},                               // n = 15: the earned level skins first
      {19, video},                                                      // n = 20
      {29, levelsTo15},                                                 // n = 30
      {44, levelsTo15},                                                 // n = 45
      {59, levelsTo15},                                                 // n = 60
      {24, video},                                                      // n = 25
      {2147483646, {}},                                                 // n = 2^31 - 1 is not a multiple of 5
  };
  for (const auto& [level, expected] : cases) {
    SCOPED_TRACE("level index " + std::to_string(level));
    // CheckSkinLocks lists candidates and unlocks nothing: Level3 is offered at index 2 and is
    // still a candidate at index 14. All cases can therefore share one catalogue.
    game->SetCurrentLevel(level);
    EXPECT_EQ(Names(SkinManager::CheckSkinLocks()), expected);
  }
}

TEST_F(SkinManagerTest, TheFifteenthLevelOffersVideoSkinsOnceEveryLevelSkinIsUnlocked) {
  WriteStandardCatalogue();
  // A stored level of 15 unlocks all four level skins at start-up, so index 14 has none left and
  // turns to the video skins.
  Start(15);
  game->SetCurrentLevel(14);
  EXPECT_EQ(Names(SkinManager::CheckSkinLocks()), (std::vector<std::string>{"VideoA", "VideoB"}));
  SkinManager::OnUnlockSkin(Skin("VideoA"));
  game->SetCurrentLevel(9);
  EXPECT_EQ(Names(SkinManager::CheckSkinLocks()), (std::vector<std::string>{"VideoB"}));
  SkinManager::OnUnlockSkin(Skin("VideoB"));
  EXPECT_TRUE(SkinManager::CheckSkinLocks().empty());
}

TEST_F(SkinManagerTest, EverySkinUnlockedLeavesNothingToOffer) {
  WriteStandardCatalogue();
  Start(0, true);
  EXPECT_TRUE(Unlocked("Gems300"));
  EXPECT_TRUE(Unlocked("Watch5"));
  // One index for each kind of offer: the third level, the early video offer, a tenth level and a
  // fifteenth level. Each would have candidates if the skins were locked.
  for (int level : {2, 5, 9, 14}) {
    game->SetCurrentLevel(level);
    EXPECT_TRUE(SkinManager::CheckSkinLocks().empty()) << level;
  }
}

TEST_F(SkinManagerTest, WinningTheThirdLevelUnlocksTheLevelSkinAndShowsIt) {
  struct Case {
    int value;
    bool offered;
  };
  // Index 2 is the third level, so a skin with value 3 has just been reached and one with value 4
  // has not.
  for (const Case& c : {Case{3, true}, Case{4, false}}) {
    SCOPED_TRACE(c.value);
    Prefs::DeleteAll();
    // File gives a record's path with its extension; without the extension it is the SkinData
    // folder. Removing that keeps the records of the previous case out of this catalogue.
    std::filesystem::remove_all(assets.File("SkinData").replace_extension());
    Write(Record("Classic", "Hole", 0));
    Write(Record("LevelSkin", "Hole", 1, {{"ReachLevel", c.value}}));
    Start();
    game->SetCurrentLevel(2);
    // Starts as the opposite of the expected result, so the check passes only if OnLevelWon writes
    // the flag in both cases, also when there is nothing to offer.
    bool isSkinUnlocked = !c.offered;
    SkinManager::OnLevelWon(*offer, isSkinUnlocked);
    EXPECT_EQ(isSkinUnlocked, c.offered);
    EXPECT_EQ(offer->gameObject().activeSelf(), c.offered);
    EXPECT_EQ(offer->data, c.offered ? Skin("LevelSkin") : nullptr);
    EXPECT_EQ(Unlocked("LevelSkin"), c.offered);
    EXPECT_EQ(badge->NewSkinCount(), c.offered ? 1 : 0);
    // Without this the next Start would add a second manager, and the one of this case would stay
    // in charge with its old records.
    Restart();
  }
}

TEST_F(SkinManagerTest, OnlyTheFirstEarnedLevelSkinIsUnlockedAfterAWin) {
  WriteStandardCatalogue();
  Start();
  // Index 14 makes Level3, Level4, Level12 and Level15 candidates. The first call unlocks Level3,
  // which removes it from the list, so the second call at the same index comes to Level4.
  game->SetCurrentLevel(14);
  bool isSkinUnlocked = false;
  SkinManager::OnLevelWon(*offer, isSkinUnlocked);
  EXPECT_TRUE(isSkinUnlocked);
  EXPECT_EQ(offer->data, Skin("Level3"));
  EXPECT_TRUE(Unlocked("Level3"));
  EXPECT_FALSE(Unlocked("Level4")) << "the others wait for a later offer";
  SkinManager::OnLevelWon(*offer, isSkinUnlocked);
  EXPECT_EQ(offer->data, Skin("Level4"));
}

TEST_F(SkinManagerTest, AVideoOfferStaysLockedAndRarelyRepeatsTheLastOne) {
  WriteStandardCatalogue();
  Start();
  // A fixed seed makes the 400 draws, and so the number of repeats, the same on each run.
  engine::Random::InitState(1234);
  game->SetCurrentLevel(5);
  const SkinData* previous = nullptr;
  int repeats = 0;
  std::map<std::string, int> offered;
  constexpr int Wins = 400;
  for (int i = 0; i < Wins; ++i) {
    bool isSkinUnlocked = false;
    SkinManager::OnLevelWon(*offer, isSkinUnlocked);
    // The flag is true for a video offer as well, although the skin stays locked; here it tells
    // that there is a skin to show.
    ASSERT_TRUE(isSkinUnlocked);
    ASSERT_NE(offer->data, nullptr);
    // The first win is compared with null and so cannot count as a repeat.
    repeats += offer->data == previous;
    previous = offer->data;
    ++offered[offer->data->skinName];
  }
  EXPECT_FALSE(Unlocked("VideoA"));
  EXPECT_FALSE(Unlocked("VideoB"));
  EXPECT_EQ(badge->NewSkinCount(), 0);
  EXPECT_EQ(offered.size(), 2u);
  // Four draws each: a repeat needs all four to hit the last offer, one win in sixteen.
  EXPECT_GT(repeats, 0) << "the fourth draw is kept even when it repeats";
  // One win in sixteen gives about 400 / 16 = 25 repeats against a limit of 50. A single draw
  // between two skins would repeat about 200 times.
  EXPECT_LT(repeats, Wins / 8) << "without the redraws every second offer would repeat";
}

TEST_F(SkinManagerTest, ASingleVideoSkinIsOfferedEveryTime) {
  Write(Record("Classic", "Hole", 0));
  Write(Record("OnlyVideo", "Ball", 1, {{"RewardedVideo", 0}}));
  Start();
  game->SetCurrentLevel(5);
  // From the second win on, each draw hits the skin offered last. The redraws must therefore end
  // after a fixed number and accept the repeat.
  for (int i = 0; i < 3; ++i) {
    bool isSkinUnlocked = false;
    SkinManager::OnLevelWon(*offer, isSkinUnlocked);
    EXPECT_TRUE(isSkinUnlocked);
    EXPECT_EQ(offer->data, Skin("OnlyVideo"));
  }
}

TEST_F(SkinManagerTest, TheSavedSkinOfEachKindFallsBackToItsDefault) {
  WriteStandardCatalogue();
  // A name missing from the catalogue gives the default of each kind. A name that exists but
  // belongs to another kind gives nothing for the hole and the ball, while the player still gets
  // its default.
  struct Case {
    std::string stored;
    std::string hole, ball, kid;  // what each kind's saved skin is for that stored name
  } cases[] = {
      {"default", "Classic", "Pearl", "default"},  {"NoSuchSkin", "Classic", "Pearl", "default"},
      {"Level15", "Level15", "(none)", "default"},  // a hole skin stored as the ball's: nothing
      {"VideoA", "(none)", "VideoA", "default"},   {"Level12", "(none)", "(none)", "Level12"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::SetString("CURRENT_HOLE_SKIN", c.stored);
    Prefs::SetString("CURRENT_BALL_SKIN", c.stored);
    Prefs::SetString("CURRENT_PLAYER_SKIN", c.stored);
    // The result goes through a list of one so that Names can spell a null skin as "(none)" and
    // compare it like any other.
    EXPECT_EQ(Names({SkinManager::GetSavedHoleSkin()}), std::vector<std::string>{c.hole});
    EXPECT_EQ(Names({SkinManager::GetSavedBallSkin()}), std::vector<std::string>{c.ball});
    EXPECT_EQ(Names({SkinManager::GetSavedPlayerSkin()}), std::vector<std::string>{c.kid});
  }
}

TEST_F(SkinManagerTest, AStoredSkinNoLongerInTheCatalogueLogsOnceAndKeepsItsUnlock) {
  WriteStandardCatalogue();
  Prefs::SetString("CURRENT_BALL_SKIN", "Retired");
  Prefs::SetInt("SKIN_UNLOCKED_Retired", 1);
  Start();
  // Capturing starts after Start, so the one line counted comes from GetSavedBallSkin and not from
  // loading the catalogue.
  LogCapture log;
  EXPECT_EQ(SkinManager::GetSavedBallSkin(), Skin("Pearl"));
  EXPECT_EQ(log.Count("\"Retired\""), 1u);
  EXPECT_EQ(SkinManager::currentBallSkinData, nullptr);
  EXPECT_EQ(Prefs::GetInt("SKIN_UNLOCKED_Retired"), 1) << "a skin that comes back is still unlocked";
}

TEST_F(SkinManagerTest, ActivatedSkinsAndUnlocksSurviveARestart) {
  WriteStandardCatalogue();
  Start();
  SkinManager::OnUnlockSkin(Skin("VideoA"));
  // The type of the skin decides which slot it fills: VideoA the ball, Level12 the player, VideoB
  // the hole. GetCurrentSkinData gives the one activated last, whatever its type.
  SkinManager::ActivateSkin(Skin("VideoA"));
  SkinManager::ActivateSkin(Skin("Level12"));
  SkinManager::ActivateSkin(Skin("VideoB"));
  EXPECT_EQ(SkinManager::currentBallSkinData, Skin("VideoA"));
  EXPECT_EQ(SkinManager::GetCurrentSkinData(), Skin("VideoB"));
  Restart();
  EXPECT_EQ(SkinManager::instance, nullptr);
  EXPECT_EQ(SkinManager::currentBallSkinData, nullptr) << "nothing points into the old catalogue";

  Start();
  // Skin looks the names up in the new catalogue, so these checks show that the slots were filled
  // again from the stored names and do not hold pointers from the earlier run.
  EXPECT_EQ(SkinManager::currentBallSkinData, Skin("VideoA"));
  EXPECT_EQ(SkinManager::currentPlayerSkinData, Skin("Level12"));
  EXPECT_EQ(SkinManager::currentHoleSkinData, Skin("VideoB"));
  EXPECT_EQ(SkinManager::GetSavedBallSkin(), Skin("VideoA"));
  EXPECT_TRUE(Unlocked("VideoA"));
  EXPECT_EQ(badge->NewSkinCount(), 0) << "the badge counts this run's unlocks only";
}

TEST_F(SkinManagerTest, TheNameSettersWriteOnlyAChangedValue) {
  WriteStandardCatalogue();
  Start();
  // "default" and 0 are what the getters give with no key stored, so setting them changes nothing
  // and must leave the store without a key.
  SkinManager::SetCurrentlySavedHoleSkin("default");
  SkinManager::SetAmountRewardedVideoWatch(0);
  EXPECT_FALSE(Prefs::HasKey("CURRENT_HOLE_SKIN"));
  EXPECT_FALSE(Prefs::HasKey("AMOUNT_REWARDED_VIDEO_WATCH"));
  SkinManager::SetCurrentlySavedHoleSkin("Classic");
  SkinManager::SetAmountRewardedVideoWatch(3);
  EXPECT_EQ(SkinManager::CurrentlySavedHoleSkin(), "Classic");
  EXPECT_EQ(SkinManager::AmountRewardedVideoWatch(), 3);
  SkinManager::SetRewardedAdSkinOrderIndex(4);
  EXPECT_EQ(Prefs::GetInt("SKIN_ORDER_INDEX"), 4);
}

TEST_F(SkinManagerTest, ALaterCatalogueLeavesTheFirstInCharge) {
  WriteStandardCatalogue();
  SkinManager& first = Start();
  auto& second = scene.CreateObject("SecondSkinManager").AddComponent<SkinManager>();
  EXPECT_EQ(SkinManager::instance, &first);
  // Destroying the manager that is not in charge must not clear the static instance or the first
  // one's catalogue.
  scene.Destroy(second.gameObject());
  Frames(1);
  EXPECT_EQ(SkinManager::instance, &first);
  EXPECT_NE(SkinManager::GetSavedHoleSkin(), nullptr);
}

// A record that cannot serve as a skin is left out with one log line; the others load.
TEST_F(SkinManagerTest, BadRecordsAreLeftOutWithOneLogLine) {
  // `name` labels the case in a failure message; `logged` is the part of the log line that gives
  // the reason.
  struct Case {
    std::string name;
    json record;
    std::string logged;
  };
  // Each bad record starts as a valid one and is spoilt in a single field, so only the expected
  // reason can apply.
  json noName = Record("x", "Ball", 5);
  noName.erase("skinName");
  json noOrder = Record("NoOrder", "Ball", 5);
  noOrder.erase("order");
  json noTexture = Record("NoTexture", "Hole", 5);
  noTexture.erase("texture");
  json badTexture = Record("BadTexture", "Ball", 5);
  badTexture["texture"] = "Textures/Skins/no_such_texture";
  json escaping = Record("Escaping", "Ball", 5);
  // This path climbs out of the assets folder and must be reported like a texture that is not
  // there.
  escaping["texture"] = "../../etc/passwd";
  json badTemplate = Record("BadTemplate", "Player", 5);
  badTemplate["prefab"] = "Characters/NoSuchKid";
  json notAKid = Record("NotAKid", "Player", 5);
  notAKid["prefab"] = "SkinTest/Box";
  // The template exists but holds only a collider, which separates a template of the wrong kind
  // from one that cannot be found.
  assets.Write("SkinTest/Box", {{"name", "Box"}, {"components", json::array({{{"type", "BoxCollider"}}})}});
  json badColor = Record("BadColor", "Player", 5);
  badColor["color"] = "orange";
  json badQuest = Record("BadQuest", "Ball", 5, {{"Fly", 2}});
  json missingQuest = Record("MissingQuest", "Ball", 5);
  missingQuest["questData"] = "SkinData/Quests/NoSuchQuest";
  json skinAsQuest = Record("SkinAsQuest", "Ball", 5);
  skinAsQuest["questData"] = "SkinData/Classic";
  json numberQuest = Record("NumberQuest", "Ball", 5);
  numberQuest["questData"] = 5;
  json hugeOrder = Record("HugeOrder", "Ball", 5);
  // A floating-point number far above the int limit of about 2.1e9, so it must be refused rather
  // than cut down to some other order.
  hugeOrder["order"] = 1e12;
  const Case cases[] = {
      {"MissingName", noName, "missing \"skinName\""},
      {"MissingOrder", noOrder, "missing \"order\""},
      {"MissingTexture", noTexture, "missing \"texture\""},
      {"UnknownTexture", badTexture, "the texture \"Textures/Skins/no_such_texture\" does not exist"},
      {"EscapingTexture", escaping, "does not exist"},
      {"UnknownTemplate", badTemplate, "the template \"Characters/NoSuchKid\" does not exist"},
      {"NotAKidTemplate", notAKid, "is no CocukAdamGameplayType"},
      {"BadColour", badColor, "\"color\" is not a colour"},
      {"UnknownType", Record("Odd", "Hat", 5), "\"Type\" \"Hat\" is not Hole, Player or Ball"},
      {"UnknownQuest", badQuest, "quest \"type\" \"Fly\""},
      {"NegativePrice", Record("Cheap", "Ball", 5, {{"SpendGem", -50}}), "the price -50 is negative"},
      {"MissingQuestAsset", missingQuest, "the quest \"SkinData/Quests/NoSuchQuest\" does not exist"},
      {"SkinNamedAsQuest", skinAsQuest, "the quest \"SkinData/Classic\" does not exist or is no quest record"},
      {"QuestOfTheWrongShape", numberQuest, "\"questData\" is neither an object nor a quest's asset path"},
      {"OrderOutOfRange", hugeOrder, "\"order\" is not an integer"},
      {"NotAnObject", json::array({1, 2}), "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(assets.File("SkinData").replace_extension());
    Write(Record("Classic", "Hole", 0));
    // A fixed file name keeps the expected log path the same for all cases, including records that
    // have no usable skinName. The valid Classic record beside it shows that the rest still loads.
    Write(c.record, "Bad");
    LogCapture log;
    SkinManager& manager = Start();
    EXPECT_EQ(manager.skinList.size(), 1u);
    EXPECT_EQ(log.Count("Skin record \"SkinData/Bad\" is left out"), 1u);
    EXPECT_EQ(log.Count(c.logged), 1u) << ::testing::PrintToString(log.lines);
    Restart();
  }
}

TEST_F(SkinManagerTest, SkinsShareAQuestRecordOfItsOwnBesideThem) {
  Write(Record("Classic", "Hole", 0));
  // Quest records lie under the same folder as the skins, so loading must tell them apart and
  // neither list them as skins nor report them as bad ones.
  assets.Write("SkinData/Quests/Video", {{"type", "RewardedVideo"}, {"questName", "Watch a video"}, {"value", 1}});
  assets.Write("SkinData/Quests/Pricey", {{"type", "SpendGem"}, {"questName", "Buy"}, {"value", -1}});
  json video = Record("Video", "Ball", 1);
  video["questData"] = "SkinData/Quests/Video";
  json alsoVideo = Record("AlsoVideo", "Hole", 2);
  alsoVideo["questData"] = "SkinData/Quests/Video";
  json pricey = Record("Pricey", "Hole", 3);
  pricey["questData"] = "SkinData/Quests/Pricey";
  Write(video);
  Write(alsoVideo);
  Write(pricey);
  LogCapture log;
  SkinManager& manager = Start();
  EXPECT_EQ(Names({manager.skinList[0].get(), manager.skinList[1].get(), manager.skinList[2].get()}),
            (std::vector<std::string>{"Classic", "Video", "AlsoVideo"}))
      << "the quests are no skins, and a shared quest is checked for each skin";
  EXPECT_EQ(manager.skinList.size(), 3u);
  EXPECT_EQ(log.Count("\"SkinData/Quests/"), 0u) << "quest records are not reported as bad skins";
  // The negative price stands in the quest's file, but the log names the skin that refers to it,
  // as that is the record left out.
  EXPECT_EQ(log.Count("\"SkinData/Pricey\" is left out of the catalogue: the price -1 is negative"), 1u);
  ASSERT_TRUE(Skin("AlsoVideo")->questData);
  EXPECT_EQ(Skin("AlsoVideo")->questData->type, pluxo::QuestType::RewardedVideo);
  EXPECT_EQ(Skin("AlsoVideo")->questData->questName, "Watch a video");
  EXPECT_FALSE(Unlocked("Video"));
  game->SetCurrentLevel(5);
  EXPECT_EQ(Names(SkinManager::CheckSkinLocks()), (std::vector<std::string>{"Video", "AlsoVideo"}));
}

TEST_F(SkinManagerTest, AnUnreadableRecordIsLeftOut) {
  Write(Record("Classic", "Hole", 0));
  // Written as raw text because assets.Write takes a JSON value, and this one has to break off in
  // the middle of an object.
  std::ofstream(assets.File("SkinData/Broken")) << "{\"skinName\": \"Broken\", ";
  LogCapture log;
  SkinManager& manager = Start();
  EXPECT_EQ(manager.skinList.size(), 1u);
  EXPECT_EQ(log.Count("\"SkinData/Broken\" is left out of the catalogue: it is not readable JSON"), 1u);
}

TEST_F(SkinManagerTest, ADuplicateNameKeepsTheFirstRecordAndItsUnlock) {
  Write(Record("Classic", "Hole", 0));
  // Both files carry the skinName "Twin". The ball from A_Twin is kept and the hole from B_Twin
  // dropped, so the type tells which record won.
  Write(Record("Twin", "Ball", 1, {{"SpendGem", 100}}), "A_Twin");
  Write(Record("Twin", "Hole", 2, {{"RewardedVideo", 0}}), "B_Twin");
  // Unlocks are stored under the skinName and not the file, so this one applies to whichever
  // record is kept.
  Prefs::SetInt("SKIN_UNLOCKED_Twin", 1);
  LogCapture log;
  SkinManager& manager = Start();
  ASSERT_EQ(manager.skinList.size(), 2u);
  EXPECT_EQ(Skin("Twin")->Type, pluxo::SkinType::Ball);
  EXPECT_EQ(log.Count("\"SkinData/B_Twin\" is left out of the catalogue: its skinName \"Twin\" is already that of "
                      "\"SkinData/A_Twin\""),
            1u);
  EXPECT_TRUE(Unlocked("Twin"));
}

TEST_F(SkinManagerTest, AMissingPictureOnlyLeavesTheCellBlank) {
  json record = Record("Blank", "Ball", 1);
  record["SkinPanelImage"] = "no_such_sprite";
  Write(Record("Classic", "Hole", 0));
  Write(record);
  LogCapture log;
  Start();
  // The skin loads even so, which means that code showing SkinPanelImage has to expect null.
  ASSERT_NE(Skin("Blank"), nullptr);
  EXPECT_EQ(Skin("Blank")->SkinPanelImage, nullptr);
  EXPECT_EQ(log.Count("its picture \"no_such_sprite\" does not exist"), 1u);
}

TEST_F(SkinManagerTest, DefaultsThatNameNoSkinOfTheirKindFallBackToTheFirstOfTheKind) {
  Write(Record("Swirl", "Hole", 3));
  Write(Record("Plain", "Ball", 4));
  Write(Record("default", "Player", 5));
  LogCapture log;
  Start();  // names "Classic" and "Pearl", which this catalogue lacks
  EXPECT_EQ(log.Count("defaultHoleTexture \"Classic\" is no hole skin"), 1u);
  EXPECT_EQ(log.Count("defaultBallSkin \"Pearl\" is no ball skin"), 1u);
  EXPECT_EQ(SkinManager::GetSavedHoleSkin(), Skin("Swirl"));
  EXPECT_EQ(SkinManager::GetSavedBallSkin(), Skin("Plain"));
}

// Buying: the price and the unlock are one write, so a store that fails leaves neither.
class SkinPurchaseTest : public SkinManagerTest {
 protected:
  // The base clears whatever Prefs held before the file is opened, and a file left from an earlier
  // run is removed so that the balance starts unset.
  void SetUp() override {
    SkinManagerTest::SetUp();
    std::filesystem::remove(file);
    ASSERT_TRUE(Prefs::Open(file));
    WriteStandardCatalogue();
  }
  // The store is closed before its file is deleted, and only then does the base clear Prefs, so
  // that call works without the file.
  void TearDown() override {
    Prefs::Close();
    std::filesystem::remove(file);
    SkinManagerTest::TearDown();
  }

  // Counts rather than flags, so that a callback called twice, or both called for one purchase,
  // would show.
  struct Outcome {
    int succeeded = 0, failed = 0;
  };
  Outcome Buy(const std::string& name) {
    Outcome outcome;
    // The callbacks refer to the local outcome, so this helper works only as long as BuySkin calls
    // one of them before it returns.
    SkinManager::instance->BuySkin(
        Skin(name), *wallet, [&] { ++outcome.succeeded; }, [&] { ++outcome.failed; });
    return outcome;
  }
  // The balance and the unlock as the file holds them.
  std::pair<int, int> Stored(const std::string& name) {
    // Closing and reopening makes the values come from the file and not from memory. Prefs is left
    // open afterwards, and a balance of -1 means that none was stored, which differs from a
    // balance of 0.
    Prefs::Close();
    EXPECT_TRUE(Prefs::Open(file));
    return {Prefs::GetInt("SavedGemKey", -1), Prefs::GetInt("SKIN_UNLOCKED_" + name, 0)};
  }

  // The process id keeps test processes that run at the same time off each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("skin-purchase-" + std::to_string(::getpid()) + ".sqlite");
  // Created together with the fixture, before SetUp opens the file and before Start; Restart does
  // not destroy it.
  pluxo::PlayerManager* wallet = &scene.CreateObject("Wallet").AddComponent<pluxo::PlayerManager>();
};

TEST_F(SkinPurchaseTest, ThePriceExactlyBuysTheSkinOneGemLessDoesNot) {
  Start();
  wallet->SetSavedGemAmount(299);
  Outcome outcome = Buy("Gems300");
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(outcome.succeeded, 0);
  EXPECT_EQ(Stored("Gems300"), (std::pair{299, 0}));
  EXPECT_FALSE(Unlocked("Gems300"));

  wallet->SetSavedGemAmount(300);
  outcome = Buy("Gems300");
  EXPECT_EQ(outcome.succeeded, 1);
  EXPECT_EQ(outcome.failed, 0);
  // 300 - 300 leaves 0 gems, stored together with the unlock.
  EXPECT_EQ(Stored("Gems300"), (std::pair{0, 1}));
  EXPECT_TRUE(Unlocked("Gems300"));
  EXPECT_EQ(badge->NewSkinCount(), 1);
}

TEST_F(SkinPurchaseTest, OnlyLockedGemSkinsAreSold) {
  Start();
  wallet->SetSavedGemAmount(1000);
  SkinManager::OnUnlockSkin(Skin("VideoA"));
  // Each name fails for its own reason: VideoB is locked but has no price, VideoA is already
  // unlocked, Classic is free, Level15 waits for a level, and NoSuchSkin passes a null skin.
  for (const char* name : {"VideoB", "VideoA", "Classic", "Level15", "NoSuchSkin"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    const Outcome outcome = Buy(name);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.succeeded, 0);
    EXPECT_EQ(log.Count("nothing is spent"), 1u);
  }
  EXPECT_FALSE(Unlocked("VideoB"));
  EXPECT_EQ(wallet->SavedGemAmount(), 1000);
  ASSERT_EQ(Buy("Gems300").succeeded, 1);
  EXPECT_EQ(Buy("Gems300").failed, 1) << "a bought skin is not sold twice";
  EXPECT_EQ(wallet->SavedGemAmount(), 700);
}

TEST_F(SkinPurchaseTest, AStoreThatFailsAtAnyWriteLeavesTheGemsAndTheLockTogether) {
  Start();
  wallet->SetSavedGemAmount(500);
  Prefs::Close();
  bool bought = false;
  int failures = 0;
  // Each pass allows one write more, so the failure moves step by step through the purchase until
  // it succeeds. The limit of 200 ends the loop if it never does.
  for (int allowed = 0; allowed < 200 && !bought; ++allowed) {
    SCOPED_TRACE("writes allowed: " + std::to_string(allowed));
    Outcome outcome;
    {
      // Declared before the store is opened, and the store is closed inside this block, so the
      // faulty file layer outlives every use Prefs makes of it.
      FaultyVfs vfs(file, FaultyVfs::Fault::WritesRunOut, allowed);
      ASSERT_TRUE(Prefs::Open(file));
      outcome = Buy("Gems300");
      Prefs::Close();
    }
    EXPECT_EQ(outcome.succeeded + outcome.failed, 1);
    bought = outcome.succeeded == 1;
    failures += outcome.failed;
    // Runs after the faults have ended and reopens the file normally, which shows what a later
    // launch would find: 500 gems and a lock, or 500 - 300 = 200 gems and the skin.
    const std::pair<int, int> stored = Stored("Gems300");
    EXPECT_EQ(stored, (bought ? std::pair{200, 1} : std::pair{500, 0})) << "a half purchase";
    EXPECT_EQ(Unlocked("Gems300"), bought);
    EXPECT_EQ(badge->NewSkinCount(), bought ? 1 : 0);
    Prefs::Close();
  }
  EXPECT_TRUE(bought) << "the purchase never got through";
  // At least three failing passes are required, so that the loop has really stopped the purchase
  // at several different points.
  EXPECT_GT(failures, 2) << "too few failing points were tried";
  ASSERT_TRUE(Prefs::Open(file));
}

TEST_F(SkinPurchaseTest, AFullDiskSpendsNothingAndUnlocksNothing) {
  Start();
  wallet->SetSavedGemAmount(300);
  Prefs::Close();
  Outcome outcome;
  {
    FaultyVfs vfs(file, FaultyVfs::Fault::DiskFull);
    ASSERT_TRUE(Prefs::Open(file));
    LogCapture log;
    outcome = Buy("Gems300");
    EXPECT_TRUE(log.Contains("nothing was spent"));
    // Read while the disk is still full: the values in use must be as unchanged as those in the
    // file, which are checked after reopening.
    EXPECT_EQ(wallet->SavedGemAmount(), 300);
    EXPECT_FALSE(Unlocked("Gems300"));
    Prefs::Close();
  }
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(Stored("Gems300"), (std::pair{300, 0}));
  EXPECT_EQ(Buy("Gems300").succeeded, 1) << "the purchase goes through once the disk has room";
  EXPECT_EQ(Stored("Gems300"), (std::pair{0, 1}));
}

TEST_F(SkinPurchaseTest, AnUnlockTheStoreCannotKeepRaisesNoBadge) {
  Start();
  Prefs::Close();
  {
    FaultyVfs vfs(file, FaultyVfs::Fault::DiskFull);
    ASSERT_TRUE(Prefs::Open(file));
    SkinManager::OnUnlockSkin(Skin("VideoA"));
    EXPECT_FALSE(Unlocked("VideoA"));
    EXPECT_EQ(badge->NewSkinCount(), 0);
    Prefs::Close();
  }
  // With room again the same call works, so the failed attempt must not have left the skin marked
  // as unlocked or as already counted.
  ASSERT_TRUE(Prefs::Open(file));
  SkinManager::OnUnlockSkin(Skin("VideoA"));
  EXPECT_TRUE(Unlocked("VideoA"));
  EXPECT_EQ(badge->NewSkinCount(), 1);
}

}  // namespace
