/*
 * Steps particle systems by hand and checks how many particles live, where they are and what
 * colour they have. The fixture builds one system that emits 10 particles a second with a lifetime
 * of one second and doesn't start by itself. A test adjusts its fields, starts it with Play or
 * places particles with Emit, then advances time through Run in steps of 1/60 second. Expected
 * counts follow from rate, lifetime and elapsed time, with a tolerance of one where emission is
 * continuous.
 */
#include "engine/render/particle_system.hpp"

#include <vector>

#include "engine/core/random.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    // A fixed seed makes the random part of emission repeat from run to run.
    Random::InitState(7);
    // Built like a template: fields are set before the component wakes.
    scene.BeginConstruction();
    object = &scene.CreateObject("Effect");
    system = &object->AddComponent<ParticleSystem>();
    // Left at its default the system would start on waking, as the test with the Confetti object
    // relies on.
    system->playOnAwake = false;
    system->rateOverTime = 10;
    system->startLifetime = 1;
    system->duration = 5;
    scene.EndConstruction();
  }
  // Simulates in steps of a frame, as Update does.
  void Run(ParticleSystem& p, float seconds) {
    // Adding 0.5 rounds to the nearest step, so a product just under a whole number doesn't lose
    // one: 0.25 seconds gives 15.5, cut to 15 steps.
    int n = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < n; ++i) p.Simulate(1.0f / 60);
  }
  SceneObject* object = nullptr;
  ParticleSystem* system = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  system->Play();
  Run(*system, 0.5f);
  EXPECT_NEAR(system->particleCount(), 5, 1);
  Run(*system, 2);
  // After 2.5 seconds about 25 particles were emitted, but those older than one second are gone,
  // which leaves 10.
  EXPECT_NEAR(system->particleCount(), 10, 1) << "steady state: rate x lifetime";
}

TEST_F(ParticleSystemTest, NothingHappensUntilPlayed) {
  Run(*system, 1);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
  system->rateOverTime = 0;
  system->bursts = {{0, 5}, {0.5f, 3}};
  system->duration = 1;
  // Longer than the whole test, so no particle dies and the count is the sum of the bursts so far.
  system->startLifetime = 10;
  system->Play();
  Run(*system, 0.25f);
  EXPECT_EQ(system->particleCount(), 5);
  // Time is now 0.75, past the burst at 0.5: 5 + 3 = 8.
  Run(*system, 0.5f);
  EXPECT_EQ(system->particleCount(), 8);
  Run(*system, 0.5f);  // the second cycle starts with the first burst again
  EXPECT_EQ(system->particleCount(), 13);
}

TEST_F(ParticleSystemTest, SystemThatDoesNotLoopStopsEmittingAfterItsDuration) {
  system->loop = false;
  system->duration = 1;
  system->startLifetime = 0.5f;
  system->Play();
  Run(*system, 1.1f);
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->isPlaying()) << "live particles still finish";
  // The last particles appear near 1.0 and live 0.5 seconds, so by 1.7 none is left.
  Run(*system, 0.6f);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, StopEmittingWithChildrenLetsLiveParticlesFinish) {
  scene.BeginConstruction();
  SceneObject& child = scene.CreateObject("Sparkles", &object->transform());
  auto& sparkles = child.AddComponent<ParticleSystem>();
  sparkles.playOnAwake = false;
  sparkles.rateOverTime = 20;
  sparkles.startLifetime = 1;
  scene.EndConstruction();
  system->Play();  // with children
  EXPECT_TRUE(sparkles.isPlaying());
  Run(*system, 0.5f);
  Run(sparkles, 0.5f);
  int liveChild = sparkles.particleCount();
  ASSERT_GT(liveChild, 0);
  system->Stop();
  EXPECT_FALSE(sparkles.isEmitting());
  EXPECT_EQ(sparkles.particleCount(), liveChild);
  // The oldest sparkles are now about 0.8 seconds old, still under their lifetime of 1. The
  // further second below takes even the youngest past it.
  Run(sparkles, 0.3f);
  EXPECT_LE(sparkles.particleCount(), liveChild) << "no new particles";
  EXPECT_GT(sparkles.particleCount(), 0);
  Run(sparkles, 1);
  EXPECT_EQ(sparkles.particleCount(), 0);
  EXPECT_FALSE(sparkles.isPlaying());
}

