// The track template against the longest level the level creator can build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/scene_settings.hpp"
#include "largest_level.hpp"

namespace content_test {
namespace {

constexpr int Ground = 8, Wall = 15;
constexpr float TrackHalfWidth = 0.65f;
// Times RunOnSeconds this gives 0.64 * 30 = 19.2 units of track needed beyond the finish.
constexpr float FastestSpeed = 0.64f;
constexpr float RunOnSeconds = 30;  // the group keeps moving past the finish while the won screen waits
constexpr float LevelStartZ = 0;    // the level runner lays the track from its own z

struct Span {
  float min, max;
};

// The z spans of the solid boxes on `layer`, merged where they touch; and their narrowest
// x extent around the centre line.
std::vector<Span> SolidSpans(engine::SceneObject& root, int layer, float& innerX, float& topY) {
  std::vector<Span> spans;
  // Extremes that the first matching box replaces. Without a match they stay and the list is
  // empty, so callers check the span count before they use them.
  innerX = 1e9f;
  topY = -1e9f;
  for (auto* box : root.GetComponentsInChildren<engine::BoxCollider>(true)) {
    const engine::SceneObject& o = box->gameObject();
    if (o.layer() != layer || box->isTrigger()) continue;
    // Measures a box from its object's position and scale alone, which fits a unit-sized collider
    // centred on an unrotated object.
    const engine::Vector3 p = o.transform().position(), s = o.transform().lossyScale();
    spans.push_back({p.z - s.z / 2, p.z + s.z / 2});
    // Distance from the centre line to the near side: a wall at x = -0.75 that is 0.2 wide gives
    // 0.65. A box lying across the centre gives a negative value, such as -1 for one 2 wide at x =
    // 0.
    innerX = std::min(innerX, std::abs(p.x) - s.x / 2);
    topY = std::max(topY, p.y + s.y / 2);
  }
  // Sorted by start, so comparing each span with the last merged one is enough.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.min < b.min; });
  std::vector<Span> merged;
  for (const Span& s : spans) {
    // Spans 0 to 5 and 5 to 9 become 0 to 9, while 0 to 5 and 6 to 9 stay apart and show a gap.
    // The larger end is kept because a span may lie wholly inside the one before.
    if (!merged.empty() && s.min <= merged.back().max + 1e-4f)
      merged.back().max = std::max(merged.back().max, s.max);
    else
      merged.push_back(s);
  }
  return merged;
}

class TrackContent : public ContentTest {};

TEST_F(TrackContent, GroundAndWallsRunUnbrokenFromBehindTheCharacterToWellPastTheLongestLevel) {
  const LargestLevel largest = FindLargestLevel();
  // A search that found no pieces would give a short track that any template could satisfy.
  ASSERT_GT(largest.TrackLength, 10.0f);
  engine::SceneObject* track = engine::AssetDatabase::Instance().Instantiate("Track");
  ASSERT_NE(track, nullptr);
  // From 3 units behind the start to 19.2 past the longest level: a track length of 40 asks for
  // ground up to 59.2.
  const float from = LevelStartZ - 3, to = LevelStartZ + largest.TrackLength + FastestSpeed * RunOnSeconds;

  float groundInner = 0, groundTop = 0;
  const auto ground = SolidSpans(*track, Ground, groundInner, groundTop);
  // Fatal, because the checks below read the first span and take it for the whole length.
  ASSERT_EQ(ground.size(), 1u) << "the ground has a gap";
  EXPECT_LE(ground[0].min, from);
  EXPECT_GE(ground[0].max, to) << "the longest level is " << largest.TrackLength;
  EXPECT_NEAR(groundTop, 0, 1e-4f) << "bits are authored standing on y = 0";
  EXPECT_LE(groundInner, 0) << "the ground runs under the centre line";

  float wallInner = 0, wallTop = 0;
  const auto walls = SolidSpans(*track, Wall, wallInner, wallTop);
  ASSERT_EQ(walls.size(), 1u) << "a wall has a gap";
  EXPECT_LE(walls[0].min, from);
  EXPECT_GE(walls[0].max, to);
  EXPECT_NEAR(wallInner, TrackHalfWidth, 1e-3f) << "pieces are authored for a track 1.3 wide";
  EXPECT_GT(wallTop, 0.15f);
}

TEST_F(TrackContent, LayersAreTheOnesTheSceneSettingsName) {
  const engine::SceneSettings& settings = engine::SceneSettings::Current();
  // Ties the numbers used here to the names in the scene settings, so a renumbered layer fails
  // here and does not just leave the span search empty.
  const std::pair<int, const char*> layers[] = {
      {Ground, "Ground"}, {Wall, "Wall"}, {9, "ObjectOnSurface"}, {10, "ObjectInHole"}};
  for (const auto& [number, name] : layers) EXPECT_EQ(settings.LayerToName(number), name) << number;
  EXPECT_FALSE(settings.LayersCollide(10, Ground)) << "a bit over the mouth falls through the ground";
  EXPECT_TRUE(settings.LayersCollide(9, Ground));
  EXPECT_TRUE(settings.LayersCollide(10, Wall)) << "a falling bit stays between the walls";
}

}  // namespace
}  // namespace content_test
