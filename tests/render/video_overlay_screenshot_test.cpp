// The desktop test network's rewarded video drawn offscreen over the game scene: during its
// countdown and once the reward is earned. The shots go to build/screenshots/ and are checked
// by element rectangles.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/data_folder.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/platform/desktop_rewarded_video_network.hpp"
#include "game/platform/desktop_video_overlay.hpp"
#include "game/platform/platform_services.hpp"
#include "game/shared/i_video_ads.hpp"
#include "offscreen_game_fixture.hpp"

using engine::Color32;
using engine::PixelBuffer;
using pluxo::DesktopVideoOverlay;

namespace {

// The mean colour of an element's rectangle in a shot (rows from the top).
struct Mean {
  // The zeros also serve as the result for a region with no pixels.
  double r = 0, g = 0, b = 0;
  // The differences of the three channels added up, from 0 for equal colours to 765 between black
  // and white.
  double Distance(const Mean& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
  double Brightness() const { return r + g + b; }
};

// Takes corner 0 as the lower left and corner 2 as the upper right, which holds for upright
// elements that are neither turned nor mirrored.
Mean MeanOf(const PixelBuffer& image, const engine::RectTransform& rect) {
  engine::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  // Clamping to the image keeps every read in range. An element wholly off the screen leaves the
  // end at or before the start, and the loops do not run.
  const int x0 = std::max(0, static_cast<int>(corners[0].x)),
            x1 = std::min(image.width, static_cast<int>(corners[2].x));
  const int y0 = std::max(0, static_cast<int>(corners[0].y)),
            y1 = std::min(image.height, static_cast<int>(corners[2].y));
  Mean mean;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color32 c = image.At(x, image.height - 1 - y);
      mean.r += c.r, mean.g += c.g, mean.b += c.b, ++n;
    }
  if (n > 0) mean.r /= n, mean.g /= n, mean.b /= n;
  return mean;
}

// Counts pixels instead of averaging, because thin digits hardly change the mean of their
// rectangle.
int YellowPixels(const PixelBuffer& image, const engine::RectTransform& rect) {
  engine::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  int count = 0;
  for (int y = std::max(0, static_cast<int>(corners[0].y)); y < std::min(image.height, static_cast<int>(corners[2].y));
       ++y)
    for (int x = std::max(0, static_cast<int>(corners[0].x)); x < std::min(image.width, static_cast<int>(corners[2].x));
         ++x) {
      const Color32 c = image.At(x, image.height - 1 - y);
      // Strong red and green with weaker blue: a pixel of 255, 220, 60 counts, while white fails
      // on its blue.
      if (c.r > 200 && c.g > 170 && c.b < 140) ++count;
    }
  return count;
}

class VideoOverlayScreenshots : public testing_support::OffscreenGameTest {
 protected:
  void SetUp() override {
    OpenWindow("pluxo_video_shots", 540, 960);
    // A skip inside OpenWindow returns only from that call, so SetUp must check for it before
    // starting a game without a window.
    if (IsSkipped()) return;
    pluxo::DesktopVideoNetworkSettings network;
    // No loading time and a countdown of one second keep the test short.
    network.LoadSeconds = 0;
    network.CountdownSeconds = 1;
    // The network is installed before the game starts, so the game finds it from its first frame.
    pluxo::PlatformServices::InstallRewardedVideos(std::make_shared<pluxo::DesktopRewardedVideoNetwork>(network));
    StartGame();
  }
  void TearDown() override {
    // The scene is destroyed while the network is still installed. Only then is the network taken
    // out, so that later tests do not inherit it.
    scene.reset();
    pluxo::PlatformServices::InstallRewardedVideos(nullptr);
    OffscreenGameTest::TearDown();
  }
  // Runs frames until a skin video is on offer. The limit is 3 seconds of real time, not game
  // time; false means that it ran out or that the application stopped.
  bool AwaitOffer() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto* game = pluxo::GameController::Instance;
    // Ads may still be null in the first frames, so it is looked up again on each pass.
    while (!game->Ads || !game->Ads->ShouldOfferRewardedVideo(pluxo::RewardType::Skin)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!app->RunOneFrame(*scene)) return false;
    }
    return true;
  }
  // Hides the base class's Shot to put the same prefix on each file name of this test.
  PixelBuffer Shot(const std::string& moment) { return OffscreenGameTest::Shot("video_" + moment); }
  static const engine::RectTransform& RectOf(const engine::Component& c) {
    return *c.gameObject().GetComponent<engine::RectTransform>();
  }
};

TEST_F(VideoOverlayScreenshots, CountdownThenTheCloseButton) {
  ASSERT_TRUE(AwaitOffer());
  // The game without the overlay, kept as the reference for the veil's tint.
  const PixelBuffer before = Shot("before");
  pluxo::GameController::Instance->RequestRewardedAd(pluxo::RewardType::Skin);
  Frames(12);
  auto* overlay = scene->FindObjectOfType<DesktopVideoOverlay>();
  ASSERT_NE(overlay, nullptr);
  const PixelBuffer counting = Shot("countdown");
  const engine::RectTransform& screen = RectOf(*overlay);
  EXPECT_LT(MeanOf(counting, screen).Brightness(), 200) << "a dark veil over the whole game";
  // Blue minus red is compared with the same area before the video, since darkness alone would not
  // show a tint. If the game gave 10, the veil would have to give more than 25.
  const Mean veil = MeanOf(counting, screen), game = MeanOf(before, screen);
  EXPECT_GT(veil.b - veil.r, game.b - game.r + 15) << "the veil's blue lies over the whole game";
  const engine::RectTransform& countdown = RectOf(*overlay->CountdownText);
  EXPECT_GT(YellowPixels(counting, countdown), 200) << "the yellow countdown is drawn";
  // Measured during the countdown at the place where the close button will appear, for comparison
  // with the later shot.
  const Mean closeBefore = MeanOf(counting, RectOf(*overlay->CloseButton));

  Frames(60);
  // The earned shot means something only after the reward, so the test stops here if the countdown
  // has not finished.
  ASSERT_TRUE(overlay->earned());
  const PixelBuffer earned = Shot("earned");
  const Mean closeAfter = MeanOf(earned, RectOf(*overlay->CloseButton));
  EXPECT_GT(closeAfter.Brightness(), closeBefore.Brightness() + 100) << "the white close button appears";
  EXPECT_GT(MeanOf(counting, RectOf(*overlay->SkipButton)).Distance(MeanOf(earned, RectOf(*overlay->SkipButton))), 20)
      << "the skip button is gone";
}

}  // namespace
