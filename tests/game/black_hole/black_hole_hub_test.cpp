/*
 * Checks what the hole passes on when fever starts and stops. The tests call OnFeverStarted,
 * OnFeverStopped, Resume and Pause directly, without filling a gauge, then read the well's reach,
 * the two sphere radii and the object's scale. Reach and radii are compared right after the call,
 * while the scale is read only once Seconds has let it change.
 */
#include <gtest/gtest.h>

#include "black_hole_fixture.hpp"

namespace {

using black_hole_test::HoleTest;

class BlackHoleHubTest : public HoleTest {
 protected:
  float Scale() const { return holeObject->transform().localScale().x; }
};

TEST_F(BlackHoleHubTest, FeverGrowsTheHoleAndWidensItsPullAndReach) {
  hole->OnFeverStarted();
  EXPECT_FLOAT_EQ(well->maxRange(), well->FeverMaxRange);
  EXPECT_FLOAT_EQ(switchSphere->radius(), 0.112f);
  EXPECT_FLOAT_EQ(killer->GetComponent<engine::SphereCollider>()->radius(), 0.25f);
  Seconds(1);
  EXPECT_NEAR(Scale(), 3, 1e-4f);

  hole->OnFeverStopped();
  EXPECT_FLOAT_EQ(well->maxRange(), well->MaxRange);
  EXPECT_FLOAT_EQ(switchSphere->radius(), 0.08f);
  EXPECT_FLOAT_EQ(killer->GetComponent<engine::SphereCollider>()->radius(), 0.1f);
  Seconds(0.5);
  EXPECT_NEAR(Scale(), 1.5f, 1e-4f);
}

TEST_F(BlackHoleHubTest, AfterAFeverTheScaleIsOneAndAHalfWhateverItWasBefore) {
  struct Case {
    float before;
    double feverSeconds;  // the grow may still run when fever stops
  };
  // The last two cases stop fever after 0.1 s and 0.3 s, less than the second the test above
  // allows for growing, so the shrink may begin at a scale in between.
  for (const Case& c : {Case{1, 1}, Case{2.2f, 1}, Case{1.5f, 0.1}, Case{1, 0.3}}) {
    SCOPED_TRACE(c.before);
    holeObject->transform().SetLocalScale({c.before, c.before, c.before});
    hole->OnFeverStarted();
    Seconds(c.feverSeconds);
    hole->OnFeverStopped();
    Seconds(1);
    EXPECT_NEAR(Scale(), 1.5f, 1e-4f);
  }
}

TEST_F(BlackHoleHubTest, ResumeAndPausePutTheNormalPullBack) {
  for (bool resume : {true, false}) {
    well->StartFever();
    if (resume)
      hole->Resume();
    else
      hole->Pause();
    EXPECT_FLOAT_EQ(well->maxRange(), well->MaxRange);
  }
}

TEST_F(BlackHoleHubTest, ABadFeverReachIsLoggedAndTheKillersOwnRadiusUsed) {
  auto& other = scene.CreateObject("Other");
  auto& otherHole = other.AddComponent<pluxo::BlackHole>();
  otherHole.AnimKiller = killer;
  otherHole.FeverAnimKillerRadius = -1;
  testing_support::LogCapture log;
  // The bad radius and the killer must be set before this first frame, which does the check; 0.1
  // is the shared killer's collider radius outside fever.
  Frames(1);
  EXPECT_TRUE(log.Contains("[BlackHole] FeverAnimKillerRadius"));
  EXPECT_FLOAT_EQ(otherHole.FeverAnimKillerRadius, 0.1f);
}

}  // namespace
