// The skin screen of the real game scene, drawn offscreen and opened, switched and closed by taps
// on its buttons. Each shot is written to build/screenshots/ and checked by element rectangles
// (inside the screen, inside the grid's viewport, apart from each other) and by the colours of a
// few regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_folder.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/light.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fake_analytics_backends.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_data_view.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/economy/skin_screen_view.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"

using namespace pluxo;
using engine::Color32;
using engine::PixelBuffer;
using engine::Rect;
using engine::Vector2;

namespace {

// One window size to run the test at. The name ends up both in the test's name, through ShotName,
// and in the file name of each shot, so two sizes need different names or one would overwrite the
// other's pictures.
struct ShotSize {
  int width, height;
  const char* name;
};

std::string ShotName(const ::testing::TestParamInfo<ShotSize>& shot) { return shot.param.name; }

// Screen rectangle (pixels, origin lower-left) of a UI object.
Rect ScreenRect(const engine::Transform& t) {
  // The object must carry a RectTransform, since the pointer is used without a check.
  const auto* rt = t.gameObject().GetComponent<engine::RectTransform>();
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  // The smallest and largest values over all four corners give the bounding box whatever order the
  // corners come in, so width and height are never negative, even for a turned or mirrored
  // element.
  const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 1) {
  return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

// Elements that merely touch, or share up to a pixel, do not count as overlapping. With a from 0
// to 100 and b from 99.5 to 200, the test 99.5 < 99 fails, so the two are apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() - 1 && b.xMin() < a.xMax() - 1 && a.yMin() < b.yMax() - 1 && b.yMin() < a.yMax() - 1;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

// The mean colour of a region given in screen pixels (origin lower-left).
Color32 MeanColour(const PixelBuffer& image, const Rect& r) {
  // Sums are kept per channel as whole numbers and divided once at the end, so rounding happens
  // only there.
  long sum[3] = {0, 0, 0};
  long n = 0;
  // Every second pixel in both directions is enough for a mean and reads about a quarter of the
  // region.
  for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); y += 2)
    for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); x += 2) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      // Image rows run from the top while screen y runs from the bottom, so y is flipped: in a
      // shot 1920 high, y = 0 reads row 1919.
      const Color32 c = image.At(x, image.height - 1 - y);
      sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++n;
    }
  // A region wholly outside the image, or an empty one, has no samples; returning here avoids a
  // division by zero.
  if (n == 0) return {};
  return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n), static_cast<uint8_t>(sum[2] / n), 255};
}

// The plain sum of the channels, from 0 for black to 765 for white; the thresholds in the test are
// on this scale.
int Brightness(Color32 c) { return c.r + c.g + c.b; }

// Cuts the fraction off each of the four sides, so 0.2 of a 100 pixel width leaves 60 pixels
// starting at 20. The fraction must stay below 0.5, or nothing is left to sample.
Rect Shrunk(const Rect& r, float fraction) {
  return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction),
          r.height * (1 - 2 * fraction)};
}

}  // namespace

class SkinScreenShots : public ::testing::TestWithParam<ShotSize> {
 protected:
  // The game advances by this fixed step per frame, so a wait in game seconds costs only 15 drawn
  // frames a second, however slow the drawing is.
  static constexpr float FrameSeconds = 1.0f / 15;

  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's data; the
    // folder is emptied first in case an earlier process had the same id.
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_skin_shots_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    engine::Prefs::DeleteAll();
    platform.b->initialized = true;
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = GetParam().width;
    settings.window.height = GetParam().height;
    settings.fixedFrameSeconds = FrameSeconds;
    app = std::make_unique<engine::Application>(settings);
    // The skip returns from SetUp at once, leaving scene empty and shadowMapSize at 0. TearDown
    // still runs and has to cope with both.
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; screenshot test not run";
    std::filesystem::create_directories("build/screenshots");
    // The level behind the screen is only a backdrop: a small shadow map keeps the frames quick.
    shadowMapSize = engine::RenderSettings::shadowMapSize;
    // This setting is global to the process, so the old value is kept in the fixture and put back
    // by TearDown for the tests that follow.
    engine::RenderSettings::shadowMapSize = 512;

