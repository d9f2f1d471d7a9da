// The progress display as the game scene holds it: the "Screens/LevelProgress" template, fed as
// the UI controller feeds its two instances (the play screen's animates, the lost screen's not).
#include "game/ui/level_progress_ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "game/economy/player_manager.hpp"
#include "game/level/level.hpp"
#include "game/ui/screen_components.hpp"
#include "template_fixture.hpp"

using namespace pluxo;
using engine::Color;

namespace {

// Drives two copies of one progress template side by side and checks the layout, fills, captions,
// colours and icon tween each ends up with. Build stores this preference, creates the game and its
// level, then instantiates both displays, so a test calls it before it touches play, lost or
// level. UpdateLevel chooses the layout and resets the bar, and UpdateProgress then moves the
// fill. Bonus levels also draw on the wallet, whose count goes into the bar's text at the next
// progress update.
constexpr const char* StagedLevelsTest = "pb_20190823_staged_levels2";

class LevelProgressUITest : public testing_support::TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // Comes before any Display call, which expects the instantiated template to carry a
    // LevelProgressUI.
    RegisterScreenComponents();
    engine::AssetDatabase::Instance().SetRoot("assets");
  }

  // The game with staged levels on or off, a level of `levelGems` gems, and both displays.
  void Build(bool staged, int levelGems = 50) {
    // Stored before the game is built, so that the game comes up in the wanted mode; the assertion
    // below stops Build if it did not. Writing an explicit 0 also replaces the 1 left by an
    // earlier Build in the same test.
    engine::Prefs::SetInt(StagedLevelsTest, staged ? 1 : 0);
    BuildGame([&](GameController& g) {
      level = &scene.CreateObject("Level").AddComponent<Level>();
      level->TotalGemCount = levelGems;
      g.Level = level;
    });
    ASSERT_EQ(game->IsStagedLevelsEnabled(), staged);
    // Starts only after the game is built, so its own lines do not count; whatever is logged while
    // the two displays are instantiated becomes a test failure.
    testing_support::LogCapture log;
    play = Display("LevelProgressPlay");
    lost = Display("LevelProgressLost");
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
  }
  // Gives nullptr when the template cannot be instantiated or has no LevelProgressUI on its root.
  // The distinct names tell the two copies apart in the scene.
  LevelProgressUI* Display(const std::string& name) {
    engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate("Screens/LevelProgress");
    if (!root) return nullptr;
    root->name = name;
    return root->GetComponent<LevelProgressUI>();
  }

  // What the UI controller does on a new level and on progress.
  void UpdateLevel(int n) {
    play->UpdateLevel(n, 0, false);
    lost->UpdateLevel(n, 0, false);
  }
  // The flag is the one difference between the copies: both must show the same fill, but only play
  // may animate its gem icon.
  void UpdateProgress(float progress) {
    play->UpdateProgress(progress, true);
    lost->UpdateProgress(progress, false);
  }

  static bool Active(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
  // at() throws when the template has fewer circles than asked for, so a missing one fails the
  // test instead of reading past the end.
  static float CircleFill(const LevelProgressUI& d, size_t i) { return d.levelHoleFillImages.at(i)->fillAmount(); }

  // Borrowed from the scene and overwritten by each Build, so a test that builds twice destroys
  // the earlier objects first.
  Level* level = nullptr;
  LevelProgressUI* play = nullptr;
  LevelProgressUI* lost = nullptr;
};

