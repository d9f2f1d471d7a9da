// The skin screen built from its template, over a small catalogue of known skins: the captions
// and looks of each cell state, the two tabs, the grid's scaling and height, buying with gems,
// asking for a video and its payout, selecting, the new-skin badge and closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/text_label.hpp"
#include "faulty_vfs.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/economy/economy_components.hpp"
#include "game/economy/new_skin_notification.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_data_view.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/economy/skin_screen_view.hpp"
#include "game/economy/skin_unlock_screen_view.hpp"
#include "game/level/level.hpp"
#include "game/shared/i_video_ads.hpp"
#include "template_fixture.hpp"

using namespace pluxo;
using engine::Color32;
using testing_support::LogCapture;

namespace {

constexpr const char* GameplayTypeKey = "GAMEPLAY_TYPE";
constexpr Color32 Brown{152, 83, 24, 255};
constexpr Color32 White{255, 255, 255, 255};
constexpr Color32 HalfWhite{255, 255, 255, 128};
constexpr Color32 VideoGrey{125, 125, 125, 125};

// Rewarded videos whose readiness the test sets; shows are only recorded.
class FakeVideoAds : public IVideoAds {
 public:
  bool ready = true;
  std::vector<RewardType> shown;
  void InitAds() override {}
  void GameEnded(bool) override {}
  void LevelStarted() override {}
  bool ShouldOfferRewardedVideo(RewardType) override { return ready; }
  void ShowRewarded(RewardType type) override { shown.push_back(type); }
};

template <class T>
std::shared_ptr<SkinData> Skin(const std::string& name, SkinType type, int order, std::optional<QuestData> quest = {}) {
  auto skin = std::make_shared<T>();
  skin->skinName = name;
  skin->Type = type;
  skin->order = order;
  skin->questData = quest;
  return skin;
}

QuestData Quest(QuestType type, int value) { return {type, "", value}; }

Color32 Of(engine::Color c) { return Color32::FromColor(c); }

}  // namespace

class SkinScreenTest : public testing_support::TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    RegisterEconomyComponents();
    engine::Screen::SetSize(1080, 1920);
    SkinManager::OnSkinRewardedAdWatchedSuccesfuly = nullptr;
    SkinManager::rewardedSkinData = nullptr;
  }
  void TearDown() override {
    engine::Screen::SetSize(1080, 1920);
    TemplateTest::TearDown();
  }

  // The game with its wallet and videos, the skin screen under a canvas and the catalogue; the
  // catalogue holds the skins below in place of the game's own.
  void Build(int gameplayType = 0, int cells = -1) {
    engine::Prefs::SetInt(GameplayTypeKey, gameplayType);
    catalogue = {
        Skin<PlayerSkinData>("default", SkinType::Player, 0),
        Skin<BallSkinData>("Plain", SkinType::Ball, 1),
        Skin<BallSkinData>("Video", SkinType::Ball, 2, Quest(QuestType::RewardedVideo, 0)),
        Skin<BallSkinData>("Gems", SkinType::Ball, 3, Quest(QuestType::SpendGem, 300)),
        Skin<BallSkinData>("Level", SkinType::Ball, 4, Quest(QuestType::ReachLevel, 10)),
        Skin<PlayerSkinData>("Watch", SkinType::Player, 5, Quest(QuestType::MultipleVideoWatch, 5)),
        Skin<HoleSkinData>("HolePlain", SkinType::Hole, 6),
        Skin<HoleSkinData>("HoleGems", SkinType::Hole, 7, Quest(QuestType::SpendGem, 300)),
    };
    BuildGame([&](GameController& g) {
      ads = &scene.CreateObject("Ads").AddComponent<FakeVideoAds>();
      g.Ads = ads;
      auto* level = &scene.CreateObject("Level").AddComponent<Level>();
      hole = &scene.CreateObject("BlackHole").AddComponent<BlackHole>();
      level->BlackHole = hole;
      g.Level = level;
      auto& canvasObject = scene.CreateObject("Canvas");
      canvas = &canvasObject.AddComponent<engine::Canvas>();
      screenObject = engine::AssetDatabase::Instance().Instantiate("Screens/SkinScreen", &canvasObject.transform());
      ASSERT_NE(screenObject, nullptr);
      // Fewer cells than the template's pool: the rest leave the container.
      auto* container = screenObject->transform().Find("Panel")->Find("Viewport")->Find("Container");
      for (int i = container->childCount() - 1; cells >= 0 && i >= cells; --i)
        scene.Destroy(container->GetChild(i)->gameObject());
      auto& badgeObject = scene.CreateObject("Badge");
      badge = &badgeObject.AddComponent<NewSkinNotification>();
      manager = &scene.CreateObject("SkinManager").AddComponent<SkinManager>();
      manager->skinsScreen = screenObject;
      manager->skinViewContainer = container;
      manager->skinNotification = badge;
    });
    Frames(1);
    manager->skinList = catalogue;
    manager->CollectSkinViews();
    view = screenObject->GetComponent<SkinScreenView>();
    ASSERT_NE(view, nullptr);
  }
  void Open() {
    manager->OnClickSkinsButton();
    Frames(1);
  }
  const SkinData* Named(const std::string& name) const {
    for (const auto& s : catalogue)
      if (s->skinName == name) return s.get();
    return nullptr;
  }
  // The shown cell of a skin; nullptr when its cell is not shown.
  SkinDataView* CellOf(const std::string& name) const {
    for (const auto& ref : manager->activeSkinViewList)
      if (ref && ref->GetSkinData() && ref->GetSkinData()->skinName == name && ref->gameObject().activeInHierarchy())
        return ref.get();
    return nullptr;
  }
  std::vector<std::string> ShownSkins() const {
    std::vector<std::string> names;
    for (const auto& ref : manager->skinViewList)
      if (ref && ref->gameObject().activeInHierarchy()) names.push_back(ref->GetSkinData()->skinName);
    return names;
  }
  void Tap(SkinDataView& cell) { cell.OnPointerClick({}); }
  std::string Caption(const std::string& name) const {
    SkinDataView* cell = CellOf(name);
    return cell ? cell->infoText->text : "(not shown)";
  }

  std::vector<std::shared_ptr<SkinData>> catalogue;
  FakeVideoAds* ads = nullptr;
  BlackHole* hole = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::SceneObject* screenObject = nullptr;
  NewSkinNotification* badge = nullptr;
  SkinManager* manager = nullptr;
  SkinScreenView* view = nullptr;
};

