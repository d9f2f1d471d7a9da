// The wiring of the game scene: who references what, and the sizes that make the hole work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/surface_cutout.hpp"
#include "engine/ui/image.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_destroyer.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/camera_shake.hpp"
#include "game/black_hole/change_ball_layer.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/gravity_well.hpp"
#include "game/black_hole/ui_raycaster.hpp"
#include "game/character/protect_ball.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "game/level/level_creator.hpp"
#include "game/ui/color_controller.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/settings_controller.hpp"
#include "game_scene_fixture.hpp"

namespace content_test {
namespace {

// The switch on the hole moves bits from the first layer to the second and back, so its two fields
// must hold these numbers.
constexpr int ObjectOnSurface = 9, ObjectInHole = 10;
// Sets the least depth the switch sphere needs, in the mouth test below.
constexpr float GroundThickness = 0.05f;
constexpr float SmallestBit = 0.04f;  // the smallest bits the pieces are authored with

// No frame runs after the scene is instantiated, so these tests see positions, radii and active
// flags as they are right after creation.
class GameSceneWiring : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    ASSERT_TRUE(StartGame());
    game = pluxo::GameController::Instance;
    ASSERT_NE(game, nullptr);
    hole = scene.FindObjectOfType<pluxo::BlackHole>();
    ASSERT_NE(hole, nullptr);
  }

  pluxo::GameController* game = nullptr;
  pluxo::BlackHole* hole = nullptr;
};

TEST_F(GameSceneWiring, TheGameControllerReachesEveryServiceItStartsWith) {
  ASSERT_TRUE(game->CameraGo);
  EXPECT_NE(game->CameraGo->GetComponent<engine::Camera>(), nullptr);
  EXPECT_NE(game->CameraGo->GetComponent<pluxo::CameraShake>(), nullptr);
  EXPECT_TRUE(game->LevelCreator && game->ColorController && game->Level && game->Settings && game->LoadingUI &&
              game->PlayerManager);
  ASSERT_TRUE(game->SecondLight);
  EXPECT_NE(game->SecondLight->GetComponent<engine::Light>(), nullptr);
  EXPECT_EQ(game->BonusLevelInterval, 3) << "the stage arithmetic divides by 3";
}

TEST_F(GameSceneWiring, TheHubReachesItsPartsOnTheHole) {
  ASSERT_TRUE(hole->Attractor && hole->Fever && hole->AnimKiller && hole->ColliderSwitchCollider);
  // Comparing addresses proves that it is the same object, not merely one with equal settings.
  EXPECT_EQ(&hole->Attractor->gameObject(), &hole->gameObject()) << "the attraction uses the hole's own body";
  auto* body = hole->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic()) << "the hole follows the finger, not the physics";
  EXPECT_GT(body->mass(), 0);
  EXPECT_NE(hole->GetComponent<pluxo::BlackHoleTouchController>(), nullptr);
  auto* raycaster = hole->GetComponent<pluxo::UIRaycaster>();
  ASSERT_NE(raycaster, nullptr);
  EXPECT_TRUE(raycaster->Raycaster) << "touches are tested against the game's canvas";
  EXPECT_TRUE(hole->AnimKiller->gameObject().transform().IsChildOf(hole->transform()));
  EXPECT_TRUE(hole->Fever->gameObject().transform().IsChildOf(hole->transform()));
  EXPECT_EQ(hole->Fever->BlackHole.get(), hole);
  for (auto* destroyer : scene.FindObjectsOfType<pluxo::BlackHoleDestroyer>())
    EXPECT_EQ(destroyer->BlackHole.get(), hole);
  // The loop above also passes when there is no destroyer, so the count is checked separately.
  EXPECT_EQ(scene.FindObjectsOfType<pluxo::BlackHoleDestroyer>().size(), 1u);
}

TEST_F(GameSceneWiring, FeverDrivesItsGaugesCircleAndEffects) {
  pluxo::Fever& fever = *hole->Fever;
  ASSERT_TRUE(fever.FillImg && fever.FillImg2 && fever.FeverCircle && fever.MainParticle);
  // Two separate images are required; the same one assigned twice would leave a gauge undriven.
  EXPECT_NE(fever.FillImg.get(), fever.FillImg2.get());
  for (engine::Image* fill : {fever.FillImg.get(), fever.FillImg2.get()})
    EXPECT_EQ(fill->type, engine::Image::Type::Filled) << fill->gameObject().name;
  EXPECT_TRUE(fever.MainParticle->transform().IsChildOf(fever.transform())) << "the fever's own effects";
  EXPECT_FALSE(fever.FeverCircle->gameObject().activeSelf()) << "the circle shows only during a fever";
  // Together with the next check this gives 0 < warning < whole fever, so the warning starts after
  // the fever does and ends with it.
  EXPECT_GT(fever.FeverSeconds, fever.FeverStopWarningSeconds);
  EXPECT_GT(fever.FeverStopWarningSeconds, 0);
  EXPECT_GT(fever.FeverDecrementAmount, 0) << "the gauge drains between swallows";
}

