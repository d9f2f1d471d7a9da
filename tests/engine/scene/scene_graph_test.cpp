/*
 * Exercises the object tree of a scene: component lifecycle, activation, poses, sibling order,
 * searches and destruction. Recorder components write their callbacks into a journal for tests
 * where order matters, and small helper components or a task destroy and create objects from
 * inside callbacks. Most tests build a tree, change it, run a few frames and compare the journal,
 * the Refs or the object count. The journal is shared between tests, so each test that reads it
 * clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

// Records its lifecycle calls into a journal that outlives the scene.
std::vector<std::string> g_journal;
struct Recorder : Component {
  std::vector<std::string>* journal = nullptr;
  std::string id;
  void Note(const char* what) {
    // Calls made before the journal is attached are dropped. That is why Awake and OnEnable show
    // up only where a construction scope or an inactive object delays them.
    if (journal) journal->push_back(id + ":" + what);
  }
  ~Recorder() override { journal = nullptr; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Compares by distance, so a small error spread over several axes counts as one total.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) { return (a - b).magnitude() < eps; }

}  // namespace

class SceneGraph : public SceneTest {};

TEST_F(SceneGraph, LifecycleOrderAcrossFrames) {
  std::vector<std::string>& j = g_journal;
  j.clear();
  auto& o = scene.CreateObject("A");
  auto& r = o.AddComponent<Recorder>();
  r.journal = &j;  // set after Awake and OnEnable, which ran inside AddComponent
  r.id = "A";
  Frames(2);
  EXPECT_EQ(j, (std::vector<std::string>{"A:Start", "A:Update", "A:Update"}));
  j.clear();
  o.SetActive(false);
  Frames(1);
  o.SetActive(true);
  Frames(1);
  // Start does not come back after re-enabling: it runs once in a component's life. The frame
  // spent inactive leaves no entry.
  EXPECT_EQ(j, (std::vector<std::string>{"A:OnDisable", "A:OnEnable", "A:Update"}));
}

TEST_F(SceneGraph, ConstructionDefersAwakeUntilScopeCloses) {
  std::vector<std::string>& j = g_journal;
  j.clear();
  scene.BeginConstruction();
  auto& parent = scene.CreateObject("P");
  auto& child = scene.CreateObject("C", &parent.transform());
  auto& rp = parent.AddComponent<Recorder>();
  auto& rc = child.AddComponent<Recorder>();
  rp.journal = rc.journal = &j;
  rp.id = "P";
  rc.id = "C";
  EXPECT_TRUE(j.empty());
  scene.EndConstruction();
  // Each object is woken and enabled completely before the next, parent first; it is not one round
  // of Awake followed by one of OnEnable.
  EXPECT_EQ(j, (std::vector<std::string>{"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"}));
}

TEST_F(SceneGraph, InactiveObjectIsNotAwokenUntilActivated) {
  std::vector<std::string>& j = g_journal;
  j.clear();
  scene.BeginConstruction();
  auto& o = scene.CreateObject("A");
  // Deactivated before the component is added and while construction is open, so closing the scope
  // finds nothing to wake.
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>();
  r.journal = &j;
  r.id = "A";
  scene.EndConstruction();
  Frames(1);
  EXPECT_TRUE(j.empty());
  o.SetActive(true);
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update"}));
}

TEST_F(SceneGraph, DeactivatingParentDisablesSubtree) {
  auto& root = scene.CreateObject("root");
  auto& mid = scene.CreateObject("mid", &root.transform());
  auto& leaf = scene.CreateObject("leaf", &mid.transform());
  auto& c = leaf.AddComponent<Component>();
  EXPECT_TRUE(c.isActiveAndEnabled());
  root.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  // The object's own flag is untouched by its ancestor, which is how activating root again
  // restores the whole branch.
  EXPECT_TRUE(leaf.activeSelf());
  EXPECT_FALSE(c.isActiveAndEnabled());
  root.SetActive(true);
  EXPECT_TRUE(c.isActiveAndEnabled());
  // Re-parenting under an inactive object deactivates too.
  auto& off = scene.CreateObject("off");
  off.SetActive(false);
  leaf.transform().SetParent(&off.transform());
  EXPECT_FALSE(c.isActiveAndEnabled());
}

TEST_F(SceneGraph, WorldPoseThroughHierarchy) {
  auto& a = scene.CreateObject("a");
  auto& b = scene.CreateObject("b", &a.transform());
  a.transform().SetLocalPosition({1, 2, 3});
  a.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  a.transform().SetLocalScale({2, 2, 2});
  b.transform().SetLocalPosition({0, 0, 1});
  // +z of a rotated 90 degrees about y points along +x, scaled by 2.
  EXPECT_TRUE(Near(b.transform().position(), {3, 2, 3}));
  EXPECT_TRUE(Near(b.transform().lossyScale(), {2, 2, 2}));
  b.transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(b.transform().position(), {0, 0, 0}));
  // World zero is (-1, -2, -3) from a. Turning that back by 90 degrees gives (3, -2, -1), and
  // halving it for the scale gives a local position of (1.5, -1, -0.5).
  EXPECT_TRUE(Near(a.transform().InverseTransformPoint(b.transform().position()), b.transform().localPosition()));
}

TEST_F(SceneGraph, ReparentKeepsWorldOrLocalPose) {
  auto& p = scene.CreateObject("p");
  p.transform().SetPosition({10, 0, 0});
  p.transform().SetLocalScale({2, 2, 2});
  auto& c = scene.CreateObject("c");
  c.transform().SetPosition({1, 1, 1});
  c.transform().SetParent(&p.transform(), true);
  // Keeping the world pose rewrites the local one: x becomes (1 - 10) / 2 = -4.5, and the local
  // scale becomes 0.5 to cancel the parent's 2.
  EXPECT_TRUE(Near(c.transform().position(), {1, 1, 1}));
  EXPECT_TRUE(Near(c.transform().lossyScale(), {1, 1, 1}));
  c.transform().SetParent(nullptr, true);
  auto& d = scene.CreateObject("d");
  d.transform().SetLocalPosition({1, 0, 0});
  d.transform().SetParent(&p.transform(), false);
  EXPECT_TRUE(Near(d.transform().localPosition(), {1, 0, 0}));
  // With the local pose kept, the world pose moves instead: 10 + 2 * 1 = 12.
  EXPECT_TRUE(Near(d.transform().position(), {12, 0, 0}));
}

TEST_F(SceneGraph, SiblingOrderIsStableAndMovable) {
  auto& p = scene.CreateObject("p");
  for (const char* n : {"a", "b", "c"}) scene.CreateObject(n, &p.transform());
  // Reads the child list anew on each call, so the same expression shows the order after every
  // move.
  auto name = [&](int i) { return p.transform().GetChild(i)->gameObject().name; };
  EXPECT_EQ(name(0) + name(1) + name(2), "abc");
  p.transform().GetChild(2)->SetSiblingIndex(0);
  EXPECT_EQ(name(0) + name(1) + name(2), "cab");
  EXPECT_EQ(p.transform().Find("b")->GetSiblingIndex(), 2);
  p.transform().GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(name(0) + name(1) + name(2), "abc");
}

TEST_F(SceneGraph, LookupsByTypeNameAndTag) {
  auto& root = scene.CreateObject("root");
  auto& hidden = scene.CreateObject("hidden", &root.transform());
  hidden.tag = "Bit";
  auto& rec = hidden.AddComponent<Recorder>();
  hidden.SetActive(false);
  // Searches skip inactive objects unless true is passed to include them.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &rec);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(true), &rec);
  EXPECT_EQ(scene.Find("hidden"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Bit"), nullptr);
  hidden.SetActive(true);
  EXPECT_EQ(scene.Find("hidden"), &hidden);
  EXPECT_EQ(scene.FindObjectsWithTag("Bit").size(), 1u);
  EXPECT_EQ(rec.GetComponent<Recorder>(), &rec);
}

// Searches see only active objects: a tagged object under an inactive parent is left out,
// however active it is itself, and the rest come in depth-first order.
TEST_F(SceneGraph, TagSearchesLeaveOutInactiveSubtrees) {
  auto& a = scene.CreateObject("a");
  auto& pool = scene.CreateObject("pool");
  auto& pooled = scene.CreateObject("pooled", &pool.transform());
  auto& b = scene.CreateObject("b", &a.transform());
  auto& c = scene.CreateObject("c");
  for (SceneObject* o : {&a, &pooled, &b, &c}) o->tag = "Bit";
  pool.SetActive(false);
  ASSERT_TRUE(pooled.activeSelf());

  // b was created after pooled but comes straight after its parent a, as the order follows the
  // tree.
  const std::vector<SceneObject*> expected{&a, &b, &c};
  EXPECT_EQ(scene.FindObjectsWithTag("Bit"), expected);
  // Starts with wrong entries to show that the search replaces the vector's contents and does not
  // append to them.
  std::vector<SceneObject*> reused{&pool, &pooled};
  scene.FindObjectsWithTag("Bit", reused);
  EXPECT_EQ(reused, expected);
  EXPECT_EQ(scene.Find("pooled"), nullptr);

  a.SetActive(false);
  // Deactivating a also hides its child b, which leaves c as the first match.
  EXPECT_EQ(scene.FindWithTag("Bit"), &c);
  pool.SetActive(true);
  scene.FindObjectsWithTag("Bit", reused);
  EXPECT_EQ(reused, (std::vector<SceneObject*>{&pooled, &c}));
}

TEST_F(SceneGraph, DestroyIsDeferredAndHandlesReadAbsent) {
  std::vector<std::string>& j = g_journal;
  j.clear();
  auto& o = scene.CreateObject("doomed");
  auto& child = scene.CreateObject("child", &o.transform());
  auto& r = child.AddComponent<Recorder>();
  r.journal = &j;
  r.id = "C";
  Ref<SceneObject> ho(o);
  Ref<Recorder> hr(r);
  Frames(1);
  // Drops the Start and Update of the first frame, leaving only what destruction causes.
  j.clear();
  scene.Destroy(o);
  // Refs to the object and to a component on its child go absent as soon as Destroy returns,
  // although the memory is still there.
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hr);
  EXPECT_EQ(scene.objectCount(), 2u);  // still allocated until the end of the frame
  Frames(1);
  EXPECT_EQ(scene.objectCount(), 0u);
  EXPECT_EQ(j, (std::vector<std::string>{"C:OnDisable", "C:OnDestroy"}));
}

namespace {
// Destroys every sibling of its object (and itself) from inside Update.
struct SiblingKiller : Component {
  void Update() override {
    Transform* p = transform().parent();
    for (Transform* c : p->children()) scene().Destroy(c->gameObject());
  }
};
struct DestroyOnEnable : Component {
  Ref<SceneObject> victim;
  void OnEnable() override {
    // OnEnable also runs with no victim set, and then does nothing.
    if (victim) scene().Destroy(*victim);
  }
};
}  // namespace

TEST_F(SceneGraph, DestroyInsideCallbacksAndLoopsNeverDangles) {
  auto& p = scene.CreateObject("p");
  for (int i = 0; i < 5; ++i) {
    auto& c = scene.CreateObject("c" + std::to_string(i), &p.transform());
    c.AddComponent<Recorder>();
    // The killer sits in the middle, so it destroys two siblings on either side of it as well as
    // its own object.
    if (i == 2) c.AddComponent<SiblingKiller>();
  }
  Frames(2);
  EXPECT_EQ(p.transform().childCount(), 0);

  auto& victim = scene.CreateObject("victim");
  auto& other = scene.CreateObject("other");
  other.SetActive(false);
  // The object is inactive, so OnEnable waits for SetActive(true); by then the victim has been
  // set.
  other.AddComponent<DestroyOnEnable>().victim = victim;
  other.SetActive(true);
  scene.Destroy(other);
  Frames(1);
  EXPECT_EQ(scene.objectCount(), 1u);  // only p remains
}

TEST_F(SceneGraph, LayerOutsideRangeIsRejected) {
  testing_support::LogCapture log;
  auto& o = scene.CreateObject("o");
  o.SetLayer(9);
  // 32 is the first value past the range; the layer set before it stays.
  o.SetLayer(32);
  EXPECT_EQ(o.layer(), 9);
  EXPECT_TRUE(log.Contains("outside 0-31"));
}

TEST(Quaternion, EulerRoundTripAndAxisOrder) {
  struct Case {
    Vector3 euler;
  } cases[] = {{{10, 20, 30}}, {{0, 90, 0}}, {{45, 0, 0}}, {{0, 0, 270}}, {{300, 200, 100}}};
  for (auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    // Compares rotations, not angles, because different Euler triples can describe the same
    // rotation.
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  // z first, then x, then y.
  Quaternion q = Quaternion::Euler(90, 90, 0);
  // The right factor acts first: the turn about x, then the one about y.
  Quaternion expected = Quaternion::AngleAxis(90, Vector3::up()) * Quaternion::AngleAxis(90, Vector3::right());
  EXPECT_LT(Quaternion::Angle(q, expected), 0.01f);
  // Left-handed: a positive turn about y takes +z toward +x.
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
}

namespace {
// On its way out destroys another object, and leaves a new object behind.
struct DestroysOnTheWayOut : Component {
  Ref<SceneObject> next;
  int* leftBehind = nullptr;
  // Runs inside Destroy, so destroying the first object of a chain linked by next reaches the
  // others before that call returns.
  void OnDisable() override {
    if (next) scene().Destroy(*next);
  }
  void OnDestroy() override {
    // The parent may already be doomed, so this also covers destroying an object twice.
    if (transform().parent()) scene().Destroy(transform().parent()->gameObject());
    scene().CreateObject("left behind");
    ++*leftBehind;
  }
};
// Destroys each child inside a loop over the children; a frame later the parent, if still there, and itself.
FrameTask DestroyChildrenThenSelf(Ref<Transform> parent, Ref<SceneObject> self) {
  for (Transform* child : parent->children()) parent->gameObject().scene().Destroy(child->gameObject());
  co_await NextFrame{};
  if (parent) parent->gameObject().scene().Destroy(parent->gameObject());
  if (self) self->scene().Destroy(*self);
}
}  // namespace

TEST_F(SceneGraph, DestroyFromTasksAndFromDestructionCallbacksNeverDangles) {
  auto& runner = scene.CreateObject("runner");
  auto& p = scene.CreateObject("p");
  int leftBehind = 0;
  std::vector<Ref<SceneObject>> children;
  for (int i = 0; i < 6; ++i) {
    auto& c = scene.CreateObject("c" + std::to_string(i), &p.transform());
    scene.CreateObject("grandchild", &c.transform()).AddComponent<DestroysOnTheWayOut>().leftBehind = &leftBehind;
    children.emplace_back(c);
  }
  // A second loop, because each child needs a Ref to the one after it, and that must exist first.
  // The last child has no next.
  for (int i = 0; i < 6; ++i) {
    auto& d = children[static_cast<size_t>(i)]->AddComponent<DestroysOnTheWayOut>();
    d.leftBehind = &leftBehind;
    if (i + 1 < 6) d.next = children[static_cast<size_t>(i + 1)];
  }
  Ref<SceneObject> parent(p);
  runner.AddComponent<Component>().StartTask(DestroyChildrenThenSelf(Ref<Transform>(p.transform()), runner));
  // StartTask has already run the task up to its wait, so the children read as absent before any
  // frame.
  for (auto& c : children) EXPECT_FALSE(c);
  Frames(3);
  EXPECT_FALSE(parent) << "a child's OnDestroy destroyed its parent";
  // Six children and six grandchildren each leave one object behind.
  EXPECT_EQ(leftBehind, 12);
  EXPECT_EQ(scene.objectCount(), 12u) << "only the objects the callbacks created are left";
  EXPECT_NE(scene.Find("left behind"), nullptr);
}

namespace {
// Adds components to its own object while being disabled, as clean-up code sometimes does.
struct AddsComponentsOnDisable : Component {
  std::vector<Ref<Component>>* added = nullptr;
  void OnDisable() override {
    for (int i = 0; i < 8; ++i) added->emplace_back(&gameObject().AddComponent<Recorder>());
  }
};
}  // namespace

TEST_F(SceneGraph, ComponentsAddedToADoomedObjectReadAbsentAndAreFreedWithIt) {
  std::vector<std::string>& j = g_journal;
  j.clear();
  std::vector<Ref<Component>> added;
  auto& o = scene.CreateObject("doomed");
  o.AddComponent<AddsComponentsOnDisable>().added = &added;
  o.AddComponent<Recorder>();
  scene.Destroy(o);
  // No frame has run yet, so the eight additions show that OnDisable is called within Destroy
  // itself.
  ASSERT_EQ(added.size(), 8u);
  for (auto& c : added) EXPECT_FALSE(c);
  // Still legal to call: the object stays allocated until the end of the frame, though it no
  // longer counts as present.
  auto& late = o.AddComponent<Recorder>();
  late.journal = &j;
  late.id = "late";
  EXPECT_FALSE(Ref<Component>(&late)) << "added after Destroy returned";
  // The Recorders are on the object, but a lookup on a doomed object finds none of them.
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  Frames(1);
  EXPECT_EQ(scene.objectCount(), 0u);
  // Of the Recorders here only late has a journal, so this speaks for that one: no Awake, and
  // therefore no OnDisable or OnDestroy either.
  EXPECT_TRUE(j.empty()) << "a component never woken gets no callbacks";
}