// What each state of a cell shows: caption, its colour, the card and the picture's tint, the padlock.
TEST_F(SkinScreenTest, EachCellStateHasItsCaptionAndLook) {
  engine::Prefs::SetInt(SkinManager::AmountRewardedVideoWatchPrefKey, 2);
  Build();
  SkinManager::ActivateSkin(Named("Plain"));
  Open();
  struct Case {
    const char* skin;
    std::string caption;
    Color32 captionColour, background, preview;
    bool green, locked;
  };
  const Case cases[] = {
      {"Plain", "USING", White, White, White, true, false},
      {"default", "SELECT", Brown, White, White, false, false},
      {"Video", "<sprite=0 tint=985318> WATCH", Brown, White, VideoGrey, false, true},
      {"Gems", "<size=125%><sprite name=\"gem_pink\" tint=FFFFFF>300", Brown, White, HalfWhite, false, true},
      {"Level", "Reach Level\n10", Brown, HalfWhite, HalfWhite, false, true},
      {"Watch", "<sprite=0 tint=985318> Watch 2/5", Brown, HalfWhite, HalfWhite, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    SkinDataView* cell = CellOf(c.skin);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->infoText->text, c.caption);
    EXPECT_EQ(Of(cell->infoText->color), c.captionColour);
    EXPECT_EQ(Of(cell->backgroundImage->color), c.background);
    EXPECT_EQ(Of(cell->previewImage->color), c.preview);
    EXPECT_EQ(cell->backgroundImage->sprite, c.green ? cell->greenPanel : cell->yellowPanel);
    EXPECT_EQ(cell->lockImage->gameObject().activeSelf(), c.locked);
  }
  ASSERT_NE(CellOf("Plain")->greenPanel, nullptr) << "the template names both card sprites";
  EXPECT_NE(CellOf("Plain")->greenPanel, CellOf("Plain")->yellowPanel);
}

