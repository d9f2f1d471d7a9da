// The won screen's skin offer drawn offscreen over the game scene, for a skin of each kind. The
// shots go to build/screenshots/ and are checked by element rectangles.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "offscreen_game_fixture.hpp"

using engine::Color32;
using engine::PixelBuffer;

namespace {

// Channel averages on the 0 to 255 scale. Distance adds up the three channel differences: (200,
// 50, 50) against (100, 50, 80) gives 100 + 0 + 30 = 130. A default Mean is black.
struct Mean {
  double r = 0, g = 0, b = 0;
  double Distance(const Mean& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
  double Brightness() const { return r + g + b; }
};

// The mean colour of the middle of an element's rectangle (a `part` of its width and height).
Mean MeanOf(const PixelBuffer& image, const engine::RectTransform& rect, float part = 1) {
  engine::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  // Corner 0 is the lower left and corner 2 the upper right, so these give the centre and, scaled
  // by `part`, the half extents.
  const float cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
  const float hw = (corners[2].x - corners[0].x) * part / 2, hh = (corners[2].y - corners[0].y) * part / 2;
  Mean mean;
  int n = 0;
  for (int y = std::max(0, static_cast<int>(cy - hh)); y < std::min(image.height, static_cast<int>(cy + hh)); ++y)
    for (int x = std::max(0, static_cast<int>(cx - hw)); x < std::min(image.width, static_cast<int>(cx + hw)); ++x) {
      // The rectangle counts y from the bottom and the image counts rows from the top: at height
      // 960, y 0 reads row 959.
      const Color32 c = image.At(x, image.height - 1 - y);
      mean.r += c.r, mean.g += c.g, mean.b += c.b, ++n;
    }
  // A rectangle wholly outside the image leaves n at 0, and the mean stays black instead of
  // dividing by zero.
  if (n > 0) mean.r /= n, mean.g /= n, mean.b /= n;
  return mean;
}

class RewardSkinViewScreenshots : public testing_support::OffscreenGameTest {
 protected:
  void SetUp() override {
    OpenWindow("pluxo_offer_shots", 540, 960);
    // A skip raised inside OpenWindow only leaves that helper, so SetUp has to return by itself
    // before the game starts.
    if (IsSkipped()) return;
    StartGame();
  }
  PixelBuffer Shot(const std::string& moment) { return OffscreenGameTest::Shot("skin_offer_" + moment); }
  static const engine::RectTransform& RectOf(const engine::SceneObject& o) {
    return *o.GetComponent<engine::RectTransform>();
  }
};

TEST_F(RewardSkinViewScreenshots, TheOfferedSkinGlowsOnItsPanelWithRaysBehind) {
  auto* canvas = scene->FindObjectOfType<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  engine::SceneObject& box = scene->CreateObject("OfferBox");
  box.transform().SetParent(&canvas->transform(), false);
  box.SetLayer(5);
  auto& boxRect = box.AddComponent<engine::RectTransform>();
  boxRect.sizeDelta = {250, 250};
  Frames(2);
  // The baseline is taken while the box is still empty. Later checks read the same rectangles from
  // it, so what they measure is what the offer added.
  const PixelBuffer before = Shot("before");

  engine::SceneObject* offer =
      engine::AssetDatabase::Instance().Instantiate("Screens/RewardSkinView", &box.transform());
  ASSERT_NE(offer, nullptr);
  auto* view = offer->GetComponent<pluxo::RewardSkinView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->previewImage && view->backgroundImage && view->glowImage);
  ASSERT_EQ(view->risingSuns.size(), 2u);
  for (const auto& rays : view->risingSuns) ASSERT_TRUE(rays);

  const pluxo::SkinManager* manager = pluxo::SkinManager::instance;
  ASSERT_NE(manager, nullptr);
  // Starts black, so the first skin only has to be brighter than 30 in total. Each later one is
  // compared with the skin before it.
  Mean previous;
  for (const char* name : {"Lava", "Beach", "Cherry"}) {
    SCOPED_TRACE(name);
    const pluxo::SkinData* skin = manager->GetSkinByName(name);
    ASSERT_NE(skin, nullptr);
    // The view is switched off and on before Init so that each skin goes through a fresh enable,
    // not on from the last one's state.
    offer->SetActive(false);
    offer->SetActive(true);
    view->Init(skin);
    Frames(45);  // the 0.5 s pop-in
    const PixelBuffer shot = Shot(name);
    const auto& preview = RectOf(view->previewImage->gameObject());
    const Mean picture = MeanOf(shot, preview, 0.5f);
    const Mean panel = MeanOf(shot, RectOf(view->backgroundImage->gameObject()), 0.95f);
    EXPECT_GT(picture.Distance(MeanOf(before, preview, 0.5f)), 60) << "the skin's picture is drawn";
    EXPECT_GT(picture.Distance(previous), 30) << "each skin looks its own";
    previous = picture;
    // Brightness sums three channels, so 100 more means about 33 more in each.
    EXPECT_GT(panel.Brightness(), MeanOf(before, RectOf(view->backgroundImage->gameObject()), 0.95f).Brightness() + 100)
        << "the light panel stands out from the track";
    // Averaged over nearly the whole box, not one element, hence the smaller rise asked for.
    const Mean halo = MeanOf(shot, boxRect, 0.9f);
    EXPECT_GT(halo.Brightness(), MeanOf(before, boxRect, 0.9f).Brightness() + 30) << "the glow and rays light it up";
  }
}

}  // namespace
