/*
 * Checks that render components can be built from JSON templates. Each test hands a JSON text to
 * Build, which parses it into an ObjectTemplate and has the AssetDatabase instantiate it; the test
 * then reads the fields back from the live components. Good input must arrive under its field
 * name, while bad input must be logged and replaced by a usable value without stopping the object
 * from being built. Materials go through a shared library keyed by name, so they can be common to
 * several instances.
 */
#include "engine/anim/animation.hpp"

#include <nlohmann/json.hpp>
#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/register_render_components.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/surface_cutout.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;

namespace {

class RenderComponentTemplateTest : public testing_support::SceneTest {
 protected:
  // Component types must be registered before a template can name them in its "type" entries, so
  // this comes ahead of every Build.
  void SetUp() override {
    RegisterRenderComponents();
    RegisterRenderComponents();  // a second call changes nothing
  }
  // Malformed JSON makes parse throw, which fails the test. Bad field values are a different
  // matter: they parse well and are dealt with while the components are loaded.
  SceneObject* Build(const char* json) {
    ObjectTemplate t("Test/Render", nlohmann::json::parse(json));
    return AssetDatabase::Instance().Instantiate(t);
  }
};

}  // namespace

TEST_F(RenderComponentTemplateTest, FieldsLoadByName) {
  SceneObject* o = Build(R"({
    "name": "Kid",
    "components": [
      {"type": "Camera", "fieldOfView": 47, "backgroundColor": "#102030", "clearFlags": "Depth"},
      {"type": "Light", "lightType": "Point", "color": [1, 0.5, 0, 1], "intensity": 0.7},
      {"type": "MeshRenderer", "mesh": "Gem",
       "materials": [{"name": "TemplateCrown", "color": [0, 1, 0, 1]}, {"name": "TemplatePavilion", "blend": "Additive"}]},
      {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": [1, 2], "startSize": 0.2, "simulationSpace": "World",
       "bursts": [{"time": 0.5, "count": 12}], "colorOverLifetime": [{"t": 1, "color": [1, 1, 1, 0]}, {"t": 0, "color": [1, 1, 1, 1]}]},
      {"type": "Animator", "controller": "Animations/SampleController", "speed": 2}
    ],
    "children": [{"name": "Body", "children": [{"name": "Arm"}]},
                 {"name": "Sprite", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 0.5], "size": [2, 3]}]}]
  })");
  ASSERT_NE(o, nullptr);
  auto* camera = o->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 47);
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::Depth);
  // In "#102030" the last pair is blue: 0x30 is 48, and 48 / 255 is about 0.188. Reading the pairs
  // in reverse order would give 0x10 and fail.
  EXPECT_NEAR(camera->backgroundColor.b, 0x30 / 255.0f, 1e-4f);
  EXPECT_FLOAT_EQ(o->GetComponent<Light>()->intensity, 0.7f);
  EXPECT_EQ(o->GetComponent<Light>()->type, LightType::Point);
  auto* renderer = o->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Compares pointers, not shapes: a mesh named in a template must be the same shared object that
  // PrimitiveMesh::Get returns, or batches could not be shared between the two.
  EXPECT_EQ(renderer->mesh, PrimitiveMesh::Get(PrimitiveType::Gem));
  ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
  EXPECT_EQ(renderer->sharedMaterials[0]->color, Color::green());
  EXPECT_EQ(renderer->sharedMaterials[1]->blend, BlendMode::Additive);
  auto* particles = o->GetComponent<ParticleSystem>();
  EXPECT_FALSE(particles->isPlaying()) << "playOnAwake read before the component woke";
  // A two-number array is a range, [1, 2] giving min 1 and max 2.
  EXPECT_FLOAT_EQ(particles->startSpeed.max, 2);
  EXPECT_EQ(particles->simulationSpace, SimulationSpace::World);
  ASSERT_EQ(particles->bursts.size(), 1u);
  EXPECT_EQ(particles->bursts[0].count, 12);
  // The template lists the key at t = 1 before the one at t = 0, so the first key has time 0 only
  // if loading sorts them.
  EXPECT_FLOAT_EQ(particles->colorOverLifetime.keys.front().time, 0) << "gradient keys sorted";
  auto* animator = o->GetComponent<Animator>();
  ASSERT_NE(animator->controller(), nullptr) << "controller loaded on wake";
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // The sprite lives on a child object, so this also covers the loading of nested "children" with
  // components of their own.
  auto* sprite = o->transform().Find("Sprite")->gameObject().GetComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->size, (Vector2{2, 3}));
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.5f);
}

