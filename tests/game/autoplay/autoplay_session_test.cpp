#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "fake_analytics_backends.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"

using namespace pluxo;
using engine::Input;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float Speed = 0.6f;  // per second of game time
constexpr float TakeRadius = 0.08f;
constexpr float KillRadius = 0.11f;
constexpr float TrackLength = 6;

// The hole's touch path, as the game steers it: the first touch going down starts the level;
// after that its moves, in screen heights times Sensitivity, move the hole unless they would
// leave the box. Touches are kept off for the first 4 s, as the loading overlay does.
struct TestTouchSteering : engine::Component {
  int droppedSteps = 0;
  void Update() override {
    auto* limits = GetComponent<BlackHoleTouchController>();
    GameController* game = GameController::Instance;
    if (scene().time.time < 4 || Input::touchCount() == 0 || !game) return;
    const engine::Touch& t = Input::GetTouch(0);
    if (t.phase == engine::TouchPhase::Began) {
      game->OnTouchDown();
      return;
    }
    if (game->GameState() != State::Playing) return;
    const float scale = limits->Sensitivity / static_cast<float>(engine::Screen::height());
    Vector3 step{t.deltaPosition.x * scale, 0, t.deltaPosition.y * scale};
    const Vector3 p = transform().position();
    const float ballZ = game->Level->BallZ;
    if (std::fabs(p.x + step.x) > limits->MaxX) step.x = 0, ++droppedSteps;
    if (p.z + step.z > ballZ + limits->MaxZ || p.z + step.z < ballZ + limits->MinZ) step.z = 0, ++droppedSteps;
    transform().SetPosition(p + step);
  }
};

// A level runner reduced to the rules a session meets: the group moves forward while playing,
// the hole takes bits within its reach, a bit within reach of the character kills it, the
// finish wins, and a restart lays the current level's bits out again. Level n has bits across
// the character's path at every 0.5 from 1.5 on, shifted by n.
struct TestTrack : engine::Component {
  std::vector<SceneObject*> bits;
  int restarts = 0;
  int stuckLevel = -1;  // on this level the group never moves

  void Start() override { Lay(); }
  void Update() override {
    GameController* game = GameController::Instance;
    const State state = game->GameState();
    if (state == State::WaitingToStart && _last != State::WaitingToStart) Lay();
    _last = state;
    if (state != State::Playing && state != State::Won) return;
    Level& level = *game->Level;
    const float dz = game->CurrentLevel() == stuckLevel ? 0 : Speed * scene().time.deltaTime;
    for (engine::Transform* t : {&level.ProtectBall->transform(), &level.BlackHole->transform(), &Camera()})
      t->SetPosition(t->position() + Vector3{0, 0, dz});
    level.BallZ = level.ProtectBall->transform().position().z;
    if (state == State::Won) return;
    const Vector3 ball = level.ProtectBall->transform().position();
    const Vector3 hole = level.BlackHole->transform().position();
    for (SceneObject* bit : bits) {
      if (!bit->activeSelf()) continue;
      const Vector3 p = bit->transform().position();
      if (Vector2::Distance({p.x, p.z}, {hole.x, hole.z}) < TakeRadius) {
        bit->SetActive(false);
        ++level.BlackHole->SwallowedCount;
      } else if (Vector2::Distance({p.x, p.z}, {ball.x, ball.z}) < KillRadius) {
        game->Died(p);
        return;
      }
    }
    if (level.BallZ >= TrackLength) game->Won();
  }

 private:
  engine::Transform& Camera() { return engine::Camera::MainOf(scene())->transform(); }
  void Lay() {
    ++restarts;
    GameController* game = GameController::Instance;
    Level& level = *game->Level;
    const float shift = 0.05f * static_cast<float>(game->CurrentLevel());
    for (size_t i = 0; i < bits.size(); ++i) {
      const float z = 1.5f + 0.5f * static_cast<float>(i / 2);
      bits[i]->transform().SetPosition({(i % 2 == 0 ? -0.05f : 0.1f) + shift, 0.03f, z});
      bits[i]->SetActive(true);
    }
    level.TotalBitCount = static_cast<int>(bits.size());
    level.BlackHole->SwallowedCount = 0;
    level.ProtectBall->transform().SetPosition({0, 0.05f, 0});
    level.BlackHole->transform().SetPosition({0.3f, 0, 0.6f});
    level.BallZ = 0;
    Camera().SetPosition({0, 1.6f, -1.4f});
  }
  State _last = State::WaitingToStart;
};

// The game's objects, made the way the game scene makes them, with a session to play them.
struct TestGame {
  engine::Scene scene;
  engine::ScriptedInputSource input;
  std::unique_ptr<AutoplaySession> session;
  std::vector<AttemptRecord> lines;
  GameController* game = nullptr;
  TestTrack* track = nullptr;
  TestTouchSteering* steering = nullptr;

