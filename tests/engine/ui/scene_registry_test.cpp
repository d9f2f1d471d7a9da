/*
 * Checks that a scene's registry lists a component exactly while it is enabled on an active
 * object, and that root canvases come out in drawing order. A table of lifecycle actions runs
 * against two component types, each on a new scene, and looks at the list before and after a
 * frame. The drawing order tests build small hierarchies and compare the sorted roots, including
 * what happens when canvases move, change order or become nested.
 */
#include "engine/ui/scene_registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/device_console.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_renderer.hpp"

using namespace engine;

namespace {

// A component of type T on "Child" under "Parent", and what happens to it next.
template <class T>
struct Registered {
  // The initialisers below run in declaration order and each uses the ones before it, so the scene
  // has to stay first and the member last.
  Scene scene;
  SceneObject& parent = scene.CreateObject("Parent");
  SceneObject& child = scene.CreateObject("Child", &parent.transform());
  T& member = child.AddComponent<T>();

  // Looks for the address only and never touches the component, so it can still be called once a
  // frame has freed it.
  bool listed() const {
    const std::vector<T*>& members = SceneRegistry<T>::Of(scene);
    return std::find(members.begin(), members.end(), &member) != members.end();
  }
};

// One action on a newly registered component and whether the registry should list it afterwards.
// Actions that don't need an argument leave it unnamed.
struct LifecycleCase {
  const char* name;
  std::function<void(Scene&, SceneObject& parent, SceneObject& child, Component& member)> act;
  bool listed;
};

// Covers both ways of leaving the list, through the component itself and through its object or a
// parent, and the ways back in. A move between parents matters only if it changes whether the
// object is active.
const LifecycleCase LifecycleCases[] = {
    {"Enabled", [](Scene&, SceneObject&, SceneObject&, Component&) {}, true},
    {"Disabled", [](Scene&, SceneObject&, SceneObject&, Component& m) { m.SetEnabled(false); }, false},
    {"DisabledAndEnabledAgain",
     [](Scene&, SceneObject&, SceneObject&, Component& m) {
       m.SetEnabled(false);
       m.SetEnabled(true);
     },
     true},
    {"ObjectDeactivated", [](Scene&, SceneObject&, SceneObject& c, Component&) { c.SetActive(false); }, false},
    {"ParentDeactivated", [](Scene&, SceneObject& p, SceneObject&, Component&) { p.SetActive(false); }, false},
    {"ParentDeactivatedAndActivatedAgain",
     [](Scene&, SceneObject& p, SceneObject&, Component&) {
       p.SetActive(false);
       p.SetActive(true);
     },
     true},
    // Destruction is deferred to the end of the frame; the list lets go at once.
    {"ComponentDestroyed", [](Scene& s, SceneObject&, SceneObject&, Component& m) { s.Destroy(m); }, false},
    {"ObjectDestroyed", [](Scene& s, SceneObject&, SceneObject& c, Component&) { s.Destroy(c); }, false},
    {"ParentDestroyed", [](Scene& s, SceneObject& p, SceneObject&, Component&) { s.Destroy(p); }, false},
    {"MovedToAnotherParent",
     [](Scene& s, SceneObject&, SceneObject& c, Component&) {
       c.transform().SetParent(&s.CreateObject("Other").transform());
     },
     true},
    {"MovedUnderAnInactiveParent",
     [](Scene& s, SceneObject&, SceneObject& c, Component&) {
       SceneObject& inactive = s.CreateObject("Inactive");
       inactive.SetActive(false);
       c.transform().SetParent(&inactive.transform());
     },
     false},
};

// The template parameter is the registered component type; the whole set of tests below runs once
// for Canvas and once for DeviceConsole.
template <class T>
class SceneRegistryLifecycle : public testing::Test {};
using Members = testing::Types<Canvas, DeviceConsole>;
TYPED_TEST_SUITE(SceneRegistryLifecycle, Members);

TYPED_TEST(SceneRegistryLifecycle, ListsAComponentExactlyWhileItIsEnabledAndActive) {
  for (const LifecycleCase& c : LifecycleCases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so no action sees the effects of an earlier one.
    Registered<TypeParam> r;
    c.act(r.scene, r.parent, r.child, r.member);
    // Checked before the frame runs, since the list must change at once and not wait for the
    // deferred destruction.
    EXPECT_EQ(r.listed(), c.listed);
    r.scene.RunFrame(1.0f / 60);  // frees what was destroyed
    EXPECT_EQ(r.listed(), c.listed);
    if (!c.listed) {
      // The scene held a single member of this type, so the list must now be empty. This also
      // catches a null or stale entry that listed() would miss.
      EXPECT_TRUE(SceneRegistry<TypeParam>::Of(r.scene).empty());
    }
  }
}

TYPED_TEST(SceneRegistryLifecycle, TwoScenesKeepTheirOwnMembers) {
  // Held by pointer so that this scene can be destroyed while the second one is still alive.
  auto first = std::make_unique<Registered<TypeParam>>();
  Registered<TypeParam> second;
  EXPECT_EQ(SceneRegistry<TypeParam>::Of(first->scene), std::vector<TypeParam*>{&first->member});
  EXPECT_EQ(SceneRegistry<TypeParam>::Of(second.scene), std::vector<TypeParam*>{&second.member});
  first.reset();  // a scene going away with its members registered
  // Destroying the first scene must leave the second one's list as it was.
  EXPECT_EQ(SceneRegistry<TypeParam>::Of(second.scene), std::vector<TypeParam*>{&second.member});
  Scene fresh;
  EXPECT_TRUE(SceneRegistry<TypeParam>::Of(fresh).empty());
}

TEST(SceneRegistry, ComponentsBuiltInAConstructionScopeJoinWhenItCloses) {
  Scene scene;
  scene.BeginConstruction();
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  // The canvas exists already but is not listed until EndConstruction.
  EXPECT_TRUE(SceneRegistry<Canvas>::Of(scene).empty());
  scene.EndConstruction();
  EXPECT_EQ(SceneRegistry<Canvas>::Of(scene), std::vector<Canvas*>{&canvas});
}

// Root canvases in drawing order.

// An object to create, with a canvas of `sortingOrder` unless it is a plain object.
struct ObjectSpec {
  std::string name;
  std::string parent;  // empty: a root
  bool canvas;
  int sortingOrder;
};
ObjectSpec Root(std::string name, int order = 0) { return {std::move(name), "", true, order}; }
// The parent comes first in the arguments but second in the spec, so the two names are swapped
// here.
ObjectSpec Under(std::string parent, std::string name, int order = 0) {
  return {std::move(name), std::move(parent), true, order};
}
// Has no canvas and so never appears in the drawn names; it only gives its children a place among
// the roots.
ObjectSpec Plain(std::string name) { return {std::move(name), "", false, 0}; }

// The drawn names are the root canvases only, from first drawn to last.
struct DrawingOrderCase {
  const char* name;
  std::vector<ObjectSpec> objects;  // in creation order
  std::vector<std::string> drawn;
};

// Sorting order decides first and hierarchy breaks ties. In OrderBeforeHierarchy, B and D have
// order 0 and come before A and C with order 1, each pair in creation order. A nested canvas is
// left out whatever its own order: Inner has 9 and is still absent.
const DrawingOrderCase DrawingOrderCases[] = {
    {"EqualOrdersInHierarchyOrder", {Root("A"), Root("B"), Root("C")}, {"A", "B", "C"}},
    {"LowerOrderFirst", {Root("A", 5), Root("B", 0), Root("C", -1)}, {"C", "B", "A"}},
    {"OrderBeforeHierarchy", {Root("A", 1), Root("B"), Root("C", 1), Root("D")}, {"B", "D", "A", "C"}},
    {"NestedCanvasDrawsWithItsRoot", {Root("A"), Under("A", "Inner", 9), Root("B", 1)}, {"A", "B"}},
    // Under a plain object: the object's place among the roots decides.
    {"DeeperCanvasByItsRootsPlace", {Plain("Group"), Root("A"), Under("Group", "InGroup")}, {"InGroup", "A"}},
};

TEST(CanvasDrawingOrder, RootCanvasesBySortingOrderThenHierarchy) {
  for (const DrawingOrderCase& c : DrawingOrderCases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    for (const ObjectSpec& spec : c.objects) {
      // The parent is looked up by name in the scene, so a case must list it before its children.
      Transform* parent = spec.parent.empty() ? nullptr : &scene.Find(spec.parent)->transform();
      SceneObject& o = scene.CreateObject(spec.name, parent);
      if (spec.canvas) o.AddComponent<Canvas>().sortingOrder = spec.sortingOrder;
    }
    // Starts longer than any expected result: a leftover null would be dereferenced in the loop
    // below.
    std::vector<Canvas*> roots{nullptr, nullptr, nullptr, nullptr, nullptr};  // emptied first
    Canvas::RootsInDrawingOrder(scene, roots);
    std::vector<std::string> drawn;
    for (Canvas* canvas : roots) drawn.push_back(canvas->gameObject().name);
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST(CanvasDrawingOrder, FollowsSiblingMovesAndSortingOrderChanges) {
  Scene scene;
  Canvas& a = scene.CreateObject("A").AddComponent<Canvas>();
  Canvas& b = scene.CreateObject("B").AddComponent<Canvas>();
  std::vector<Canvas*> roots;
  // Both canvases have order 0, so moving A behind B is enough to swap them.
  a.transform().SetAsLastSibling();
  Canvas::RootsInDrawingOrder(scene, roots);
  EXPECT_EQ(roots, (std::vector<Canvas*>{&b, &a}));
  // The higher sorting order now outweighs B's earlier place among the siblings, so A draws first.
  // The change shows on the next call, with the same vector reused.
  b.sortingOrder = 1;
  Canvas::RootsInDrawingOrder(scene, roots);
  EXPECT_EQ(roots, (std::vector<Canvas*>{&a, &b}));
}

TEST(CanvasDrawingOrder, ReparentedCanvasIsNestedUntilItLeaves) {
  Scene scene;
  SceneObject& outer = scene.CreateObject("Outer");
  Canvas& outerCanvas = outer.AddComponent<Canvas>();
  // Both canvases get an explicit size, so the test does not depend on the platform screen.
  outerCanvas.screenSize = {1080, 1920};
  SceneObject& inner = scene.CreateObject("Inner");
  Canvas& innerCanvas = inner.AddComponent<Canvas>();
  innerCanvas.screenSize = {1080, 1920};
  SceneObject& image = scene.CreateObject("Image", &inner.transform());
  image.AddComponent<RectTransform>().sizeDelta = {100, 100};
  image.AddComponent<Image>();

  auto drawn = [&] {
    std::vector<Canvas*> roots;
    Canvas::RootsInDrawingOrder(scene, roots);
    return roots;
  };
  // A quad has four vertices, so dividing by 4 gives the number of quads in the mesh built for
  // this canvas.
  auto quadsOf = [](const Canvas& canvas) {
    UiMesh mesh;
    std::vector<Graphic*> scratch;
    UiRenderer::BuildMesh(canvas, mesh, scratch);
    return mesh.vertices().size() / 4;
  };
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&outerCanvas, &innerCanvas}));
  // The image belongs to the other root at this point, so the outer canvas has nothing to draw.
  EXPECT_EQ(quadsOf(outerCanvas), 0u);

  // Inner keeps its Canvas component, but with a canvas above it no longer counts as a root.
  inner.transform().SetParent(&outer.transform());
  EXPECT_EQ(drawn(), std::vector<Canvas*>{&outerCanvas});
  EXPECT_EQ(quadsOf(outerCanvas), 1u);  // the nested canvas's image draws with its root

  // Back at the top level, Inner follows Outer among the roots and takes its image along, so the
  // outer mesh is empty again.
  inner.transform().SetParent(nullptr);
  EXPECT_EQ(drawn(), (std::vector<Canvas*>{&outerCanvas, &innerCanvas}));
  EXPECT_EQ(quadsOf(outerCanvas), 0u);
}

}  // namespace