TEST_F(GameSceneWiring, TheMouthDropsBitsThroughTheGroundAndSwallowsThemOutOfSight) {
  auto* layerSwitch = hole->ColliderSwitchCollider->gameObject().GetComponent<pluxo::ChangeBallLayer>();
  ASSERT_NE(layerSwitch, nullptr) << "the switch sphere moves bits between the two layers";
  EXPECT_EQ(layerSwitch->LayerOnEnter, ObjectInHole);
  EXPECT_EQ(layerSwitch->LayerOnExit, ObjectOnSurface);
  EXPECT_TRUE(hole->ColliderSwitchCollider->isTrigger());
  EXPECT_FLOAT_EQ(hole->ColliderSwitchCollider->radius(), pluxo::BlackHole::SwitchRadius);
  EXPECT_FLOAT_EQ(hole->transform().localScale().x, pluxo::BlackHole::Scale);
  EXPECT_NEAR(hole->transform().position().y, 0, 1e-4f) << "the mouth lies on the track's surface";

  // Collider radii are stored in local units, so the hole's world scale is needed to compare them
  // with heights on the track.
  const float scale = hole->transform().lossyScale().x;
  const float switchDepth = hole->ColliderSwitchCollider->radius() * scale;
  // The sphere reaches this far below the surface. With a radius of 0.5 and a scale of 0.6 it is
  // 0.3, well over the required 0.1, which is twice the ground's thickness.
  EXPECT_GT(switchDepth, GroundThickness * 2)
      << "a bit dropping through has left the ground before it leaves the switch";

  auto* destroyer = scene.FindObjectOfType<pluxo::BlackHoleDestroyer>();
  auto* volume = destroyer->GetComponent<engine::BoxCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isTrigger());
  // Half the scaled height above the object's position: at y -0.5 with a height of 0.4 and scale
  // 1, the top lies at -0.3.
  const float top = destroyer->transform().position().y + volume->size().y * destroyer->transform().lossyScale().y / 2;
  // These two checks fence the top in from both sides. With a switch depth of 0.3 it must lie
  // between -0.34 and -0.1. Higher, and bits vanish in view; lower, and a bit of 0.04 leaves the
  // switch first and is put back on the surface layer.
  EXPECT_LT(top, -0.1f) << "a bit is below the surface before it is taken";
  EXPECT_GT(top, -switchDepth - SmallestBit) << "even the smallest bit is taken before it drops out of the switch";

  // The mouth drawn in the track is where bits drop: from the switch's edge out by about half a bit.
  auto* mouth = hole->gameObject().GetComponentInChildren<engine::SurfaceCutout>();
  ASSERT_NE(mouth, nullptr);
  auto* ground = Find("Track/Ground/Ground0");
  ASSERT_NE(ground, nullptr);
  const auto& groundMaterial = ground->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  // The cutout lists the materials it cuts into, so the ground must use one of those very
  // materials. Giving the track a new material means adding it to that list too.
  EXPECT_NE(std::find(mouth->surfaceMaterials.begin(), mouth->surfaceMaterials.end(), groundMaterial),
            mouth->surfaceMaterials.end())
      << "the mouth is cut into the track";
  EXPECT_NEAR(mouth->centre().y, 0, 1e-4f);
  // The drawn hole must be wider than the switch, but by less than 0.08. For a switch depth of 0.3
  // that allows radii between 0.3 and 0.38.
  EXPECT_GT(mouth->worldRadius(), switchDepth);
  EXPECT_LT(mouth->worldRadius(), switchDepth + 0.08f);

  auto* killer = hole->AnimKiller->GetComponent<engine::SphereCollider>();
  ASSERT_NE(killer, nullptr);
  EXPECT_TRUE(killer->isTrigger());
  EXPECT_GT(killer->radius(), hole->ColliderSwitchCollider->radius()) << "animated bits are freed before the mouth";
  // Fever has its own pair of radii, so the normal pair being in order says nothing about this
  // one.
  EXPECT_GT(hole->FeverAnimKillerRadius, pluxo::BlackHole::FeverSwitchRadius) << "also in fever";
}

TEST_F(GameSceneWiring, SteeringKeepsTheMouthOnTheTrackAndAheadOfTheCharacter) {
  auto* steering = hole->GetComponent<pluxo::BlackHoleTouchController>();
  ASSERT_NE(steering, nullptr);
  EXPECT_GT(steering->Sensitivity, 1);
  // With the next check this keeps the limit above 0.3 and at most 0.65. Widening the track or
  // moving the walls means revisiting both numbers.
  EXPECT_GT(steering->MaxX, 0.3f) << "the hole reaches most of the track";
  EXPECT_LE(steering->MaxX, 0.65f) << "its centre stays inside the walls";
  EXPECT_GE(steering->MinZ, 0) << "it never goes behind the character";
  EXPECT_FLOAT_EQ(steering->MaxZ, 2.3f) << "the level runner sets the forward limit";
  auto* character = scene.FindObjectOfType<pluxo::ProtectBall>();
  ASSERT_NE(character, nullptr);
  // The forward limits are measured from the character, not from the world origin, so the
  // difference in z is what has to fall between MinZ and MaxZ.
  const float ahead = hole->transform().position().z - character->transform().position().z;
  EXPECT_GE(ahead, steering->MinZ);
  EXPECT_LE(ahead, steering->MaxZ);
  // The sideways limit is symmetric, so one absolute value covers both edges of the track.
  EXPECT_LE(std::abs(hole->transform().position().x), steering->MaxX);
}

TEST_F(GameSceneWiring, TheCharacterIsBuiltOnItsAnchorAtCreation) {
  auto* character = scene.FindObjectOfType<pluxo::ProtectBall>();
  ASSERT_NE(character, nullptr);
  // Fatal, because the next line goes through the variant to its object. Being a child of the
  // anchor is what makes the variant move along with the character.
  ASSERT_NE(character->gameplay(), nullptr) << "the saved variant was instantiated";
  EXPECT_TRUE(character->gameplay()->GetGameObject().transform().IsChildOf(character->transform()));
}

}  // namespace
}  // namespace content_test