TEST_F(SkinScreenTest, UnlockTextOfASkinWithoutAQuestOrOfAnUnknownQuestIsLocked) {
  Build();
  SkinDataView& cell = *manager->skinViewList.front();
  auto odd = Skin<BallSkinData>("Odd", SkinType::Ball, 9, QuestData{static_cast<QuestType>(9), "", 1});
  auto free = Skin<BallSkinData>("Free", SkinType::Ball, 10);
  for (const SkinData* skin : {odd.get(), free.get()}) {
    cell.Init(skin, false, false, false);
    EXPECT_EQ(cell.GetUnlockInfoText(), "LOCKED") << skin->skinName;
  }
}

// The picture is sized and placed by the skin's kind.
TEST_F(SkinScreenTest, PicturePlacedByKind) {
  Build();
  SkinDataView& cell = *manager->skinViewList.front();
  struct Case {
    const char* skin;
    engine::Vector2 size, position;
  };
  for (const Case& c : {Case{"default", {90, 90}, {0, 33.6f}}, Case{"HolePlain", {52, 52}, {-1, 20}},
                        Case{"Plain", {52, 52}, {0, 23}}}) {
    cell.Init(Named(c.skin), true, false, false);
    auto* rt = cell.previewImage->rectTransform();
    EXPECT_EQ(rt->sizeDelta, c.size) << c.skin;
    EXPECT_NEAR(rt->anchoredPosition().x, c.position.x, 1e-4f) << c.skin;
    EXPECT_NEAR(rt->anchoredPosition().y, c.position.y, 1e-4f) << c.skin;
  }
}

TEST_F(SkinScreenTest, TabsFilterTheCatalogueInItsOrder) {
  Build();
  Open();
  EXPECT_EQ(ShownSkins(), (std::vector<std::string>{"default", "Plain", "Video", "Gems", "Level", "Watch"}))
      << "the character tab lists ball and kid skins together";
  view->OnHoleButtonClicked();
  EXPECT_EQ(ShownSkins(), (std::vector<std::string>{"HolePlain", "HoleGems"}));
  view->OnSkinsButtonClicked();
  EXPECT_EQ(ShownSkins().size(), 6u);
}

TEST_F(SkinScreenTest, SelectedTabIsFullAndRaisedTheOtherFadedAndDropped) {
  Build();
  Open();
  view->OnHoleButtonClicked();
  Frames(30);
  engine::Button& hole = *view->holeButton;
  engine::Button& skins = *view->skinsButton;
  EXPECT_EQ(hole.transform().GetSiblingIndex(), view->targetIndex) << "the selected tab is drawn over the other";
  EXPECT_EQ(Of(hole.GetComponent<engine::Image>()->color), White);
  EXPECT_EQ(Of(skins.GetComponent<engine::Image>()->color), (Color32{255, 255, 255, 125}));
  EXPECT_FLOAT_EQ(hole.transform().GetChild(0)->gameObject().GetComponent<engine::TextLabel>()->color.a, 1);
  EXPECT_FLOAT_EQ(skins.transform().GetChild(0)->gameObject().GetComponent<engine::TextLabel>()->color.a, 0.5f);
  EXPECT_NEAR(hole.GetComponent<engine::RectTransform>()->anchoredPosition().y, 0, 1e-3f);
  EXPECT_NEAR(skins.GetComponent<engine::RectTransform>()->anchoredPosition().y, -7 * SkinScreenView::aspectRatio,
              1e-3f);
}

// Seven shown cells make the container 5 cell heights tall, six make it 4: three to a row, two more.
TEST_F(SkinScreenTest, ContainerHeightFollowsTheShownCells) {
  Build();
  Open();
  auto* container = manager->skinViewContainerRect.get();
  ASSERT_NE(container, nullptr);
  EXPECT_FLOAT_EQ(container->sizeDelta.y, view->CellHeight() * 4) << "six character skins";
  catalogue.push_back(Skin<BallSkinData>("Seventh", SkinType::Ball, 8));
  manager->skinList = catalogue;
  manager->OnExitSkinView();
  manager->LoadSkinViews();
  manager->FilterViewSkinData();
  EXPECT_FLOAT_EQ(container->sizeDelta.y, view->CellHeight() * 5);
  view->OnHoleButtonClicked();
  EXPECT_FLOAT_EQ(container->sizeDelta.y, view->CellHeight() * 3) << "two hole skins";
}

struct AspectCase {
  float width, height, ratio;
};