// Looks at references, not visibility, so the mode given to Build does not matter: the parts of
// all three layouts must be wired.
TEST_F(LevelProgressUITest, TheTemplateWiresEveryPart) {
  Build(false);
  ASSERT_NE(play, nullptr);
  for (const LevelProgressUI* d : {play, lost}) {
    EXPECT_TRUE(d->legacyProgressBarContainer && d->newProgressBarContainer && d->bonusProgressBarContainer);
    EXPECT_TRUE(d->CurrentLevelLabel && d->NextLevelLabel && d->ProgressFill && d->stageText);
    EXPECT_TRUE(d->bonusProgressBar && d->bonusProgressText && d->gemIcon);
    EXPECT_EQ(d->levelHoleFillImages.size(), 3u) << "three stage circles";
    for (const auto& circle : d->levelHoleFillImages) EXPECT_TRUE(circle);
    EXPECT_FALSE(d->ChangeColorImages.empty());
  }
}

// A negative level selects the bonus layout in either mode; from 0 up, the staged setting decides
// between the classic bar and the circles.
TEST_F(LevelProgressUITest, ExactlyOneLayoutIsShown) {
  struct Case {
    bool staged;
    int level;
    bool classic, circles, bonus;
  };
  for (const Case& c :
       {Case{false, 0, true, false, false}, Case{true, 0, false, true, false}, Case{false, -1, false, false, true},
        Case{true, -2, false, false, true}, Case{true, 7, false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.staged) + " level " + std::to_string(c.level));
    Build(c.staged);
    for (LevelProgressUI* d : {play, lost}) {
      d->UpdateLevel(c.level, 0, false);
      EXPECT_EQ(Active(d->legacyProgressBarContainer), c.classic);
      EXPECT_EQ(Active(d->newProgressBarContainer), c.circles);
      EXPECT_EQ(Active(d->bonusProgressBarContainer), c.bonus);
      EXPECT_EQ(d->isBonusLevel(), c.level < 0);
      // Follows the setting, not the layout on show: staged level -2 shows the bonus bar and is
      // still not legacy.
      EXPECT_EQ(d->isLegacy(), !c.staged);
    }
    // The next case builds its own game, level and displays, so these go first, and the frame
    // after them lets the scene finish the removal.
    scene.Destroy(play->gameObject());
    scene.Destroy(lost->gameObject());
    scene.Destroy(game->gameObject());
    scene.Destroy(level->gameObject());
    Frames(1);
  }
}

// Levels are counted from 0 but shown from 1: level 0 reads "1" and "2", level 11 reads "12" and
// "13".
TEST_F(LevelProgressUITest, ClassicBarShowsBothLevelNumbersAndTheDistance) {
  Build(false);
  play->ProgressFill->SetFillAmount(0.8f);  // left over from the level before
  UpdateLevel(0);
  for (LevelProgressUI* d : {play, lost}) {
    EXPECT_EQ(d->CurrentLevelLabel->text, "1");
    EXPECT_EQ(d->NextLevelLabel->text, "2");
    EXPECT_FLOAT_EQ(d->ProgressFill->fillAmount(), 0) << "empty at the start";
  }
  UpdateProgress(0.4f);
  // Read without running a frame, so the animating copy must take the new fill at once too.
  for (LevelProgressUI* d : {play, lost}) EXPECT_FLOAT_EQ(d->ProgressFill->fillAmount(), 0.4f);
  UpdateLevel(11);
  EXPECT_EQ(play->CurrentLevelLabel->text, "12");
  EXPECT_EQ(play->NextLevelLabel->text, "13");
}

