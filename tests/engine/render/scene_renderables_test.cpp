/*
 * Checks that SceneRenderables keeps, for each scene, lists of its enabled render components. The
 * first two tests run the same steps over every entry of a table of component kinds, comparing
 * list contents without regard to order. The others pin down what depends on order or on the
 * current scene: the sequence of lights and cameras, and which camera counts as main. Scenes are
 * created and destroyed in overlapping lifetimes, so entries leaking from one to another would
 * show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/surface_cutout.hpp"
#include "engine/scene/scene.hpp"

using namespace engine;

namespace {

// One kind of registered component: how to add it, and how to count a scene's members of that kind
// and tell whether a given component is among them.
struct Kind {
  // Used in the trace text, so a failure inside the shared loops tells which component type it
  // belongs to.
  std::string name;
  std::function<Component&(SceneObject&)> add;
  std::function<std::vector<Component*>(const Scene&)> members;
};

// The iterator pair selects the vector's range constructor, which converts each T* to Component*.
// The lists can then be compared with the Component addresses that Kind::add returns.
template <class T>
std::vector<Component*> AsComponents(const std::vector<T*>& list) {
  return {list.begin(), list.end()};
}

// The lambdas spell out "-> Component&" because a deduced return type would drop the reference and
// return a copy, whereas the tests need the address of the component inside the scene.
std::vector<Kind> Kinds() {
  return {
      {"Camera", [](SceneObject& o) -> Component& { return o.AddComponent<Camera>(); },
       [](const Scene& s) { return AsComponents(SceneRenderables::Of(s).cameras()); }},
      {"Light", [](SceneObject& o) -> Component& { return o.AddComponent<Light>(); },
       [](const Scene& s) { return AsComponents(SceneRenderables::Of(s).lights()); }},
      {"MeshRenderer", [](SceneObject& o) -> Component& { return o.AddComponent<MeshRenderer>(); },
       [](const Scene& s) { return AsComponents(SceneRenderables::Of(s).meshRenderers()); }},
      {"SpriteRenderer", [](SceneObject& o) -> Component& { return o.AddComponent<SpriteRenderer>(); },
       [](const Scene& s) { return AsComponents(SceneRenderables::Of(s).spriteRenderers()); }},
      {"ParticleSystem", [](SceneObject& o) -> Component& { return o.AddComponent<ParticleSystem>(); },
       [](const Scene& s) { return AsComponents(SceneRenderables::Of(s).particleSystems()); }},
      {"SurfaceCutout", [](SceneObject& o) -> Component& { return o.AddComponent<SurfaceCutout>(); },
       [](const Scene& s) { return AsComponents(SceneRenderables::Of(s).surfaceCutouts()); }},
  };
}

// Sorts by address so that two lists compare equal whatever their order. Duplicates are kept, so a
// component listed twice still fails the comparison.
std::vector<Component*> Sorted(std::vector<Component*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(SceneRenderables, TwoScenesAliveAtOnceSeeOnlyTheirOwnComponents) {
  for (const Kind& kind : Kinds()) {
    for (bool firstDiesFirst : {true, false}) {
      SCOPED_TRACE(kind.name + (firstDiesFirst ? ", first scene destroyed first" : ", second destroyed first"));
      auto first = std::make_unique<Scene>();
      auto second = std::make_unique<Scene>();
      Component& a1 = kind.add(first->CreateObject("A1"));
      Component& b1 = kind.add(second->CreateObject("B1"));
      // Added after B1 on purpose: the calls alternate between the scenes, so a list that simply
      // followed the latest scene would be caught.
      Component& a2 = kind.add(first->CreateObject("A2"));
      EXPECT_EQ(Sorted(kind.members(*first)), Sorted({&a1, &a2}));
      EXPECT_EQ(kind.members(*second), std::vector<Component*>{&b1});

      std::unique_ptr<Scene>& dying = firstDiesFirst ? first : second;
      std::unique_ptr<Scene>& living = firstDiesFirst ? second : first;
      std::vector<Component*> survivors = kind.members(*living);
      // Kept just to compare addresses further down; it is not dereferenced once the scene is
      // gone.
      const Scene* dead = dying.get();
      dying.reset();
      EXPECT_EQ(Sorted(kind.members(*living)), Sorted(survivors)) << "the other scene keeps its own";
      // A new scene (possibly at the dead one's address) starts empty.
      Scene fresh;
      EXPECT_TRUE(kind.members(fresh).empty()) << (&fresh == dead ? "at the same address" : "");
    }
  }
}

// Enabling and disabling in any order keeps each scene's list equal to what is enabled.
TEST(SceneRenderables, ListsFollowEnablingAndDisablingInAnyOrder) {
  struct Step {
    int index;
    bool enable;
  };
  // All four components start enabled. The first two sequences end with 0 and 3 on, the last with
  // none. Between them they remove from the front, middle and end of the list, and switch items
  // back on.
  const std::vector<std::vector<Step>> sequences = {
      {{0, false}, {2, false}, {1, false}, {0, true}},
      {{3, false}, {0, false}, {3, true}, {1, false}, {2, false}, {0, true}},
      {{1, false}, {1, true}, {1, false}, {3, false}, {2, false}, {0, false}},
  };
  for (const Kind& kind : Kinds()) {
    for (size_t s = 0; s < sequences.size(); ++s) {
      SCOPED_TRACE(kind.name + ", sequence " + std::to_string(s));
      Scene scene;
      std::vector<Component*> components;
      for (int i = 0; i < 4; ++i) components.push_back(&kind.add(scene.CreateObject("O" + std::to_string(i))));
      std::vector<bool> on(4, true);
      for (Step step : sequences[s]) {
        size_t i = static_cast<size_t>(step.index);
        // Alternate the two ways of switching off: the component, and its object.
        if (i % 2)
          components[i]->SetEnabled(step.enable);
        else
          components[i]->gameObject().SetActive(step.enable);
        on[i] = step.enable;
        std::vector<Component*> expected;
        for (size_t k = 0; k < on.size(); ++k)
          if (on[k]) expected.push_back(components[k]);
        // Checked after every step, not just at the end, so a wrong state in the middle cannot be
        // hidden by a later step.
        EXPECT_EQ(Sorted(kind.members(scene)), Sorted(expected));
      }
    }
  }
}

TEST(SceneRenderables, CamerasAndLightsKeepTheOrderTheyWereEnabledIn) {
  Scene scene;
  Light& a = scene.CreateObject("A").AddComponent<Light>();
  Light& b = scene.CreateObject("B").AddComponent<Light>();
  Light& c = scene.CreateObject("C").AddComponent<Light>();
  a.SetEnabled(false);
  a.SetEnabled(true);
  // Compared without sorting, as order is the point here. Switching a off and on moves it behind b
  // and c instead of back to its old place.
  EXPECT_EQ(Light::EnabledLights(scene), (std::vector<Light*>{&b, &c, &a}));
  Camera& first = scene.CreateObject("First").AddComponent<Camera>();
  Camera& second = scene.CreateObject("Second").AddComponent<Camera>();
  // The cameras go through the same steps by way of the object's active flag, where the light used
  // the component's own switch.
  first.gameObject().SetActive(false);
  first.gameObject().SetActive(true);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&second, &first}));
}

TEST(SceneRenderables, MainCameraIsTheCurrentScenesOwn) {
  Scene older;
  SceneObject& olderCamera = older.CreateObject("Camera");
  olderCamera.tag = "MainCamera";
  olderCamera.AddComponent<Camera>();
  {
    Scene newer;  // now the current scene
    // The older camera carries the "MainCamera" tag and is enabled, yet it must not be picked for
    // a scene that has no camera yet.
    EXPECT_EQ(Camera::main(), nullptr) << "the older scene's camera is not this scene's";
    Camera& own = newer.CreateObject("Own").AddComponent<Camera>();
    // This camera has no tag set here, so an untagged camera serves as main when it is the scene's
    // sole one.
    EXPECT_EQ(Camera::main(), &own);
    EXPECT_EQ(Camera::MainOf(older), olderCamera.GetComponent<Camera>());
  }
  // Leaving the block destroyed the newer scene, which must make the older one current again.
  EXPECT_EQ(Camera::main(), olderCamera.GetComponent<Camera>());
}
