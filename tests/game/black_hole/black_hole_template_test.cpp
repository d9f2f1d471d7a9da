/*
 * Builds a whole black hole from one JSON template and checks that the values and references
 * arrive in the right fields. Load creates the object tree, and Get then fetches a component by
 * its type and its path below the root. Numbers are compared with the literals in the JSON,
 * references by address with the component that Get finds. A renamed field or a moved child
 * therefore has to be changed in the JSON and in the matching check together.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_destroyer.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/change_ball_layer.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/gravity_well.hpp"
#include "game/black_hole/new_attractor.hpp"
#include "game/black_hole/ui_raycaster.hpp"
#include "template_fixture.hpp"

namespace {

using namespace pluxo;

class BlackHoleTemplateTest : public testing_support::TemplateTest {};

TEST_F(BlackHoleTemplateTest, TheHoleLoadsEveryFieldByItsNameFromATemplate) {
  // Reference paths start at the template's root, not at the object that holds the reference: the
  // Fever component names its own child "Fever/Circle", and reaches its gauge images through
  // "Canvas/Fill". Renaming or moving a child breaks such paths even when the component using them
  // stays where it is.
  auto& root = Load(R"({
    "name": "BlackHole", "scale": [1.5, 1.5, 1.5],
    "components": [
      {"type": "Rigidbody", "mass": 2, "isKinematic": true},
      {"type": "SphereCollider", "radius": 0.08},
      {"type": "GravityWell", "MaxRange": 0.31, "MinRange": 0.11, "MaxForceRange": 0.23, "DownForce": -0.6,
       "FeverMaxRange": 0.46, "FeverMinRange": 0.21, "FeverMaxForceRange": 0.32, "FeverDownForce": -0.7},
      {"type": "BlackHoleTouchController", "Sensitivity": 1.2, "MaxX": 0.55, "MinZ": -0.3, "MaxZ": 2.0,
       "EditorInputActive": false},
      {"type": "UIRaycaster", "Raycaster": {"ref": "Canvas"}},
      {"type": "BlackHole", "Attractor": {"ref": ""}, "Fever": {"ref": "Fever"}, "AnimKiller": {"ref": "AnimKiller"},
       "ColliderSwitchCollider": {"ref": ""}, "FeverAnimKillerRadius": 0.2}
    ],
    "children": [
      {"name": "Canvas", "components": [{"type": "Canvas"}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                    {"name": "Fill2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "AnimKiller", "components": [{"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
                                            {"type": "BlackHoleAnimationKiller", "KilledRoot": {"ref": "Killed"}}]},
      {"name": "Swallow", "components": [{"type": "BoxCollider", "isTrigger": true},
                                         {"type": "BlackHoleDestroyer", "BlackHole": {"ref": ""}}]},
      {"name": "Switch", "components": [{"type": "BoxCollider", "isTrigger": true},
                                        {"type": "ChangeBallLayer", "LayerOnEnter": 10, "LayerOnExit": 9}]},
      {"name": "Fever",
       "components": [{"type": "Fever", "BlackHole": {"ref": ""}, "FillImg": {"ref": "Canvas/Fill"},
                       "FillImg2": {"ref": "Canvas/Fill2"}, "FeverCircle": {"ref": "Fever/Circle"},
                       "MainParticle": {"ref": "Fever/Main"}, "FeverSeconds": 6, "FeverStopWarningSeconds": 2.5,
                       "FeverDecrementAmount": 7}],
       "children": [{"name": "Main", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
                    {"name": "Circle", "components": [{"type": "SpriteRenderer"}]}]},
      {"name": "Second", "components": [{"type": "NewAttractor", "OuterRange": 0.4, "OuterRangeForce": 3,
        "DownForce": -2, "DownForceRange": 0.1, "DownForceOffsetY": -0.05, "FeverOuterRange": 0.5,
        "FeverOuterRangeForce": 4, "FeverDownForceRange": 0.2, "FeverDownForce": -3, "FeverDownForceOffsetY": -0.1}]},
      {"name": "Killed"}
    ]
  })");
  // GoogleTest evaluates the streamed message only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(complaints.empty()) << complaints.front();

  // The eight numbers all differ, so a value loaded into a neighbouring field shows up. They also
  // need to differ from what the well falls back to, such as 0.3 for MaxRange, or a field that was
  // never loaded could still pass.
  auto& well = Get<GravityWell>(root);
  EXPECT_FLOAT_EQ(well.MaxRange, 0.31f);
  EXPECT_FLOAT_EQ(well.MinRange, 0.11f);
  EXPECT_FLOAT_EQ(well.MaxForceRange, 0.23f);
  EXPECT_FLOAT_EQ(well.DownForce, -0.6f);
  EXPECT_FLOAT_EQ(well.FeverMaxRange, 0.46f);
  EXPECT_FLOAT_EQ(well.FeverMinRange, 0.21f);
  EXPECT_FLOAT_EQ(well.FeverMaxForceRange, 0.32f);
  EXPECT_FLOAT_EQ(well.FeverDownForce, -0.7f);

  auto& touch = Get<BlackHoleTouchController>(root);
  EXPECT_FLOAT_EQ(touch.Sensitivity, 1.2f);
  EXPECT_FLOAT_EQ(touch.MaxX, 0.55f);
  EXPECT_FLOAT_EQ(touch.MinZ, -0.3f);
  EXPECT_FLOAT_EQ(touch.MaxZ, 2.0f);
  EXPECT_FALSE(touch.EditorInputActive);
  EXPECT_EQ(Get<UIRaycaster>(root).Raycaster.get(), &Get<engine::Canvas>(root, "Canvas"));

  auto& hole = Get<BlackHole>(root);
  EXPECT_EQ(hole.Attractor.get(), &well);
  EXPECT_EQ(hole.Fever.get(), &Get<Fever>(root, "Fever"));
  // The AnimKiller object carries a collider as well as the killer, so the path alone does not
  // decide the result; the reference has to pick the component that fits the field's type.
  EXPECT_EQ(hole.AnimKiller.get(), &Get<BlackHoleAnimationKiller>(root, "AnimKiller"));
  EXPECT_EQ(hole.ColliderSwitchCollider.get(), &Get<engine::SphereCollider>(root));
  EXPECT_FLOAT_EQ(hole.FeverAnimKillerRadius, 0.2f);
  // The template has no entry for the touch controller under BlackHole, so the hole must find the
  // one on its own object without a reference.
  EXPECT_EQ(hole.GetTouch(), &touch);

  // "Killed" is the last child, after the killer that refers to it, so references can only be
  // resolved once the whole tree exists. It has no components either, which is why its transform
  // is what gets compared.
  EXPECT_EQ(Get<BlackHoleAnimationKiller>(root, "AnimKiller").KilledRoot.get(), root.transform().Find("Killed"));
  // This is the radius of the collider on the killer's own object, 0.1, and not the 0.2 that the
  // hole holds for fever.
  EXPECT_FLOAT_EQ(Get<BlackHoleAnimationKiller>(root, "AnimKiller").defaultColliderRadius(), 0.1f);
  EXPECT_EQ(Get<BlackHoleDestroyer>(root, "Swallow").BlackHole.get(), &hole);
  EXPECT_EQ(Get<ChangeBallLayer>(root, "Switch").LayerOnEnter, 10);
  EXPECT_EQ(Get<ChangeBallLayer>(root, "Switch").LayerOnExit, 9);

  auto& fever = Get<Fever>(root, "Fever");
  EXPECT_EQ(fever.BlackHole.get(), &hole);
  // Both gauge images have the same type and the same parent, so only the address tells whether
  // the two references were swapped.
  EXPECT_EQ(fever.FillImg.get(), &Get<engine::Image>(root, "Canvas/Fill"));
  EXPECT_EQ(fever.FillImg2.get(), &Get<engine::Image>(root, "Canvas/Fill2"));
  EXPECT_EQ(fever.FeverCircle.get(), &Get<engine::SpriteRenderer>(root, "Fever/Circle"));
  EXPECT_EQ(fever.MainParticle.get(), &Get<engine::ParticleSystem>(root, "Fever/Main"));
  EXPECT_FLOAT_EQ(fever.FeverSeconds, 6);
  EXPECT_FLOAT_EQ(fever.FeverStopWarningSeconds, 2.5f);
  EXPECT_FLOAT_EQ(fever.FeverDecrementAmount, 7);

  auto& second = Get<NewAttractor>(root, "Second");
  // Both arrays must list the fields in the same order and have the same length, since the loop is
  // bounded by this one and reads the other at the same index. A failure prints that index: 4, for
  // example, means DownForceOffsetY with -0.05.
  const float values[] = {second.OuterRange,           second.OuterRangeForce,     second.DownForce,
                          second.DownForceRange,       second.DownForceOffsetY,    second.FeverOuterRange,
                          second.FeverOuterRangeForce, second.FeverDownForceRange, second.FeverDownForce,
                          second.FeverDownForceOffsetY};
  const float expected[] = {0.4f, 3, -2, 0.1f, -0.05f, 0.5f, 4, 0.2f, -3, -0.1f};
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
}

}  // namespace
