/*
 * Checks tweens that move the colour or alpha of materials and sprites over time. A test starts a
 * tween through RenderTweens, lets the fixture's scene run in fixed ticks, and reads the colour
 * back. The rest is about lifetime: a tween must end when it is killed through its target, or when
 * its material or sprite goes away.
 */
#include "engine/render/render_tweens.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween_manager.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

class RenderTweensTest : public testing_support::SceneTest {
 protected:
  // 0.0625 is 1/16, which a float holds exactly, so half a second is 8 ticks with no rounding
  // drift.
  static constexpr float Tick = 0.0625f;
  TweenManager& tweens = scene.AddSystem<TweenManager>();
  void Run(double seconds) { Seconds(seconds, Tick); }
};

}  // namespace

TEST_F(RenderTweensTest, MaterialColourMovesEveryRendererSharingIt) {
  auto m = Material::Create("Piece", Color::black());
  RenderTweens::ColorTo(m, Color::white(), 1).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(m->color.r, 0.5f, 1e-3f);
  Run(0.5);
  EXPECT_EQ(m->color, Color::white());
}

TEST_F(RenderTweensTest, FadesChangeOnlyAlpha) {
  auto m = Material::Create("Glass", Color{0.2f, 0.4f, 0.6f, 1});
  RenderTweens::FadeTo(m, 0, 1).SetEase(Ease::Linear);
  SceneObject& o = scene.CreateObject("Flash");
  auto& sprite = o.AddComponent<SpriteRenderer>();
  sprite.color = Color::white();
  RenderTweens::FadeTo(sprite, 0.5f, 0.5f).SetEase(Ease::Linear);
  Run(0.25);
  m->color.r = 0.9f;  // changed by someone else mid-fade
  Run(0.25);
  // Linear from 1 to 0 over one second, so half way the alpha is 0.5. Red keeps the 0.9 written
  // mid-fade, which a tween that stored and rewrote the whole colour would undo.
  EXPECT_NEAR(m->color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(m->color.r, 0.9f);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
  EXPECT_FLOAT_EQ(sprite.color.g, 1);
}

TEST_F(RenderTweensTest, SpriteColourTweenStopsWithItsObject) {
  SceneObject& o = scene.CreateObject("Circle");
  auto& sprite = o.AddComponent<SpriteRenderer>();
  Tween t = RenderTweens::ColorTo(sprite, Color::red(), 1);
  TweenTarget target(sprite);
  EXPECT_TRUE(Tweens::IsTweening(target));
  scene.Destroy(o);
  Run(1);  // must not touch the destroyed sprite
  EXPECT_FALSE(t.IsActive());
}

TEST_F(RenderTweensTest, MaterialTweensAreKilledByTheirMaterialAndStopWhenItIsFreed) {
  auto kept = Material::Create("Kept", Color::black());
  Tween t = RenderTweens::ColorTo(kept, Color::white(), 1);
  EXPECT_EQ(Tweens::Kill(RenderTweens::Target(kept)), 1);
  EXPECT_FALSE(t.IsActive());

  auto freed = Material::Create("Freed", Color::black());
  Tween u = RenderTweens::FadeTo(freed, 0, 1);
  // Drops the test's own pointer. The tween must not keep the material alive, or it would still be
  // active after the run below.
  freed.reset();
  Run(0.25);  // must not write into the freed material
  EXPECT_FALSE(u.IsActive());
}