// 1 on 9:16, smaller on taller screens; a wide screen is held to what fits the canvas.
TEST(SkinScreenAspect, RatioOfTheScreen) {
  const AspectCase cases[] = {{1080, 1920, 1}, {1080, 2340, 0.8205128f}, {720, 1280, 1}, {1080, 2400, 0.8f}};
  for (const AspectCase& c : cases)
    EXPECT_NEAR(SkinScreenView::AspectRatioFor(c.width, c.height, {0, 0}), c.ratio, 1e-5f)
        << c.width << "x" << c.height;
  // 1280 x 720 under a 1080 x 1920 canvas that matches between width and height: 1920 x 1080 units.
  EXPECT_NEAR(SkinScreenView::AspectRatioFor(1280, 720, {1920, 1080}), 1080.0f / 1920.0f, 1e-5f);
  EXPECT_NEAR(SkinScreenView::AspectRatioFor(1080, 2340, {978, 2119}), 0.8205128f, 1e-5f)
      << "the screen's own ratio holds where it fits";
}

// A 1080 x 2340 screen: cells shrink to 82 % and the spacing by 18 % of a cell; the first row
// keeps its place under the top.
TEST_F(SkinScreenTest, GridScaledToATallScreen) {
  engine::Screen::SetSize(1080, 2340);
  Build();
  Open();  // the screen scales itself when it first wakes
  const float r = SkinScreenView::aspectRatio;
  ASSERT_NEAR(r, 0.8205128f, 1e-5f);
  const engine::GridLayoutGroup& grid = *view->grid;
  // The template's cell is 150 x 160 with spacing 30 x 12.
  EXPECT_NEAR(grid.spacing.x, 30 + (r - 1) * 150, 1e-3f);
  EXPECT_NEAR(grid.spacing.y, 12 + (r - 1) * 160, 1e-3f);
  EXPECT_FLOAT_EQ(grid.padding.top, std::ceil((r - 1) * 160 * 0.5f + 8));
  for (engine::Transform* cell : grid.transform().children()) EXPECT_NEAR(cell->localScale().x, r, 1e-6f);
  EXPECT_NEAR(view->skinsButton->transform().localScale().x, r, 1e-6f);
  EXPECT_NEAR(view->CellHeight(), 160 * r, 1e-3f);
}

// Buying a 300-gem skin: with 299 gems nothing changes; with 300 the balance is 0 and the skin
// unlocked, in use and shown on its tab as "USING".
TEST_F(SkinScreenTest, BuyingWithGems) {
  Build();
  wallet->SetSavedGemAmount(299);
  Open();
  {
    LogCapture log;
    Tap(*CellOf("Gems"));
    EXPECT_TRUE(log.Contains("You need 1 more gems.")) << "the wallet says what is missing";
  }
  EXPECT_EQ(wallet->SavedGemAmount(), 299);
  EXPECT_FALSE(manager->IsSkinUnlocked(Named("Gems")));
  EXPECT_EQ(view->gemAmount->text, "<sprite=0>299") << "the balance is redrawn";

  wallet->SetSavedGemAmount(300);
  view->OnHoleButtonClicked();
  {
    LogCapture log;
    Tap(*CellOf("HoleGems"));
    EXPECT_TRUE(log.Contains("300x gem spent successfuly!"));
  }
  EXPECT_EQ(wallet->SavedGemAmount(), 0);
  EXPECT_TRUE(manager->IsSkinUnlocked(Named("HoleGems")));
  EXPECT_EQ(SkinManager::currentHoleSkinData, Named("HoleGems"));
  EXPECT_EQ(ShownSkins(), (std::vector<std::string>{"HolePlain", "HoleGems"})) << "the page is redrawn on its tab";
  EXPECT_EQ(Caption("HoleGems"), "USING");
  EXPECT_EQ(view->gemAmount->text, "<sprite=0>0");
  EXPECT_TRUE(screenObject->activeSelf()) << "the screen stays open";
  EXPECT_EQ(badge->NewSkinCount(), 0) << "a purchase on the page leaves the badge at 0";
}

