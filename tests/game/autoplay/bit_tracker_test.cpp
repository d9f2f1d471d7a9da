#include <gtest/gtest.h>

#include "game/autoplay/bit_tracker.hpp"

using namespace pluxo;
using engine::Vector3;

namespace {
const int A = 0;  // two things told apart by their addresses
const int B = 0;
}  // namespace

TEST(BitTracker, VelocityComesFromTheLastFramesAndSmoothsUnevenSteps) {
  // A bit moved by physics steps that do not fall in every frame: 0.02 in some frames, 0 in others.
  const float z[] = {0, 0.02f, 0.02f, 0.04f, 0.06f, 0.06f, 0.08f, 0.1f};
  BitTracker tracker;
  SeenBit seen;
  for (size_t i = 0; i < std::size(z); ++i) {
    tracker.BeginFrame();
    seen = tracker.See(&A, {0, 0, z[i]}, false);
    if (i == 0) {
      EXPECT_EQ(seen.velocity, (Vector3{})) << "nothing to judge by yet";
    }
  }
  // The last six positions span 0.02 to 0.1 over five frames.
  EXPECT_NEAR(seen.velocity.z, 0.016f, 1e-6f);
  EXPECT_EQ(seen.position, (Vector3{0, 0, 0.1f}));
}

TEST(BitTracker, IdsLastWhileSeenInEveryFrame) {
  struct Step {
    bool seeA;
    Vector3 a;
    const char* expect;  // "same" id as before, or a "new" one
  };
  const Step steps[] = {
      {true, {0, 0, 0}, "new"},    {true, {0, 0, 0.1f}, "same"}, {true, {0, 0, 0.3f}, "same"}, {false, {}, "-"},
      {true, {0, 0, 0.3f}, "new"},  // out of sight for a frame
      {true, {0, 0, 0.6f}, "new"},  // jumped: taken back into the pool and out again
  };
  BitTracker tracker;
  uint32_t lastId = 0;
  for (const Step& s : steps) {
    tracker.BeginFrame();
    tracker.See(&B, {5, 0, 5}, false);
    if (!s.seeA) continue;
    const SeenBit seen = tracker.See(&A, s.a, true);
    EXPECT_TRUE(seen.isGem);
    const bool same = std::string(s.expect) == "same";
    EXPECT_EQ(seen.id == lastId, same) << s.a.z;
    EXPECT_EQ(seen.velocity == Vector3{}, !same) << s.a.z;
    lastId = seen.id;
  }
}
