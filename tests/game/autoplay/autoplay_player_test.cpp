#include <gtest/gtest.h>

#include <cmath>

#include "game/autoplay/autoplay_player.hpp"

using namespace pluxo;
using engine::Vector2;
using engine::Vector3;

namespace {

// Sensitivity 2 per screen height: the finger's 0.03 screen heights per frame reach 0.06.
constexpr SteeringLimits Limits{2, 960, 0.5f, -0.3f, 2.3f};
constexpr float Reach = 0.06f;

// The character at z = 10 moving forward 0.01 per frame. Hole and bits in the track frame:
// x is world x, y is world z ahead of the character.
PlayerView View(Vector2 hole, std::vector<SeenBit> bits = {}) {
  PlayerView v;
  v.ball = {0, 0.05f, 10};
  v.ballSpeed = 0.01f;
  v.hole = {hole.x, 0, 10 + hole.y};
  v.holeScale = 1.5f;
  v.bits = std::move(bits);
  return v;
}

SeenBit Bit(uint32_t id, Vector2 at, Vector2 velocity = {}, bool gem = false) {
  return {id, {at.x, 0.03f, 10 + at.y}, {velocity.x, 0, velocity.y}, gem};
}

Vector2 Direction(Vector2 v) { return v.normalized(); }

}  // namespace

TEST(AutoplayPlayer, WithNothingToDoItWaitsAheadOfTheCharacter) {
  AutoplayPlayer player;
  const Vector2 step = player.Decide(View({0.3f, 1.5f}), Limits);
  EXPECT_NEAR(step.magnitude(), Reach, 1e-5f);
  const Vector2 towardHome = Direction(Vector2{0, 0.6f} - Vector2{0.3f, 1.5f});
  EXPECT_NEAR(Vector2::Dot(Direction(step), towardHome), 1, 1e-4f);
  EXPECT_EQ(player.Decide(View({0, 0.6f}), Limits), (Vector2{})) << "at home it holds still";
}

TEST(AutoplayPlayer, UnusableLimitsMakeNoMove) {
  const SteeringLimits broken[] = {
      {0, 960, 0.5f, -0.3f, 2.3f}, {2, 0, 0.5f, -0.3f, 2.3f}, {2, 960, 0, -0.3f, 2.3f}, {2, 960, 0.5f, 1, 1}};
  for (const SteeringLimits& l : broken) {
    AutoplayPlayer player;
    EXPECT_EQ(player.Decide(View({0.3f, 1.5f}, {Bit(1, {0, 1})}), l), (Vector2{}));
  }
}

TEST(AutoplayPlayer, GoesToMeetABitOnThePath) {
  AutoplayPlayer player;
  const PlayerView view = View({-0.3f, 1}, {Bit(7, {0.1f, 1.2f}), Bit(8, {0.45f, 1.2f})});
  const Vector2 step = player.Decide(view, Limits);
  EXPECT_GT(step.x, 0.04f) << "across toward the bit in the way";
  EXPECT_EQ(player.target(), 7u) << "not the one beside the path";
}

TEST(AutoplayPlayer, OfTwoThreatsAsUrgentItMeetsTheNearerFirst) {
  AutoplayPlayer player;
  const PlayerView view = View({0.3f, 1}, {Bit(1, {-0.12f, 1}), Bit(2, {0.12f, 1})});
  player.Decide(view, Limits);
  EXPECT_EQ(player.target(), 2u);
}

TEST(AutoplayPlayer, AnUrgentThreatComesBeforeANearerOneThatCanWait) {
  AutoplayPlayer player;
  // Bit 1 reaches the character in about 46 frames; bit 2, beside the hole, in about 136.
  const PlayerView view = View({0.35f, 1.5f}, {Bit(1, {-0.1f, 0.6f}), Bit(2, {0.12f, 1.5f})});
  player.Decide(view, Limits);
  EXPECT_EQ(player.target(), 1u);
}

