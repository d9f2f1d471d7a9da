#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/autoplay/autoplay_player.hpp"

using namespace pluxo;
using engine::Vector2;
using engine::Vector3;

namespace {

// A track reduced to what the player's judgement is about: the character moves forward at a
// steady speed, bits rest on the track, alone or in piles, or roll across it; the hole moves
// exactly as the touch steering moves it (a step that would leave the box is dropped on that
// axis) and takes a bit within its radius every few frames; a bit that comes within reach of
// the character kills it.
struct ToyTrack {
  static constexpr float Speed = 0.01f;  // per frame: 0.6 units a second at 60 frames a second
  static constexpr float TakeRadius = 0.08f;
  static constexpr int TakeEveryFrames = 6;
  static constexpr float KillRadius = 0.11f;
  static constexpr float Sight = 5;  // how far ahead the camera shows the track
  static constexpr SteeringLimits Limits{2, 960, 0.5f, -0.3f, 2.3f};

  struct Bit {
    uint32_t id;
    Vector2 at, velocity;  // x, z
    bool gem = false;
  };

  float ballZ = 0;
  Vector2 hole{0.3f, 0.6f};  // x, z: starts off the character's path
  std::vector<Bit> bits;
  int taken = 0;
  int gemsTaken = 0;
  int droppedSteps = 0;
  int sinceTake = TakeEveryFrames;
  bool dead = false;

  PlayerView View() const {
    PlayerView v;
    v.ball = {0, 0.05f, ballZ};
    v.ballSpeed = Speed;
    v.hole = {hole.x, 0, hole.y};
    v.holeScale = 1.5f;
    for (size_t i = 0; i < bits.size(); ++i) {
      const Bit& b = bits[i];
      if (b.at.y < ballZ - 1 || b.at.y > ballZ + Sight) continue;
      v.bits.push_back({b.id, {b.at.x, 0.03f, b.at.y}, {b.velocity.x, 0, b.velocity.y}, b.gem});
    }
    return v;
  }

  void Steer(Vector2 step) {
    if (std::fabs(hole.x + step.x) > Limits.maxX) {
      step.x = 0;
      ++droppedSteps;
    }
    const float z = hole.y + step.y - ballZ;
    if (z > Limits.maxZ || z < Limits.minZ) {
      step.y = 0;
      ++droppedSteps;
    }
    hole += step;
  }

  void Advance() {
    ballZ += Speed;
    hole.y += Speed;
    ++sinceTake;
    for (size_t i = 0; i < bits.size();) {
      Bit& b = bits[i];
      b.at += b.velocity;
      if (sinceTake >= TakeEveryFrames && Vector2::Distance(b.at, hole) < TakeRadius) {
        sinceTake = 0;
        ++taken;
        gemsTaken += b.gem ? 1 : 0;
        bits.erase(bits.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (Vector2::Distance(b.at, {0, ballZ}) < KillRadius) dead = true;
      ++i;
    }
  }

  // Plays until the end of the track or a death; `steer` false leaves the hole where it is.
  void Play(AutoplayPlayer& player, float length, bool steer) {
    while (!dead && ballZ < length) {
      if (steer) {
        PlayerView v = View();
        Vector2 st = player.Decide(v, Limits);
        auto th = AssessThreats(v, {});
        if (getenv("TRACE")) {
          std::printf("z %.2f hole (%.3f,%.3f) step (%.3f,%.3f) target %d threats:", ballZ, hole.x, hole.y - ballZ,
                      st.x, st.y, player.target() ? (int)*player.target() : -1);
          for (size_t k = 0; k < th.size() && k < 5; ++k)
            std::printf(" [%u (%.2f,%.2f) t%.0f]", v.bits[th[k].bit].id, v.bits[th[k].bit].position.x,
                        v.bits[th[k].bit].position.z - ballZ, th[k].framesToImpact);
          std::printf("\n");
        }
        Steer(st);
      }
      Advance();
    }
  }
};

// Bits scattered over the track's width from 1.5 ahead of the start to `length`, piles of ten
// among them.
ToyTrack Scattered(uint32_t seed, int count, float length, float rollingShare, int piles, int gems) {
  std::mt19937 random(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  ToyTrack t;
  for (int i = 0; i < count; ++i) {
    ToyTrack::Bit b{static_cast<uint32_t>(t.bits.size()), {uniform(-0.45f, 0.45f), uniform(1.5f, length)}, {}};
    if (uniform(0, 1) < rollingShare) b.velocity = {uniform(-0.004f, 0.004f), uniform(-0.002f, 0)};
    t.bits.push_back(b);
  }
  for (int p = 0; p < piles; ++p) {
    const Vector2 centre{uniform(-0.3f, 0.3f), uniform(2, length)};
    for (int k = 0; k < 10; ++k)
      t.bits.push_back(
          {static_cast<uint32_t>(t.bits.size()), centre + Vector2{uniform(-0.05f, 0.05f), uniform(-0.05f, 0.05f)}, {}});
  }
  for (int i = 0; i < gems; ++i)
    t.bits.push_back({static_cast<uint32_t>(t.bits.size()), {uniform(-0.45f, 0.45f), uniform(1.5f, length)}, {}, true});
  return t;
}

}  // namespace

TEST(ToyTrack, ThePlayerClearsThePathOfRestingAndRollingBitsWhereStandingStillDies) {
  struct Case {
    uint32_t seed;
    int bits;
    float rollingShare;
    int piles;
  };
  const Case cases[] = {{1, 60, 0, 0},      {2, 150, 0, 5},     {3, 100, 0.3f, 0},
                        {4, 200, 0.3f, 10}, {5, 250, 0.2f, 12}, {6, 300, 0.3f, 8}};
  for (const Case& c : cases) {
    const float length = 20;
    ToyTrack played = Scattered(c.seed, c.bits, length, c.rollingShare, c.piles, 0);
    ToyTrack idle = played;
    AutoplayPlayer player;
    played.Play(player, length, true);
    idle.Play(player, length, false);
    EXPECT_FALSE(played.dead) << "seed " << c.seed << " at z " << played.ballZ;
    EXPECT_EQ(played.droppedSteps, 0) << "seed " << c.seed << ": every step stays in the box";
    EXPECT_TRUE(idle.dead) << "seed " << c.seed << ": the track is a real challenge";
  }
}

TEST(ToyTrack, ThePlayerPicksUpGemsOnTheWay) {
  ToyTrack played = Scattered(8, 40, 20, 0, 0, 12);
  AutoplayPlayer player;
  played.Play(player, 20, true);
  EXPECT_FALSE(played.dead);
  EXPECT_GE(played.gemsTaken, 8) << "most of the 12 gems, with time to spare between threats";
}
