/*
 * Drives the character through its stored gameplay type, its fever look and its skin changes, and
 * checks which variant (ball, kid or log) it holds afterwards. The GAMEPLAY_TYPE setting links the
 * parts: it picks the variant at creation, and a ball or player skin replaces the variant and
 * rewrites the setting for the next start. Fever is judged by which shared material the ball
 * wears, so those tests need the ball variant, which is what a character gets when nothing is
 * stored.
 */
#include "game/character/protect_ball.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character_fixture.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/skin_data.hpp"

namespace {

using character_test::CharacterTest;
using engine::Prefs;
using engine::Vector3;
using pluxo::ProtectBall;
using testing_support::LogCapture;

// Records of the kinds the catalogue reads.
pluxo::BallSkinData BallSkin(std::string name, std::shared_ptr<engine::Texture> texture = nullptr) {
  pluxo::BallSkinData skin;
  skin.skinName = std::move(name);
  skin.Type = pluxo::SkinType::Ball;
  skin.texture = std::move(texture);
  return skin;
}

pluxo::PlayerSkinData KidSkin(std::string name, engine::Color32 color) {
  pluxo::PlayerSkinData skin;
  skin.skinName = std::move(name);
  skin.Type = pluxo::SkinType::Player;
  skin.prefab = "Characters/Kid";
  skin.color = color;
  return skin;
}

class ProtectBallTest : public CharacterTest {
 protected:
  // Needs the ball variant: Ball(character) is dereferenced without a check.
  const std::shared_ptr<engine::Material>& Worn(ProtectBall& character) {
    return Ball(character)->MeshRenderer->sharedMaterials.front();
  }
  // Compares pointers, not colours: the ball has to wear the shared fever material itself, and an
  // identical copy would not count.
  bool WearsFever(ProtectBall& character) { return Worn(character) == character_test::SharedLooks().ballFever; }
};

TEST_F(ProtectBallTest, TheStoredGameplayTypeChoosesTheVariant) {
  struct Case {
    int stored;
    const char* variant;  // "ball", "kid", "log" or "none"
    const char* logged;   // a fragment of the one line logged, or ""
  };
  // 3 and -1 lie just outside the valid range of 0 to 2. Each must leave the character without a
  // variant and log one line naming the value.
  const Case cases[] = {
      {0, "ball", ""}, {1, "kid", ""}, {2, "log", ""}, {3, "none", "GAMEPLAY_TYPE 3"}, {-1, "none", "GAMEPLAY_TYPE -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::SetInt("GAMEPLAY_TYPE", c.stored);
    LogCapture log;
    ProtectBall& character = MakeCharacter();
    const std::string variant = Ball(character) ? "ball" : Kid(character) ? "kid" : Log(character) ? "log" : "none";
    EXPECT_EQ(variant, c.variant);
    if (character.gameplay()) {
      // The variant hangs directly under the character, so it moves along when the character's
      // transform does.
      EXPECT_EQ(character.gameplay()->GetGameObject().transform().parent(), &character.transform());
    }
    if (*c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1u);
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
    // The fallback of 99 is no valid type, so a missing setting cannot pass for a stored one. Even
    // an invalid value must be left as it was.
    EXPECT_EQ(Prefs::GetInt("GAMEPLAY_TYPE", 99), c.stored) << "choosing does not rewrite the setting";
    // Requests to a character without a variant do nothing.
    character.PlayWaitingAnim();
    character.PlayBallAnim();
    character.Brake();
    character.ResetBall();
    character.OnFeverStarted();
    character.OnFeverStopped();
    scene.Destroy(character.gameObject());
    Frames(1);
  }
}

TEST_F(ProtectBallTest, TheVariantIsInitialisedAtCreation) {
  ProtectBall& character = MakeCharacter();
  ASSERT_NE(Ball(character), nullptr);
  for (auto* shard : Ball(character)->BrokenBall->transform().children())
    EXPECT_TRUE(shard->gameObject().GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(ProtectBallTest, AVariantTemplateThatYieldsNothingLeavesNoCharacter) {
  // This template can be instantiated but adds no component, so there is an object but no variant
  // to be found on it.
  engine::AssetDatabase::Instance().RegisterTemplate("TestCharacters/Empty", [](engine::SceneObject&) {});
  for (const char* path : {"", "TestCharacters/Missing", "TestCharacters/Empty"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    scene.BeginConstruction();
    auto& character = scene.CreateObject("ProtectBall").AddComponent<ProtectBall>();
    // The path is set before construction ends, so it is already in place when the character looks
    // for its variant.
    character.BallPrefab = path;
    scene.EndConstruction();
    EXPECT_EQ(character.gameplay(), nullptr);
    EXPECT_TRUE(log.Contains("[ProtectBall] BallPrefab"));
    Frames(1);
    // Counted a frame later, so that an object created from the template and then rejected must be
    // gone as well, not just unused.
    EXPECT_EQ(character.transform().childCount(), 0);
  }
}

TEST_F(ProtectBallTest, ResetBallPutsTheCharacterBackIntact) {
  ProtectBall& character = MakeCharacter({0.5f, 0.1f, 2});
  character.PlayBallAnim();
  // Moves the character 12 units ahead of where it was made. ResetBall has to return it to its
  // position at creation, z = 2, and also undo the fever look and the braking.
  character.transform().SetPosition({0.5f, 0.1f, 14});
  character.OnFeverStarted();
  character.Brake();
  ASSERT_TRUE(WearsFever(character));
  character.ResetBall();
  EXPECT_NEAR(Vector3::Distance(character.transform().position(), {0.5f, 0.1f, 2}), 0, 1e-6f);
  EXPECT_FALSE(WearsFever(character));
  EXPECT_TRUE(Ball(character)->Visual->activeSelf());
  EXPECT_FALSE(Ball(character)->BrokenBall->activeSelf());
}

TEST_F(ProtectBallTest, FeverShowsTheFeverLookUntilItStops) {
  ProtectBall& character = MakeCharacter();
  character.OnFeverStarted();
  EXPECT_TRUE(WearsFever(character));
  Frames(60);
  // Sixty frames later the look is unchanged: without a warning or a stop, fever does not run out
  // by itself.
  EXPECT_TRUE(WearsFever(character));
  character.OnFeverStopped();
  EXPECT_FALSE(WearsFever(character));
}

TEST_F(ProtectBallTest, TheWarningAlternatesEveryEighthStartingWithTheDefaultLook) {
  ProtectBall& character = MakeCharacter();
  Frames(1);
  character.OnFeverStarted();
  character.StartFeverWillStopWarnings(2);
  EXPECT_FALSE(WearsFever(character)) << "the warning starts on the default look";
  int framesRun = 0;
  // Takes a time since the warning began, rounds it to whole frames and runs only those still
  // missing. Rounding the total instead of each interval keeps errors from adding up over the
  // samples.
  auto runTo = [&](double seconds) {
    const int target = static_cast<int>(std::lround(seconds / Frame));
    Frames(target - framesRun);
    framesRun = target;
  };
  // A warning of 2 s has eight phases of 0.25 s, each sampled in its middle to stay clear of the
  // switches. Phase 0 is read at 0.125 s and shows the default look, phase 1 at 0.375 s shows
  // fever, and phase 7 at 1.875 s shows fever again.
  for (int eighth = 0; eighth < 8; ++eighth) {
    SCOPED_TRACE(eighth);
    runTo(0.125 + 0.25 * eighth);
    EXPECT_EQ(WearsFever(character), eighth % 2 == 1);
  }
  // One second past the end of the warning. The last phase was a fever one, and the look must stay
  // there until OnFeverStopped.
  runTo(3.0);
  EXPECT_TRUE(WearsFever(character)) << "left on the fever look until fever stops";
  character.OnFeverStopped();
  EXPECT_FALSE(WearsFever(character));
}

TEST_F(ProtectBallTest, FeverStoppingMidWarningEndsTheBlinkingOnTheDefaultLook) {
  ProtectBall& character = MakeCharacter();
  // Fever was not started here, so the fever look seen below comes from the blinking alone.
  character.StartFeverWillStopWarnings(2);
  // 0.9 s falls in phase 3 (0.75 to 1.0 s), an odd one, so the fever look is showing when fever
  // stops.
  Seconds(0.9);
  ASSERT_TRUE(WearsFever(character));
  character.OnFeverStopped();
  EXPECT_FALSE(WearsFever(character));
  // Runs past the time the warning would have ended; a blink still pending would put the fever
  // look back on.
  Seconds(2);
  EXPECT_FALSE(WearsFever(character));
}

TEST_F(ProtectBallTest, ABallSkinSwitchesTheLogToTheBallAndStoresIt) {
  Prefs::SetInt("GAMEPLAY_TYPE", 2);
  ProtectBall& character = MakeCharacter();
  ASSERT_NE(Log(character), nullptr);
  // Taken before the change, because gameplay() points at the new variant afterwards.
  engine::SceneObject& oldLog = character.gameplay()->GetGameObject();
  character.ChangeSkin(BallSkin("Striped"));
  ASSERT_NE(Ball(character), nullptr) << "the new variant is current at once";
  EXPECT_TRUE(oldLog.IsDestroyed());
  EXPECT_EQ(Prefs::GetInt("GAMEPLAY_TYPE", 99), 0);
  Frames(1);
  // The search includes inactive objects, so a log that was merely hidden would still be found.
  EXPECT_EQ(scene.FindObjectsOfType<pluxo::LogGameplayType>(true).size(), 0u);
  // A second character reads the setting afresh, which shows that the stored type is what the next
  // start uses.
  EXPECT_EQ(MakeCharacter().gameplayType(), 0) << "the next start begins with the ball";
}

TEST_F(ProtectBallTest, AHoleSkinLeavesTheCharacterAlone) {
  ProtectBall& character = MakeCharacter();
  pluxo::IGameplayType* before = character.gameplay();
  LogCapture log;
  character.ChangeSkin(pluxo::SkinData{"Swirl", pluxo::SkinType::Hole});
  EXPECT_EQ(character.gameplay(), before);
  // Still the fallback: neither creating the default ball nor applying a hole skin writes the
  // setting.
  EXPECT_EQ(Prefs::GetInt("GAMEPLAY_TYPE", 99), 99);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ProtectBallTest, APlayerSkinSwitchesTheBallToTheKidAndStoresIt) {
  ProtectBall& character = MakeCharacter();
  engine::SceneObject& oldBall = character.gameplay()->GetGameObject();
  character.ChangeSkin(KidSkin("Kid", {200, 40, 60, 255}));
  ASSERT_NE(Kid(character), nullptr) << "the new variant is current at once";
  EXPECT_TRUE(oldBall.IsDestroyed());
  EXPECT_EQ(Prefs::GetInt("GAMEPLAY_TYPE", 99), 1);
  // The switch has to reset the new variant as well as create it, or the kid would not be in its
  // waiting state.
  EXPECT_EQ(Kid(character)->Animator->currentStateName(), "Idle") << "reset to its waiting pose";
  EXPECT_EQ(MakeCharacter().gameplayType(), 1) << "the next start begins with the kid";
}

TEST_F(ProtectBallTest, ABallSkinWhileTheKidIsShownSwitchesToTheBallAndStoresIt) {
  Prefs::SetInt("GAMEPLAY_TYPE", 1);
  ProtectBall& character = MakeCharacter();
  ASSERT_NE(Kid(character), nullptr);
  character.ChangeSkin(BallSkin("Striped"));
  ASSERT_NE(Ball(character), nullptr);
  EXPECT_EQ(Prefs::GetInt("GAMEPLAY_TYPE", 99), 0);
  Frames(1);
  EXPECT_EQ(scene.FindObjectsOfType<pluxo::CocukAdamGameplayType>(true).size(), 0u);
  EXPECT_EQ(MakeCharacter().gameplayType(), 0) << "the next start begins with the ball";
}

TEST_F(ProtectBallTest, TheSkinsLookReachesTheNewVariant) {
  ProtectBall& character = MakeCharacter();
  const auto texture = engine::Texture::FromPixels(1, 1, {10, 20, 30, 255});
  character.ChangeSkin(BallSkin("Striped", texture));
  ASSERT_NE(Ball(character), nullptr);
  EXPECT_EQ(Ball(character)->DefaultMaterial->mainTexture, texture);
  // The texture has to arrive in both places; with only the default material changed, this one
  // would keep the old look.
  EXPECT_EQ(Ball(character)->FeverStoppingMeshRenderer->mainTexture, texture);

  const engine::Color32 cherry{232, 64, 79, 255};
  // The second change starts from the ball just made, so it also covers switching variants twice
  // on one character.
  character.ChangeSkin(KidSkin("Cherry", cherry));
  ASSERT_NE(Kid(character), nullptr);
  // Converted back to 8-bit channels, so the comparison is exact despite the material's own colour
  // type.
  EXPECT_EQ(engine::Color32::FromColor(Kid(character)->DefaultMaterial->color), cherry);
}

// A record whose type says ball or kid but which is not of that kind has nothing to show.
TEST_F(ProtectBallTest, ASkinOfTheWrongRecordKindLeavesNoVariantButStoresTheType) {
  struct Case {
    pluxo::SkinType type;
    int storedType;
  };
  for (const Case& c : {Case{pluxo::SkinType::Ball, 0}, Case{pluxo::SkinType::Player, 1}}) {
    SCOPED_TRACE(c.storedType);
    // Starting from the log means that a 0 or 1 read back later can only have been written by
    // ChangeSkin.
    Prefs::SetInt("GAMEPLAY_TYPE", 2);
    ProtectBall& character = MakeCharacter();
    LogCapture log;
    character.ChangeSkin(pluxo::SkinData{"Bare", c.type});
    // The old log must not stay on as a fallback: the character ends up with no variant, although
    // the new type is stored.
    EXPECT_EQ(character.gameplay(), nullptr);
    EXPECT_EQ(log.Count("\"Bare\" is no"), 1u);
    EXPECT_EQ(Prefs::GetInt("GAMEPLAY_TYPE", 99), c.storedType);
    // With no variant to forward to, these calls must simply return.
    character.PlayWaitingAnim();
    character.ResetBall();
  }
}

}  // namespace
