#include <gtest/gtest.h>

#include "game/autoplay/threat_model.hpp"

using namespace pluxo;
using engine::Vector2;
using engine::Vector3;

TEST(FramesToContact, GivesTheFirstTouchOrNever) {
  struct Case {
    Vector2 offset, velocity;
    float radius;
    std::optional<float> frames;
  };
  const Case cases[] = {
      {{0, 1}, {0, -0.01f}, 0.1f, 90.0f},            // straight at it
      {{0.05f, 0}, {0, 0}, 0.1f, 0.0f},              // already touching, even at rest
      {{0.3f, 0.4f}, {-0.03f, -0.04f}, 0.1f, 8.0f},  // diagonal, 0.5 away at 0.05 per frame
      {{0.5f, 1}, {0, -0.01f}, 0.1f, std::nullopt},  // passes beside it
      {{0, 1}, {0, 0.01f}, 0.1f, std::nullopt},      // moving away
      {{0, 1}, {0, 0}, 0.1f, std::nullopt},          // at rest, apart
      {{0.1f, 1}, {0, -0.01f}, 0.1f, 100.0f},        // grazes the edge
  };
  for (const Case& c : cases) {
    const auto frames = FramesToContact(c.offset, c.velocity, c.radius);
    ASSERT_EQ(frames.has_value(), c.frames.has_value()) << c.offset.x << "," << c.offset.y;
    if (frames) {
      EXPECT_NEAR(*frames, *c.frames, 1e-3f) << c.offset.x << "," << c.offset.y;
    }
  }
}

namespace {

// The character at z = 10 moving forward 0.01 per frame; the hole on the track ahead of it.
PlayerView View(std::vector<SeenBit> bits) {
  PlayerView v;
  v.ball = {0, 0.05f, 10};
  v.ballSpeed = 0.01f;
  v.hole = {0.3f, 0, 10.6f};
  v.holeScale = 1.5f;
  v.bits = std::move(bits);
  return v;
}

SeenBit Bit(uint32_t id, Vector3 p, Vector3 v = {}) { return {id, p, v, false}; }

}  // namespace

TEST(AssessThreats, OnlyBitsThatWouldReachTheCharacterCountMostUrgentFirst) {
  ThreatTuning tuning;
  const PlayerView view = View({
      Bit(1, {0.05f, 0.03f, 12}),                     // resting on the path, 2 ahead
      Bit(2, {0.5f, 0.03f, 11}),                      // resting beside the path
      Bit(3, {0, 0.03f, 9.5f}),                       // behind
      Bit(4, {0.6f, 0.03f, 11.2f}, {-0.005f, 0, 0}),  // rolling into the path from the side
      Bit(5, {0, -0.2f, 11}),                         // going down the hole
      Bit(6, {0, 0.03f, 15}),                         // on the path beyond the horizon
      Bit(7, {-0.02f, 0.03f, 10.8f}),                 // resting on the path, close
  });
  const std::vector<Threat> threats = AssessThreats(view, tuning);
  ASSERT_EQ(threats.size(), 3u);
  EXPECT_EQ(view.bits[threats[0].bit].id, 4u) << "the moving bit comes first";
  EXPECT_TRUE(threats[0].moving);
  EXPECT_EQ(view.bits[threats[1].bit].id, 7u);
  EXPECT_NEAR(threats[1].framesToImpact, (0.8f - 0.14f) / 0.01f, 1.0f);
  EXPECT_FALSE(threats[1].moving);
  EXPECT_GT(threats[0].framesToImpact, threats[1].framesToImpact) << "though by time alone the resting bit is nearer";
  EXPECT_EQ(view.bits[threats[2].bit].id, 1u);
}

TEST(AssessThreats, NothingComesWhileTheCharacterStandsStill) {
  PlayerView view = View({Bit(1, {0, 0.03f, 11})});
  view.ballSpeed = 0;
  EXPECT_TRUE(AssessThreats(view, {}).empty());
}

TEST(AssessThreats, ABitHighOnAStackBesideThePathIsAThreatWhereTheSameBitOnTheTrackIsNot) {
  struct Case {
    const char* what;
    Vector3 position;
    bool threat;
  };
  // 0.25 beside the path: beyond the reach of a bit on the track (0.14), within that of one
  // 0.3 above the character's centre (0.14 + 0.5 x 0.3).
  const Case cases[] = {
      {"on the track", {0.25f, 0.05f, 12}, false},
      {"on a short stack", {0.25f, 0.15f, 12}, false},
      {"atop a tower", {0.25f, 0.35f, 12}, true},
      {"atop a tower further off", {0.4f, 0.35f, 12}, false},
  };
  for (const Case& c : cases) {
    const std::vector<Threat> threats = AssessThreats(View({Bit(1, c.position)}), ThreatTuning{});
    EXPECT_EQ(!threats.empty(), c.threat) << c.what;
  }
  ThreatTuning upright;
  upright.toppleReach = 0;
  EXPECT_TRUE(AssessThreats(View({Bit(1, {0.25f, 0.35f, 12})}), upright).empty()) << "with no toppling allowed";
}