  explicit TestGame(const SessionSettings& settings) {
    AutoplaySession::PrepareGame(settings);
    scene.AddSystem<engine::InputSystem>(input);
    scene.AddSystem<engine::EventSystem>(scene);
    scene.BeginConstruction();
    SceneObject& camera = scene.CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>();
    camera.transform().SetEulerAngles({35, 0, 0});
    auto& level = scene.CreateObject("Level").AddComponent<Level>();
    SceneObject& hole = scene.CreateObject("BlackHole");
    level.BlackHole = &hole.AddComponent<BlackHole>();
    auto& limits = hole.AddComponent<BlackHoleTouchController>();
    limits.Sensitivity = 2;
    limits.MaxX = 0.5f;
    limits.MinZ = -0.3f;
    steering = &hole.AddComponent<TestTouchSteering>();
    level.BlackHole->Fever = &scene.CreateObject("Fever").AddComponent<Fever>();
    level.ProtectBall = &scene.CreateObject("ProtectBall").AddComponent<ProtectBall>();
    track = &scene.CreateObject("Track").AddComponent<TestTrack>();
    for (int i = 0; i < 18; ++i) {
      SceneObject& bit = scene.CreateObject("Cube");
      bit.tag = "PluxoObject";
      track->bits.push_back(&bit);
    }
    auto& wallet = scene.CreateObject("Wallet").AddComponent<PlayerManager>();
    game = &scene.CreateObject("GameController").AddComponent<GameController>();
    game->Level = &level;
    game->PlayerManager = &wallet;
    scene.EndConstruction();
    session = std::make_unique<AutoplaySession>(scene, input, settings,
                                                [this](const AttemptRecord& a) { lines.push_back(a); });
  }

  // Runs frames as the application does, each frame taking 1 ms of real time.
  void Run() {
    int frames = 0;
    while (session->AfterFrame(0.001) && frames++ < 200000) scene.RunFrame(1.0f / 60.0f);
  }
};

class AutoplaySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::DeleteAll();
    Input::Reset();
    engine::Screen::SetSize(540, 960);
  }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    Input::Reset();
  }
  testing_support::FakePlatform platform;
};

}  // namespace

constexpr float Frame = 1.0f / 60.0f;

TEST_F(AutoplaySessionTest, ThePlayerWinsEachLevelAtItsFirstAttempt) {
  TestGame t({false, 1, {0, 1}, 3, Frame});
  t.Run();
  EXPECT_FALSE(t.session->failed()) << t.session->failure();
  const auto& attempts = t.session->report().attempts();
  ASSERT_EQ(attempts.size(), 2u) << "a won level is not played again";
  for (int i = 0; i < 2; ++i) {
    const AttemptRecord& a = attempts[static_cast<size_t>(i)];
    EXPECT_EQ(a.level, i);
    EXPECT_EQ(a.attempt, 1);
    EXPECT_EQ(a.result, AttemptResult::Won);
    EXPECT_EQ(a.bitsInLevel, 18);
    EXPECT_GE(a.bitsSwallowed, 9) << "every bit on the character's path";
    EXPECT_NEAR(a.gameSeconds, TrackLength / Speed, 0.1);
    EXPECT_NEAR(static_cast<double>(a.frames), a.gameSeconds * 60, 2);
    EXPECT_NEAR(a.wallSeconds, static_cast<double>(a.frames) * 0.001, 0.0015);
  }
  EXPECT_EQ(t.steering->droppedSteps, 0) << "every step of the hole stayed in its box";
  EXPECT_EQ(t.lines.size(), attempts.size()) << "each attempt is reported as it ends";
}

TEST_F(AutoplaySessionTest, IdleTheCharacterDiesAtEveryAttemptAndEachLevelIsTriedAgain) {
  TestGame t({true, 1, {2, 3}, 2, Frame});
  t.Run();
  EXPECT_FALSE(t.session->failed()) << t.session->failure();
  const auto& attempts = t.session->report().attempts();
  ASSERT_EQ(attempts.size(), 4u);
  const int levels[] = {2, 2, 3, 3};
  for (size_t i = 0; i < attempts.size(); ++i) {
    EXPECT_EQ(attempts[i].level, levels[i]);
    EXPECT_EQ(attempts[i].attempt, static_cast<int>(i % 2) + 1);
    EXPECT_EQ(attempts[i].result, AttemptResult::Died);
  }
  EXPECT_EQ(t.track->restarts, 4) << "laid out for every attempt";
  EXPECT_EQ(t.game->CurrentLevel(), 3);
}

TEST_F(AutoplaySessionTest, TheSameSessionGivesTheSameReportWallTimesAside) {
  auto played = [](const SessionSettings& settings) {
    engine::Prefs::DeleteAll();
    TestGame t(settings);
    t.Run();
    nlohmann::ordered_json j = t.session->report().ToJson();
    for (auto& a : j["attempts"]) a.erase("wall_seconds");
    j["totals"].erase("wall_seconds");
    return j.dump();
  };
  const SessionSettings settings{false, 7, {0, 2}, 2, Frame};
  EXPECT_EQ(played(settings), played(settings));
}

TEST_F(AutoplaySessionTest, ALevelThatNeverEndsIsUnfinishedAndTheSessionGoesOn) {
  TestGame t({false, 1, {0, 1}, 2, Frame, 20});
  t.track->stuckLevel = 0;
  t.Run();
  const auto& attempts = t.session->report().attempts();
  ASSERT_EQ(attempts.size(), 3u);
  EXPECT_EQ(attempts[0].result, AttemptResult::Unfinished);
  EXPECT_NEAR(attempts[0].gameSeconds, 20, 0.1);
  EXPECT_EQ(attempts[1].result, AttemptResult::Unfinished) << "tried again, as after a death";
  EXPECT_EQ(attempts[2].level, 1);
  EXPECT_EQ(attempts[2].result, AttemptResult::Won);
  EXPECT_EQ(t.session->report().Totals().unfinished, 2);
}

TEST_F(AutoplaySessionTest, ASceneWithoutTheGameFailsSayingWhat) {
  const SessionSettings settings{false, 1, {0, 0}, 1, Frame};
  engine::Scene scene;
  engine::ScriptedInputSource input;
  AutoplaySession lonely(scene, input, settings);
  EXPECT_FALSE(lonely.AfterFrame(0));
  EXPECT_TRUE(lonely.failed());
  EXPECT_EQ(lonely.failure(), "the scene has no game controller");
}
