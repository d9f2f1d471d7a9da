/*
 * Builds a complete black hole in a test scene so that tests can drive it with scripted touches
 * and look at each part. SetUp runs the base fixture, registers input and UI events, then builds
 * level, canvas and hole inside the BuildGame callback, in that order because each step uses
 * pointers set by the one before. The scene holds the objects, and the fixture keeps plain
 * pointers to them for the tests. One frame runs before touches are let through.
 */
#pragma once

#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/gravity_well.hpp"
#include "game/black_hole/ui_raycaster.hpp"
#include "game/level/level.hpp"
#include "game_fixture.hpp"

namespace black_hole_test {

// The hole as the game scene holds it (hub, steering, pull, animation killer, switch sphere,
// fever), a level whose character stands at z = 0, and a portrait canvas with an element tagged
// "UiPrevent" near the bottom and an untagged one near the top. Touches come from a script.
class HoleTest : public testing_support::GameTest {
 protected:
  // Screen pixels, with y growing upward. The canvas centre is (540, 960), so the element offset
  // by -700 has its centre at y = 260 and the one offset by 700 at y = 1660. The centre itself is
  // clear of every image made here; moving an image in BuildCanvas means moving its point too.
  static constexpr engine::Vector2 OnPrevent{540, 260};
  static constexpr engine::Vector2 OnPlain{540, 1660};
  static constexpr engine::Vector2 OffUi{540, 960};

  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    scene.AddSystem<engine::InputSystem>(input);
    events = &scene.AddSystem<engine::EventSystem>(scene);
    BuildGame([this](pluxo::GameController& g) {
      level = &scene.CreateObject("Level").AddComponent<pluxo::Level>();
      // The canvas comes before the hole because the hole's UIRaycaster and the fever's fill
      // images need it. The level gets its hole last, once BuildHole has set the pointer.
      g.Level = level;
      BuildCanvas();
      BuildHole();
      level->BlackHole = hole;
    });
    Frames(1);
    // Comes after the first frame, so anything the components set up in that frame cannot override
    // it.
    hole->PreventTouch(false);
  }
  // Input and screen size are global and outlive the scene, so a test that changes them would
  // otherwise affect the next one. The base is torn down last, the reverse of SetUp.
  void TearDown() override {
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    GameTest::TearDown();
  }

  void BuildCanvas() {
    auto& root = scene.CreateObject("Canvas");
    canvas = &root.AddComponent<engine::Canvas>();
    AddImage("Prevent", {0, -700}).gameObject().tag = "UiPrevent";
    AddImage("Plain", {0, 700});
  }
  // The offset is measured from the centre of the canvas. With a size of 400 by 200, an image at
  // (0, -700) covers x from 340 to 740 and y from 160 to 360 on screen. Needs the canvas pointer
  // to be set.
  engine::Image& AddImage(const char* name, engine::Vector2 offset) {
    auto& o = scene.CreateObject(name, &canvas->transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {400, 200};
    rect.SetAnchoredPosition(offset);
    return o.AddComponent<engine::Image>();
  }
  void BuildHole() {
    holeObject = &scene.CreateObject("BlackHole");
    holeObject->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& body = holeObject->AddComponent<engine::Rigidbody>();
    // A kinematic body is moved by code and not pushed by forces or contacts, so its position in a
    // test comes from steering alone. The trigger sphere likewise reports overlaps without
    // blocking anything.
    body.SetIsKinematic(true);
    body.SetMass(2);
    switchSphere = &holeObject->AddComponent<engine::SphereCollider>();
    switchSphere->SetRadius(pluxo::BlackHole::SwitchRadius);
    switchSphere->SetIsTrigger(true);
    well = &holeObject->AddComponent<pluxo::GravityWell>();
    touch = &holeObject->AddComponent<pluxo::BlackHoleTouchController>();
    // Fixed by hand so that expected positions can be worked out: at sensitivity 1 a drag over the
    // full screen height is one world unit, so 192 of the 1920 pixels move the hole by 0.1.
    touch->Sensitivity = 1;
    touch->MaxX = 0.5f;
    touch->MinZ = -0.3f;
    touch->MaxZ = 2.3f;
    holeObject->AddComponent<pluxo::UIRaycaster>().Raycaster = canvas;
    // The killer has a child object with its own sphere, which keeps its radius apart from that of
    // the switch sphere on the hole.
    auto& killerObject = scene.CreateObject("AnimKiller", &holeObject->transform());
    auto& killerSphere = killerObject.AddComponent<engine::SphereCollider>();
    killerSphere.SetIsTrigger(true);
    killerSphere.SetRadius(0.1f);
    killer = &killerObject.AddComponent<pluxo::BlackHoleAnimationKiller>();
    auto& feverObject = scene.CreateObject("Fever", &holeObject->transform());
    mainParticle = &scene.CreateObject("Main", &feverObject.transform()).AddComponent<engine::ParticleSystem>();
    sparks = &scene.CreateObject("Sparks", &feverObject.transform()).AddComponent<engine::ParticleSystem>();
    // Nothing starts by itself, so a particle system found playing in a test was started by the
    // code under test. For the same reason the sparks and the circle begin inactive.
    mainParticle->playOnAwake = sparks->playOnAwake = false;
    mainParticle->loop = false;
    sparks->gameObject().SetActive(false);
    circle = &scene.CreateObject("Circle", &feverObject.transform()).AddComponent<engine::SpriteRenderer>();
    circle->gameObject().SetActive(false);
    fever = &feverObject.AddComponent<pluxo::Fever>();
    fever->MainParticle = mainParticle;
    fever->FeverCircle = circle;
    fever->FillImg = fills[0] = &AddImage("Fill", {-400, -300});
    fever->FillImg2 = fills[1] = &AddImage("Fill2", {400, -300});
    fever->FeverSeconds = 4;
    fever->FeverStopWarningSeconds = 2;
    fever->FeverDecrementAmount = 0;
    // The hub is added after the parts it refers to, and then the links are made in both
    // directions: the hole knows its fever and the fever its hole.
    hole = &holeObject->AddComponent<pluxo::BlackHole>();
    hole->Attractor = well;
    hole->Fever = fever;
    hole->AnimKiller = killer;
    hole->ColliderSwitchCollider = switchSphere;
    hole->FeverAnimKillerRadius = 0.25f;
    fever->BlackHole = hole;
  }

  // Valid only after SetUp has built the hole; before that the pointer is null.
  engine::Vector3 HolePosition() const { return holeObject->transform().position(); }

  // Tests put their touches in here, and the input system reads them as frames run.
  engine::ScriptedInputSource input;
  engine::EventSystem* events = nullptr;
  engine::Canvas* canvas = nullptr;
  pluxo::Level* level = nullptr;
  engine::SceneObject* holeObject = nullptr;
  pluxo::BlackHole* hole = nullptr;
  pluxo::BlackHoleTouchController* touch = nullptr;
  pluxo::GravityWell* well = nullptr;
  pluxo::BlackHoleAnimationKiller* killer = nullptr;
  engine::SphereCollider* switchSphere = nullptr;
  pluxo::Fever* fever = nullptr;
  engine::ParticleSystem* mainParticle = nullptr;
  engine::ParticleSystem* sparks = nullptr;
  engine::SpriteRenderer* circle = nullptr;
  // The two fill images given to the fever, kept here so that tests can read them directly.
  engine::Image* fills[2] = {nullptr, nullptr};
};

}  // namespace black_hole_test