// A store that fails at any write of a purchase, as a full disk or a kill there would: after it
// the balance is spent and the skin unlocked, or neither, in memory and after a restart.
TEST_F(SkinScreenTest, APurchaseTheStoreFailsSpendsNothingAndUnlocksNothing) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pluxo_skin_buy_" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  engine::Prefs::Close();
  ASSERT_TRUE(engine::Prefs::Open(file));
  Build();
  wallet->SetSavedGemAmount(300);
  Open();
  auto consistent = [&](const char* when) {
    const bool unlocked = manager->IsSkinUnlocked(Named("Gems"));
    EXPECT_EQ(wallet->SavedGemAmount(), unlocked ? 0 : 300) << when;
    return unlocked;
  };
  bool bought = false;
  int failures = 0;
  for (int allowed = 0; allowed < 200 && !bought; ++allowed) {
    SCOPED_TRACE("writes allowed: " + std::to_string(allowed));
    engine::Prefs::Close();
    {
      FaultyVfs vfs(file, FaultyVfs::Fault::WritesRunOut, allowed);
      ASSERT_TRUE(engine::Prefs::Open(file));
      SkinDataView* cell = CellOf("Gems");
      ASSERT_NE(cell, nullptr);
      Tap(*cell);
    }
    consistent("once the disk works again");
    engine::Prefs::Close();
    ASSERT_TRUE(engine::Prefs::Open(file));  // as after a restart
    bought = consistent("after a restart");
    if (!bought) ++failures;
  }
  EXPECT_TRUE(bought) << "the purchase never got through";
  EXPECT_GT(failures, 0) << "no failing point was tried";
  EXPECT_EQ(Caption("Gems"), "USING");
  engine::Prefs::Close();
  std::filesystem::remove(file);
}

// A locked video skin asks for a Skin video when one is ready; the payout unlocks it, puts it in
// use and redraws the page, once.
TEST_F(SkinScreenTest, VideoSkinAsksForAVideoAndItsPayoutUnlocksIt) {
  Build();
  Open();
  ads->ready = false;
  {
    LogCapture log;
    Tap(*CellOf("Video"));
    EXPECT_EQ(log.Count("[Skin]"), 1u) << "one line says there is no video";
  }
  EXPECT_TRUE(ads->shown.empty());
  EXPECT_EQ(SkinManager::rewardedSkinData, nullptr);

  ads->ready = true;
  Tap(*CellOf("Video"));
  EXPECT_EQ(ads->shown, std::vector<RewardType>{RewardType::Skin});
  EXPECT_EQ(SkinManager::rewardedSkinData, Named("Video"));
  EXPECT_FALSE(manager->IsSkinUnlocked(Named("Video"))) << "nothing is paid before the video completes";

  ASSERT_TRUE(SkinManager::OnSkinRewardedAdWatchedSuccesfuly);
  SkinManager::OnSkinRewardedAdWatchedSuccesfuly();
  EXPECT_TRUE(manager->IsSkinUnlocked(Named("Video")));
  EXPECT_EQ(SkinManager::currentBallSkinData, Named("Video"));
  EXPECT_EQ(Caption("Video"), "USING");
  EXPECT_EQ(SkinManager::rewardedSkinData, nullptr);
  // A second completion has nothing left to pay.
  SkinManager::ActivateSkin(Named("Plain"));
  SkinManager::OnSkinRewardedAdWatchedSuccesfuly();
  EXPECT_EQ(SkinManager::currentBallSkinData, Named("Plain"));
}

// Taps on locked skins of the other quests do nothing.
TEST_F(SkinScreenTest, LevelAndWatchCountSkinsIgnoreTaps) {
  Build();
  Open();
  wallet->SetSavedGemAmount(1000);
  for (const char* skin : {"Level", "Watch"}) {
    Tap(*CellOf(skin));
    EXPECT_FALSE(manager->IsSkinUnlocked(Named(skin))) << skin;
  }
  EXPECT_EQ(wallet->SavedGemAmount(), 1000);
  EXPECT_TRUE(ads->shown.empty());
}

// With the ball in play the kid skin in use is not marked, and the other way round.
TEST_F(SkinScreenTest, UsingMarksTheBallSkinWithTheBallInPlay) {
  Build(/*gameplayType=*/0);
  SkinManager::ActivateSkin(Named("Plain"));
  SkinManager::ActivateSkin(Named("default"));
  Open();
  EXPECT_EQ(Caption("Plain"), "USING");
  EXPECT_EQ(Caption("default"), "SELECT");
}