TEST_F(RenderComponentTemplateTest, ShadowAndCutoutFieldsLoadByName) {
  SceneObject* o = Build(R"({
    "name": "Hole",
    "components": [
      {"type": "Light", "shadows": false, "shadowStrength": 0.4, "shadowBias": 2, "shadowNormalBias": 0.5,
       "shadowDistance": 9},
      {"type": "MeshRenderer", "mesh": "Sphere", "castShadows": false},
      {"type": "SurfaceCutout", "surfaceMaterials": [{"name": "TemplateTrack", "color": [0.5, 0.5, 0.5, 1]}],
       "radius": 0.3, "rim": 0.02, "depth": 1.5, "fadeDepth": 0.4, "insideColor": [0, 0, 0.1, 1]}
    ]
  })");
  ASSERT_NE(o, nullptr);
  auto* light = o->GetComponent<Light>();
  // The values in this template are chosen to be told apart, so two swapped fields would show.
  EXPECT_FALSE(light->shadows);
  EXPECT_FLOAT_EQ(light->shadowStrength, 0.4f);
  EXPECT_FLOAT_EQ(light->shadowBias, 2);
  EXPECT_FLOAT_EQ(light->shadowNormalBias, 0.5f);
  EXPECT_FLOAT_EQ(light->shadowDistance, 9);
  EXPECT_FALSE(o->GetComponent<MeshRenderer>()->castShadows);
  auto* cutout = o->GetComponent<SurfaceCutout>();
  ASSERT_NE(cutout, nullptr);
  ASSERT_EQ(cutout->surfaceMaterials.size(), 1u);
  // A material defined inline in the template must also be found in the library under its name, as
  // the very same object.
  EXPECT_EQ(cutout->surfaceMaterials[0], MaterialLibrary::Instance().Find("TemplateTrack"));
  EXPECT_FLOAT_EQ(cutout->radius, 0.3f);
  EXPECT_FLOAT_EQ(cutout->rim, 0.02f);
  EXPECT_FLOAT_EQ(cutout->depth, 1.5f);
  EXPECT_FLOAT_EQ(cutout->fadeDepth, 0.4f);
  EXPECT_EQ(cutout->insideColor, Color(0, 0, 0.1f, 1));
  // Loading fills in the component's own fields; this call is made before looking for the cutout
  // on the surface material. The radius of 0.3 must arrive there unchanged.
  cutout->Apply();
  EXPECT_TRUE(cutout->surfaceMaterials[0]->hasCutout());
  EXPECT_FLOAT_EQ(cutout->surfaceMaterials[0]->cutout().radius, 0.3f);
}

TEST_F(RenderComponentTemplateTest, CutoutValuesThatMakeNoSenseAreLoggedAndReplaced) {
  LogCapture log;
  // Three of the four values are bad: radius and depth are negative, and fadeDepth is zero. The
  // first two become 0, for which zero is acceptable, while fadeDepth falls back to a default
  // above or apart from the rejected value.
  SceneObject* o = Build(R"({"components": [
    {"type": "SurfaceCutout", "radius": -0.3, "rim": 0.02, "depth": -1, "fadeDepth": 0}]})");
  ASSERT_NE(o, nullptr);
  auto* cutout = o->GetComponent<SurfaceCutout>();
  EXPECT_FLOAT_EQ(cutout->radius, 0);
  EXPECT_FLOAT_EQ(cutout->rim, 0.02f) << "a good value is kept";
  EXPECT_FLOAT_EQ(cutout->depth, 0);
  EXPECT_FLOAT_EQ(cutout->fadeDepth, SurfaceCutout::DefaultFadeDepth);
  EXPECT_FLOAT_EQ(cutout->worldRadius(), 0);
  // One message covers all three bad values of the component, rather than one message each.
  EXPECT_EQ(log.Count("[SurfaceCutout]"), 1u);
  EXPECT_TRUE(log.Contains("radius -0.3"));
}

TEST_F(RenderComponentTemplateTest, InstancesShareTheirNamedMaterial) {
  const char* json =
      R"({"components": [{"type": "MeshRenderer", "mesh": "Cube", "materials": [{"name": "SharedBit", "color": [1, 0, 0, 1]}]}]})";
  // The same text is parsed and instantiated twice, so the two objects have nothing in common but
  // the material name "SharedBit".
  auto a = Build(json)->GetComponent<MeshRenderer>()->sharedMaterial();
  auto b = Build(json)->GetComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(a, b);
  // Writing through one instance shows in the other. Code that wants to tint a single object must
  // therefore not write to a named shared material.
  a->color = Color::blue();
  EXPECT_EQ(b->color, Color::blue());
}

TEST_F(RenderComponentTemplateTest, BadValuesAreLoggedAndLeaveDefaults) {
  // Capturing has to start before Build, since the messages are produced during loading.
  LogCapture log;
  SceneObject* o = Build(R"({"components": [
      {"type": "MeshRenderer", "mesh": "Teapot", "materials": ["NoSuchMaterial"]},
      {"type": "ParticleSystem", "startSize": [2, 1], "bursts": [{"time": 0, "count": -4}], "simulationSpace": 3},
      {"type": "SpriteRenderer", "texture": "../../etc/passwd"}]})");
  ASSERT_NE(o, nullptr);
  auto* renderer = o->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->mesh, nullptr);
  // An unknown material name adds no entry at all, not even a null one.
  EXPECT_TRUE(renderer->sharedMaterials.empty());
  auto* particles = o->GetComponent<ParticleSystem>();
  // [2, 1] is refused as a whole: the ends are not swapped, and the size keeps its default of 0.1.
  EXPECT_FLOAT_EQ(particles->startSize.min, 0.1f);
  EXPECT_TRUE(particles->bursts.empty());
  EXPECT_EQ(o->GetComponent<SpriteRenderer>()->texture, nullptr);
  EXPECT_TRUE(log.Contains("no mesh \"Teapot\""));
  EXPECT_TRUE(log.Contains("no material \"NoSuchMaterial\""));
  EXPECT_TRUE(log.Contains("max below min"));
  EXPECT_TRUE(log.Contains("Refused texture path"));
  // simulationSpace was given the number 3 where a name is expected. The bracketed prefix is the
  // JSON library's own exception text, so a library that words it differently would break this
  // check.
  EXPECT_TRUE(
      log.Contains("ParticleSystem.simulationSpace: [json.exception.other_error.501] expected one of Local, World"));
}