TEST(AutoplayPlayer, AMovingBitComesBeforeAStillOneAsNear) {
  AutoplayPlayer player;
  // Both would touch the character in about 100 frames; the moving one rolls in from the side.
  const PlayerView view = View({0, 1.2f}, {Bit(1, {0.05f, 1.14f}), Bit(2, {0.6f, 1.2f}, {-0.005f, 0})});
  player.Decide(view, Limits);
  EXPECT_EQ(player.target(), 2u);
}

TEST(AutoplayPlayer, StaysOnItsTargetWhileNothingBetterComes) {
  AutoplayPlayer player;
  PlayerView view = View({0.3f, 1}, {Bit(1, {-0.12f, 1}), Bit(2, {0.12f, 1})});
  player.Decide(view, Limits);
  ASSERT_EQ(player.target(), 2u);
  // The hole has moved a little toward bit 2; bit 1 is now listed first and looks as good.
  view = View({0.2f, 1}, {Bit(2, {0.12f, 0.99f}), Bit(1, {-0.12f, 0.99f})});
  player.Decide(view, Limits);
  EXPECT_EQ(player.target(), 2u);
}

TEST(AutoplayPlayer, FetchesGemsOnlyWhenItIsSafe) {
  struct Case {
    const char* name;
    bool inFever;
    std::vector<SeenBit> bits;
    float stepXSign;  // +1: toward the gem at x = 0.45; -1: toward the threat at x = -0.1
  };
  const Case cases[] = {
      {"nothing threatens", false, {Bit(9, {0.45f, 1.4f}, {}, true)}, 1},
      {"a threat is close", false, {Bit(9, {0.45f, 1.4f}, {}, true), Bit(1, {-0.1f, 1})}, -1},
      {"in fever nothing kills", true, {Bit(9, {0.45f, 1.4f}, {}, true), Bit(1, {-0.1f, 1})}, 1},
  };
  for (const Case& c : cases) {
    AutoplayPlayer player;
    PlayerView view = View({0, 1.2f}, c.bits);
    view.inFever = c.inFever;
    view.holeScale = c.inFever ? 3 : 1.5f;
    const Vector2 step = player.Decide(view, Limits);
    EXPECT_GT(step.x * c.stepXSign, 0.01f) << c.name;
  }
}

TEST(AutoplayPlayer, LeavesAGemThatWouldMakeItLateForAThreat) {
  AutoplayPlayer player;
  // The threat is far enough off for gems (about 170 frames), but the gem is far the other way.
  const PlayerView view = View({0.2f, 2}, {Bit(9, {0.48f, 0.5f}, {}, true), Bit(1, {-0.45f, 1.85f}, {0.0025f, 0})});
  const Vector2 step = player.Decide(view, Limits);
  EXPECT_LT(step.x, 0) << "toward the threat";
}

TEST(AutoplayPlayer, NeverStepsOutOfTheBoxNorFasterThanAFinger) {
  // Holes all over the box (and a little outside it), bits everywhere around them.
  const float holes[] = {-0.55f, -0.49f, -0.3f, 0, 0.3f, 0.49f, 0.55f};
  const float depths[] = {-0.35f, -0.29f, 0, 0.2f, 1, 2.29f, 2.35f};
  const Vector2 targets[] = {{-2, 0}, {2, 3}, {0, -1}, {0.49f, 2.5f}, {-0.6f, 0.1f}, {0, 0.3f}};
  for (float hx : holes)
    for (float hz : depths)
      for (Vector2 t : targets) {
        AutoplayPlayer player;
        const PlayerView view = View({hx, hz}, {Bit(1, t, {0, 0}, true), Bit(2, t * 0.5f, {0.01f, -0.01f})});
        const Vector2 step = player.Decide(view, Limits);
        const Vector2 end = Vector2{hx, hz} + step;
        const bool inside = std::fabs(hx) <= Limits.maxX && hz >= Limits.minZ && hz <= Limits.maxZ;
        EXPECT_LE(std::fabs(end.x), Limits.maxX) << hx << "," << hz;
        EXPECT_GE(end.y, Limits.minZ) << hx << "," << hz;
        EXPECT_LE(end.y, Limits.maxZ) << hx << "," << hz;
        if (inside) {
          EXPECT_LE(step.magnitude(), Reach + 1e-5f) << hx << "," << hz;
        }
      }
}