TEST_F(SkinScreenTest, UsingMarksTheKidSkinWithTheKidInPlay) {
  Build(/*gameplayType=*/1);
  SkinManager::ActivateSkin(Named("Plain"));
  SkinManager::ActivateSkin(Named("default"));
  Open();
  EXPECT_EQ(Caption("default"), "USING");
  EXPECT_EQ(Caption("Plain"), "SELECT");
}

TEST_F(SkinScreenTest, SelectingActivatesAndClosesWhenTheSceneSaysSo) {
  Build();
  Open();
  Tap(*CellOf("default"));
  EXPECT_EQ(SkinManager::currentPlayerSkinData, Named("default"));
  EXPECT_EQ(SkinManager::CurrentlySavedPlayerSkin(), "default");
  EXPECT_TRUE(screenObject->activeSelf()) << "the page stays as it is";

  manager->CloseWindowWhenSelect = true;
  Tap(*CellOf("Plain"));
  EXPECT_EQ(SkinManager::CurrentlySavedBallSkin(), "Plain");
  EXPECT_FALSE(screenObject->activeSelf());
  EXPECT_TRUE(ShownSkins().empty());
  for (const auto& cell : manager->skinViewList) EXPECT_EQ(cell->GetSkinData(), nullptr);
}

// Two skins unlocked at the end of levels raise the badge to 2; closing the screen clears it.
TEST_F(SkinScreenTest, BadgeCountsUnlocksUntilTheScreenCloses) {
  Build();
  SkinManager::OnUnlockSkin(Named("Level"));
  SkinManager::OnUnlockSkin(Named("Video"));
  SkinManager::OnUnlockSkin(Named("Video"));
  EXPECT_EQ(badge->NewSkinCount(), 2);
  EXPECT_TRUE(badge->gameObject().activeSelf());
  Open();
  EXPECT_EQ(badge->NewSkinCount(), 2) << "opening does not clear it";
  view->Close();
  EXPECT_EQ(badge->NewSkinCount(), 0);
  EXPECT_FALSE(badge->gameObject().activeSelf());
}

// More skins than cells: each skin left over logs its count and is not shown.
TEST_F(SkinScreenTest, MoreSkinsThanCells) {
  Build(0, /*cells=*/5);
  LogCapture log;
  Open();
  EXPECT_TRUE(log.Contains("[Skin] SkinDataView is null. At count 5."));
  EXPECT_TRUE(log.Contains("[Skin] SkinDataView is null. At count 7."));
  EXPECT_EQ(log.Count("[Skin] SkinDataView is null."), 3u);
  EXPECT_EQ(ShownSkins().size(), 5u);
}

// Opening again while open does not refill cells that are taken; closing and opening again does.
TEST_F(SkinScreenTest, OpeningTwiceKeepsThePage) {
  Build();
  Open();
  LogCapture log;
  Open();
  EXPECT_FALSE(log.Contains("SkinDataView is null"));
  EXPECT_EQ(ShownSkins().size(), 6u);
  view->Close();
  Open();
  EXPECT_EQ(ShownSkins().size(), 6u);
}

// The level keeps still behind the open screen, also after a purchase rebuilds the page; closing
// hands the touch back.
TEST_F(SkinScreenTest, LevelTouchIsOffWhileTheScreenIsOpen) {
  Build();
  game->SetTouchEnabled(true);  // as when the loading overlay has lifted
  ASSERT_FALSE(hole->touchPrevented());
  Open();
  EXPECT_TRUE(hole->touchPrevented());
  wallet->SetSavedGemAmount(300);
  Tap(*CellOf("Gems"));
  ASSERT_TRUE(manager->IsSkinUnlocked(Named("Gems")));
  EXPECT_TRUE(hole->touchPrevented()) << "the page was rebuilt with the screen still open";
  view->Close();
  EXPECT_FALSE(hole->touchPrevented());
}

TEST_F(SkinScreenTest, OverlayHidesThenRunsItsCallback) {
  auto& overlay = scene.CreateObject("Overlay").AddComponent<SkinUnlockScreenView>();
  overlay.OnClick();
  EXPECT_FALSE(overlay.gameObject().activeSelf()) << "without a callback it only hides";
  overlay.gameObject().SetActive(true);
  bool hiddenFirst = false;
  overlay.OnSkinUnlockCallback = [&] { hiddenFirst = !overlay.gameObject().activeSelf(); };
  overlay.OnClick();
  EXPECT_TRUE(hiddenFirst);
}