// Three levels make a stage. The circle is the level modulo 3 and the stage is the level divided
// by 3, plus 1: level 4 gives circle 1 of stage 2, level 8 gives circle 2 of stage 3.
TEST_F(LevelProgressUITest, StageCirclesFillUpToTheCurrentLevel) {
  Build(true);
  struct Case {
    int level;
    int circle;
    float before, after;  // fill of the circles before and after the current one
    const char* caption;
  };
  // Level 2 first fills circles 0 and 1; level 3 (a new stage) must empty them again.
  for (const Case& c : {Case{4, 1, 1, 0, "Stage 2"}, Case{2, 2, 1, 0, "Stage 1"}, Case{3, 0, 1, 0, "Stage 2"},
                        Case{8, 2, 1, 0, "Stage 3"}, Case{0, 0, 1, 0, "Stage 1"}}) {
    SCOPED_TRACE(c.level);
    UpdateLevel(c.level);
    for (LevelProgressUI* d : {play, lost}) {
      EXPECT_EQ(d->currentCircleIndex(), c.circle);
      for (size_t i = 0; i < 3; ++i) {
        const int index = static_cast<int>(i);
        // The current circle matches neither branch; its fill is checked after the progress update
        // below.
        if (index < c.circle) {
          EXPECT_FLOAT_EQ(CircleFill(*d, i), c.before) << i;
        } else if (index > c.circle) {
          EXPECT_FLOAT_EQ(CircleFill(*d, i), c.after) << i;
        }
      }
      EXPECT_EQ(d->stageText->text, c.caption);
    }
    UpdateProgress(0.35f);
    for (LevelProgressUI* d : {play, lost})
      EXPECT_FLOAT_EQ(CircleFill(*d, static_cast<size_t>(c.circle)), 0.35f) << "the current circle follows the run";
  }
}

TEST_F(LevelProgressUITest, BonusBarCountsGemsAndNeverLooksEmpty) {
  Build(false, /*levelGems=*/50);
  UpdateLevel(-1);
  EXPECT_EQ(play->bonusProgressText->text, "0/1200") << "the wallet's maximum until play starts";
  EXPECT_FLOAT_EQ(play->bonusProgressBar->fillAmount(), 0.1f);

  // The first touch starts the level: the wallet takes the level's gems and reports 0.
  wallet->ResetCollectedGems();
  UpdateProgress(0);
  for (LevelProgressUI* d : {play, lost}) {
    EXPECT_EQ(d->bonusProgressText->text, "0/50");
    EXPECT_FLOAT_EQ(d->bonusProgressBar->fillAmount(), 0.1f);
  }
  wallet->CollectGem(25);
  UpdateProgress(0.5f);
  for (LevelProgressUI* d : {play, lost}) {
    EXPECT_EQ(d->bonusProgressText->text, "25/50");
    // The fill runs from 0.1 to 1, as 0.1 + 0.9 * progress: 0.5 gives 0.55, and 0 still leaves a
    // visible tenth.
    EXPECT_FLOAT_EQ(d->bonusProgressBar->fillAmount(), 0.55f);
  }
  // The wallet still holds 25 of 50 gems, so a full bar here shows that the fill follows the
  // argument and not the gem count.
  UpdateProgress(1);
  EXPECT_FLOAT_EQ(play->bonusProgressBar->fillAmount(), 1);
}

TEST_F(LevelProgressUITest, GemIconPunchesAtMostFiveTimesASecondAndOnlyOnThePlayScreen) {
  // With 600 gems in the level, the 60 collected below bring progress only to 0.1, well short of
  // the end.
  Build(false, /*levelGems=*/600);
  UpdateLevel(-1);
  wallet->ResetCollectedGems();
  engine::Transform& playIcon = play->gemIcon->transform();
  engine::Transform& lostIcon = lost->gemIcon->transform();
  int punches = 0;
  float largest = 1;
  engine::Tween last;
  for (int frame = 0; frame < 60; ++frame) {  // a gem every frame for one second
    wallet->CollectGem(1);
    UpdateProgress(static_cast<float>(wallet->CollectedGem()) / 600.0f);
    // A punch stays active over several frames, so it is counted only when its handle differs from
    // the last one counted.
    if (play->gemIconAnimation.IsActive() && !(play->gemIconAnimation == last)) {
      ++punches;
      last = play->gemIconAnimation;
    }
    Frames(1);
    // Sampled after the frame, because running the frame is what advances the tween.
    largest = std::max(largest, playIcon.localScale().x);
    EXPECT_EQ(lostIcon.localScale(), engine::Vector3::one()) << frame;
    EXPECT_FALSE(lost->gemIconAnimation.IsActive());
  }
  EXPECT_GE(punches, 4);
  // A punch lasts 0.2 s, or 12 frames at 60 fps, so one second has room for five in a row. A gem
  // that arrives during a punch must not start another.
  EXPECT_LE(punches, 5);
  EXPECT_GT(largest, 1.1f) << "the punch is seen";
  EXPECT_LE(largest, 1.2f + 1e-4f);
  // 15 frames are 0.25 s, longer than one punch, and no progress arrives meanwhile, so the last
  // punch can finish.
  Frames(15);
  EXPECT_NEAR(playIcon.localScale().x, 1, 1e-4f) << "each punch ends where it began";
}