    SessionSettings session;
    session.idle = true;
    session.levels = {0, 0};
    session.frameSeconds = app->settings().fixedFrameSeconds;
    // Seeding comes before the game is prepared and the scene built, so that random choices made
    // there repeat from run to run.
    engine::Random::InitState(session.seed);
    AutoplaySession::PrepareGame(session);
    RegisterGameSceneComponents();
    scene = std::make_unique<engine::Scene>();
    // The scene reads its touches from the fixture's own input, which is how Tap reaches the
    // buttons.
    engine::AttachEngineSystems(*scene, *app, {&input, true});
    ASSERT_TRUE(StartGameScene(*scene));
    // The loading overlay lifts after 4 s; the start screen waits for a touch.
    RunFrames(static_cast<int>(4.5f / FrameSeconds));
  }
  void TearDown() override {
    // The scene goes first because its systems were attached to the application, which must still
    // exist while they are taken down.
    scene.reset();
    app.reset();
    // Zero means SetUp ended before it saved the setting, so there is nothing to restore.
    if (shadowMapSize > 0) engine::RenderSettings::shadowMapSize = shadowMapSize;
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dataFolder);
  }

  void RunFrames(int n) {
    // A failed assertion leaves only this function: the remaining frames are dropped and the test
    // is marked failed, but the caller carries on with its next line.
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  // A finger's tap on the middle of an element, as a player gives it.
  void Tap(const engine::Transform& t) {
    // The position is worked out once, so press and release land on the same point even if the
    // element moves in between.
    const Vector2 at = ScreenRect(t).center();
    input.TouchDown(0, at);
    // Frames must pass here, or the press and the release would fall into the same frame.
    RunFrames(2);
    input.TouchUp(0, at);
    RunFrames(2);
  }
  // Waits 7 frames (0.5 s at 15 a second is 7.5, cut to a whole number) before reading the window.
  // A failed write is reported, yet the image is still returned so that the colour checks can go
  // on.
  PixelBuffer Shot(const std::string& moment) {
    RunFrames(static_cast<int>(0.5f / FrameSeconds));  // the tabs' slides and the gem label's punch have ended
    PixelBuffer image = app->window()->ReadPixels();
    const std::string path = "build/screenshots/skin_screen_" + moment + "_" + GetParam().name + ".png";
    EXPECT_TRUE(engine::WritePng(image, path)) << path;
    return image;
  }

  SkinManager& manager() const { return *SkinManager::instance; }
  engine::SceneObject& screen() const { return *manager().skinsScreen; }
  // Walks down from the skin screen one name at a time. For "Panel/Title" the first slash is at 5,
  // so "Panel" is looked up and the search goes on at 6; the last name ends at the path's length.
  // An empty path gives the screen itself.
  engine::Transform& Find(const std::string& path) const {
    engine::Transform* at = &screen().transform();
    size_t start = 0;
    while (start < path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      at = at->Find(path.substr(start, end - start));
      if (!at) ADD_FAILURE() << "no " << path;
      start = end + 1;
    }
    return *at;
  }
  // A cell counts only if it and all its parents are active, so the cells of the other tab drop
  // out, and a closed screen yields an empty list.
  std::vector<SkinDataView*> ShownCells() const {
    std::vector<SkinDataView*> shown;
    for (const auto& ref : manager().skinViewList)
      if (ref && ref->gameObject().activeInHierarchy()) shown.push_back(ref.get());
    return shown;
  }
  // Counts in the catalogue rather than among the cells, so the expected number does not depend on
  // the view under test.
  size_t CatalogueCount(const std::function<bool(SkinType)>& kind) const {
    return static_cast<size_t>(std::count_if(manager().skinList.begin(), manager().skinList.end(),
                                             [&](const auto& s) { return kind(s->Type); }));
  }

  // What a person must see of an open tab: every widget on screen, every shown cell inside the
  // viewport and clear of the others, the tabs above the grid.
  void ExpectLaidOut(const std::string& moment, size_t cellCount) {
    const Rect screenRect{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    for (const char* widget : {"Panel", "Panel/Title", "Panel/GemBalance", "Panel/CloseButton",
                               "Panel/Tabs/SkinsButton", "Panel/Tabs/HoleButton", "Panel/Viewport"})
      EXPECT_TRUE(Inside(ScreenRect(Find(widget)), screenRect))
          << moment << ": " << widget << " at " << Describe(ScreenRect(Find(widget))) << " is cut off";
    const Rect viewport = ScreenRect(Find("Panel/Viewport"));
    for (const char* tab : {"Panel/Tabs/SkinsButton", "Panel/Tabs/HoleButton"})
      EXPECT_GE(ScreenRect(Find(tab)).yMin(), viewport.yMax() - 12) << moment << ": " << tab << " sits above the grid";
    const std::vector<SkinDataView*> cells = ShownCells();
    // A wrong count ends the layout check here, before the cells are compared one by one.
    ASSERT_EQ(cells.size(), cellCount) << moment;
    for (size_t i = 0; i < cells.size(); ++i) {
      const Rect r = ScreenRect(cells[i]->transform());
      EXPECT_TRUE(Inside(r, viewport)) << moment << ": cell " << i << " at " << Describe(r) << " outside the viewport "
                                       << Describe(viewport);
      // Comparing with earlier cells only checks each pair once: four cells take six comparisons.
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(r, ScreenRect(cells[j]->transform()))) << moment << ": cells " << j << " and " << i;
    }
  }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
  engine::ScriptedInputSource input;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
  int shadowMapSize = 0;
};