TEST_F(ParticleSystemTest, StopAndClearAndClearRemoveParticlesAtOnce) {
  system->Play();
  Run(*system, 0.5f);
  system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
  system->Play();
  Run(*system, 0.5f);
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isEmitting()) << "clear keeps a playing system playing";
}

TEST_F(ParticleSystemTest, PauseHoldsParticlesAndPlayResumes) {
  system->Play();
  Run(*system, 0.5f);
  int count = system->particleCount();
  system->Pause();
  // Two seconds is twice the lifetime, so an unchanged count shows that ageing stops too, not just
  // emission.
  Run(*system, 2);
  EXPECT_EQ(system->particleCount(), count);
  system->Play();
  Run(*system, 2);
  EXPECT_NEAR(system->particleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticles) {
  system->rateOverTime = 0;
  system->startSpeed = 2;
  system->shapeAngle = 0;  // straight along +z
  system->gravityModifier = 1;
  system->startLifetime = 5;
  system->Play();
  // With the rate at 0 this is the sole particle, so front() is sure to be the one measured.
  system->Emit(1);
  Run(*system, 1);
  const auto& p = system->particles().front();
  EXPECT_NEAR(p.position.z, 2, 1e-3f);
  // Free fall over one second gives -4.905. Simple stepping at 1/60 can be off by about 9.81 / 120
  // = 0.08, hence the wider tolerance.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.1f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheirSystemAndWorldOnesDoNot) {
  struct Case {
    SimulationSpace space;
    float expectedX;
  };
  for (Case c : {Case{SimulationSpace::Local, 5}, Case{SimulationSpace::World, 0}}) {
    // Removes the particle of the previous case; otherwise front() would return that one.
    system->Clear();
    object->transform().SetPosition({0, 0, 0});
    system->simulationSpace = c.space;
    system->startSpeed = 0;
    system->Emit(1);
    object->transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(system->WorldPosition(system->particles().front()).x, c.expectedX, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, ColourOverLifetimeTintsTheStartColour) {
  system->startColor = {1, 0.5f, 1, 1};
  system->colorOverLifetime.keys = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
  system->startLifetime = 2;
  system->rateOverTime = 0;
  system->Play();
  system->Emit(1);
  Run(*system, 1);
  // At age 1 of 2 the gradient's alpha is halfway from 1 to 0. Its green stays 1, so the start
  // colour's 0.5 comes through unchanged.
  Color c = system->CurrentColor(system->particles().front());
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  system->maxParticles = 3;
  system->Emit(10);
  EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
  SceneObject& o = scene.CreateObject("Confetti");
  // Deactivated before the component is added, so that adding it doesn't already start it.
  o.SetActive(false);
  auto& p = o.AddComponent<ParticleSystem>();
  EXPECT_FALSE(p.isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(p.isPlaying());
  Frames(30);
  EXPECT_GT(p.particleCount(), 0) << "the frame loop simulates it";
}

TEST_F(ParticleSystemTest, PlayingWithChildrenReachesEveryDescendantActiveOrNot) {
  scene.BeginConstruction();
  SceneObject& middle = scene.CreateObject("Middle", &object->transform());
  SceneObject& hidden = scene.CreateObject("Hidden", &middle.transform());
  hidden.SetActive(false);
  // Active itself but below an inactive parent, so the search has to pass through Hidden to reach
  // it.
  SceneObject& deep = scene.CreateObject("Deep", &hidden.transform());
  std::vector<ParticleSystem*> below;
  for (SceneObject* o : {&middle, &hidden, &deep}) {
    auto& p = o->AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    below.push_back(&p);
  }
  scene.EndConstruction();
  system->Play();
  for (ParticleSystem* p : below) EXPECT_TRUE(p->isEmitting()) << p->gameObject().name;
  system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  for (ParticleSystem* p : below) EXPECT_FALSE(p->isPlaying()) << p->gameObject().name;
  // The stop above left the descendants idle, so one that emits now could only have been started
  // by this call.
  system->Play(false);
  EXPECT_TRUE(system->isEmitting());
  for (ParticleSystem* p : below)
    EXPECT_FALSE(p->isEmitting()) << p->gameObject().name << " was played without children";
}