// One punch seen frame by frame at 60 fps: it swells to 1.2 quickly (the tween's default ease
// is out-quad) and settles back to 1 within 0.2 s, one rise and one fall, no frame jumping by
// half the punch or more.
TEST_F(LevelProgressUITest, OnePunchSwellsAndSettlesSmoothlyAt60Fps) {
  Build(false);
  UpdateLevel(-1);
  wallet->ResetCollectedGems();
  engine::Transform& icon = play->gemIcon->transform();
  wallet->CollectGem(1);
  play->UpdateProgress(0.02f, true);
  ASSERT_TRUE(play->gemIconAnimation.IsActive());
  // The first sample is taken before any frame, so an index into scales equals the number of
  // frames run.
  std::vector<float> scales{icon.localScale().x};
  // 14 frames are about 0.23 s, so the last samples lie past the end of the 0.2 s punch.
  for (int frame = 0; frame < 14; ++frame) {
    Frames(1);
    scales.push_back(icon.localScale().x);
  }
  const auto peak = std::max_element(scales.begin(), scales.end());
  EXPECT_NEAR(*peak, 1.2f, 0.02f);
  EXPECT_GE(peak - scales.begin(), 2);
  EXPECT_LE(peak - scales.begin(), 6) << "the peak in the first half";
  for (auto it = scales.begin() + 1; it != scales.end(); ++it) {
    const float step = *it - *(it - 1);
    EXPECT_LT(std::abs(step), 0.1f) << "frame " << (it - scales.begin()) << testing::PrintToString(scales);
    // The step into the peak still counts as rising. max_element returns the first of equal
    // maxima, so a repeated peak value is a step of 0 on the falling side and passes.
    if (it <= peak) {
      EXPECT_GE(step, 0) << "rises until the peak";
    } else {
      EXPECT_LE(step, 0) << "falls after it";
    }
  }
  EXPECT_NEAR(scales.back(), 1, 1e-4f);
  EXPECT_FALSE(play->gemIconAnimation.IsActive());
}

// The bonus layout is the one with the icon, so it is selected first; progress 0 must then leave
// the icon at rest even with the animate flag on.
TEST_F(LevelProgressUITest, NoProgressNoPunch) {
  Build(false);
  UpdateLevel(-1);
  play->UpdateProgress(0, true);
  EXPECT_FALSE(play->gemIconAnimation.IsActive());
}

TEST_F(LevelProgressUITest, ColoursGoToTheDiscsAndTheNumbers) {
  Build(false);
  const Color first(0.2f, 0.8f, 0.4f, 1), second(0.9f, 0.1f, 0.3f, 1);
  const Color caption = play->stageText->color;
  // The first colour goes to the images in ChangeColorImages, the second to the two level numbers.
  play->SetColor({first, second});
  for (const auto& image : play->ChangeColorImages) EXPECT_EQ(image->color, first);
  EXPECT_EQ(play->CurrentLevelLabel->color, second);
  EXPECT_EQ(play->NextLevelLabel->color, second);
  EXPECT_EQ(play->stageText->color, caption) << "the caption keeps its own colour";
  EXPECT_NE(lost->CurrentLevelLabel->color, second) << "only the instance asked is recoloured";
}

}  // namespace