TEST_P(SkinScreenShots, OpenSwitchTabsAndClose) {
  ASSERT_NE(SkinManager::instance, nullptr);
  ASSERT_FALSE(screen().activeInHierarchy());
  engine::SceneObject* button = scene->Find("SkinsButton");
  ASSERT_NE(button, nullptr) << "the start screen shows the skins button";
  const PixelBuffer start = Shot("start");
  const Rect buttonRect = ScreenRect(button->transform());
  EXPECT_TRUE(Inside(buttonRect, {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}))
      << "the skins button at " << Describe(buttonRect) << " is cut off";
  // The orange disc below the shirt.
  const Rect disc{buttonRect.x + 0.35f * buttonRect.width, buttonRect.y + 0.13f * buttonRect.height,
                  0.3f * buttonRect.width, 0.07f * buttonRect.height};
  // The sampled strip spans 35% to 65% of the button's width and 13% to 20% of its height. Orange
  // has far more red than blue, which a backdrop showing through would be unlikely to match.
  const Color32 face = MeanColour(start, disc);
  EXPECT_GT(face.r, face.b + 60) << "the orange button is drawn where it is laid out";
  Tap(button->transform());
  ASSERT_TRUE(screen().activeInHierarchy()) << "a tap on the skins button opens the skin screen";
  EXPECT_EQ(GameController::Instance->GameState(), State::WaitingToStart) << "the tap did not start the level";

  const PixelBuffer character = Shot("character");
  ExpectLaidOut("character tab", CatalogueCount([](SkinType t) { return t != SkinType::Hole; }));
  // The balance begins with the pink gem of the prices.
  const Rect gems = ScreenRect(Find("Panel/GemBalance/GemAmount"));
  // Only the left end of the label is sampled, half as wide as the label is high, to catch the gem
  // and not the digits after it.
  const Color32 gem =
      MeanColour(character, {gems.x, gems.y + gems.height * 0.3f, gems.height * 0.5f, gems.height * 0.4f});
  EXPECT_GT(gem.r, gem.g + 40) << "a pink gem before the balance";
  // Every cell shows its card, far brighter than the grid's dark ground between the cells.
  const Rect viewport = ScreenRect(Find("Panel/Viewport"));
  // The ground is read from a 6 pixel square just inside the viewport's lower left corner, so a
  // layout that puts a cell there would spoil this reference.
  const int ground = Brightness(MeanColour(character, {viewport.xMin() + 2, viewport.yMin() + 2, 6, 6}));
  for (SkinDataView* cell : ShownCells())
    EXPECT_GT(Brightness(MeanColour(character, Shrunk(ScreenRect(cell->transform()), 0.2f))), ground + 150)
        << cell->GetSkinData()->skinName;

  Tap(Find("Panel/Tabs/HoleButton"));
  const PixelBuffer hole = Shot("hole");
  ExpectLaidOut("hole tab", CatalogueCount([](SkinType t) { return t == SkinType::Hole; }));
  for (SkinDataView* cell : ShownCells()) EXPECT_EQ(cell->GetSkinData()->Type, SkinType::Hole);
  // The selected tab is drawn full, the other faded over the panel.
  const Color32 selected = MeanColour(hole, Shrunk(ScreenRect(Find("Panel/Tabs/HoleButton")), 0.3f));
  // Both tabs are read from the same shot and over the same middle 40%, so the check rests on
  // their difference and not on an absolute colour.
  const Color32 other = MeanColour(hole, Shrunk(ScreenRect(Find("Panel/Tabs/SkinsButton")), 0.3f));
  EXPECT_GT(selected.r, other.r + 20) << "the hole tab reads as the selected one";

  Tap(Find("Panel/CloseButton"));
  EXPECT_FALSE(screen().activeInHierarchy()) << "the close button closes the screen";
  EXPECT_TRUE(ShownCells().empty());
  EXPECT_EQ(GameController::Instance->GameState(), State::WaitingToStart);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SkinScreenShots,
                         ::testing::Values(ShotSize{1080, 1920, "portrait"}, ShotSize{1280, 720, "landscape"}),
                         ShotName);
