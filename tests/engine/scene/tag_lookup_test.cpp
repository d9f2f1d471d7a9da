/*
 * Checks the scene's tag lookup against a plain depth-first walk, which defines the right answer
 * and its order. One test applies a single change from a table to a small fixed tree and compares
 * names, objects and the first match, at once and again a frame later. The other reshapes a
 * growing scene at random and compares with the walk after every step.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

// What a walk over the whole scene finds: the active objects tagged `tag`, depth-first.
void WalkForTag(const ChildList& level, const std::string& tag, std::vector<SceneObject*>& out) {
  for (Transform* t : level) {
    SceneObject& o = t->gameObject();
    // An inactive object ends the descent, since nothing below it can be active in the hierarchy.
    // A match is added before its children are visited, so parents come ahead of their
    // descendants.
    if (!o.activeInHierarchy()) continue;
    if (o.CompareTag(tag)) out.push_back(&o);
    WalkForTag(t->children(), tag, out);
  }
}

std::vector<SceneObject*> Walked(const Scene& scene, const std::string& tag) {
  std::vector<SceneObject*> out;
  WalkForTag(scene.roots(), tag, out);
  return out;
}

// Joins the names with single spaces. An empty list gives an empty string.
std::string Names(const std::vector<SceneObject*>& objects) {
  std::string s;
  for (const SceneObject* o : objects) s += (s.empty() ? "" : " ") + o->name;
  return s;
}

// The scene every case starts from, "Bit" objects in capitals:
//   A { b, C { D, e } }   F   pool (inactive) { G }   H
struct Tree {
  SceneObject *A, *b, *C, *D, *e, *F, *pool, *G, *H;
  explicit Tree(Scene& scene) {
    auto make = [&](const char* name, SceneObject* parent) {
      SceneObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
      // The case of the first letter decides the tag, so the names in an expected result show
      // which objects began with it. isupper is undefined for negative values, hence the cast.
      if (std::isupper(static_cast<unsigned char>(name[0]))) o.tag = "Bit";
      return &o;
    };
    A = make("A", nullptr);
    b = make("b", A);
    C = make("C", A);
    D = make("D", C);
    e = make("e", C);
    F = make("F", nullptr);
    pool = make("pool", nullptr);
    G = make("G", pool);
    H = make("H", nullptr);
    // G has its tag but starts out hidden by its parent, so the first lookup leaves it out. Cases
    // that activate the pool or take G out of it make it appear.
    pool->SetActive(false);
  }
};

struct TagCase {
  const char* what;
  std::function<void(Scene&, Tree&)> change;
  const char* found;  // after the change; FindWithTag answers the first
};

// GoogleTest finds this by argument type and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const TagCase& c, std::ostream* out) { *out << c.what; }

class TagLookup : public SceneTest, public testing::WithParamInterface<TagCase> {};

}  // namespace

TEST_P(TagLookup, FindsTheActiveTaggedObjectsInWalkOrder) {
  Tree tree(scene);
  // Asking before the change matters as well: an answer remembered from here would be out of date
  // afterwards, and the checks below would show it.
  ASSERT_EQ(Names(scene.FindObjectsWithTag("Bit")), "A C D F H");
  GetParam().change(scene, tree);
  const std::vector<SceneObject*> found = scene.FindObjectsWithTag("Bit");
  EXPECT_EQ(Names(found), GetParam().found);
  // Compares the objects themselves and not just their names, so the table's expected text and the
  // walk have to agree.
  EXPECT_EQ(found, Walked(scene, "Bit"));
  EXPECT_EQ(scene.FindWithTag("Bit"), found.empty() ? nullptr : found.front());
  // What was found stays found once the frame's destruction is done.
  Frames(1);
  EXPECT_EQ(Names(scene.FindObjectsWithTag("Bit")), GetParam().found);
}

namespace {

// Each entry changes a tree of its own, and its text lists the result in walk order. An object
// moved to another parent or made a root goes behind its new siblings: D as a root comes after H,
// giving "A C F H D".
const TagCase Cases[] = {
    TagCase{"nothing", [](Scene&, Tree&) {}, "A C D F H"},
    TagCase{"re-tagged away", [](Scene&, Tree& t) { t.C->tag = "Other"; }, "A D F H"},
    TagCase{"re-tagged to", [](Scene&, Tree& t) { t.e->tag = "Bit"; }, "A C D e F H"},
    TagCase{"given another object's tag", [](Scene&, Tree& t) { t.e->tag = t.A->tag; }, "A C D e F H"},
    TagCase{"re-tagged away and back",
            [](Scene&, Tree& t) {
              // Ends with the tag it began with, so A must be found once, in its old place, and
              // neither lost nor listed twice.
              t.A->tag = "Other";
              t.A->tag = "Bit";
            },
            "A C D F H"},
    TagCase{"destroyed", [](Scene& s, Tree& t) { s.Destroy(*t.D); }, "A C F H"},
    TagCase{"destroyed with its children", [](Scene& s, Tree& t) { s.Destroy(*t.A); }, "F H"},
    TagCase{"deactivated", [](Scene&, Tree& t) { t.F->SetActive(false); }, "A C D H"},
    TagCase{"under a deactivated parent", [](Scene&, Tree& t) { t.C->SetActive(false); }, "A F H"},
    TagCase{"re-tagged while inactive, then activated",
            [](Scene&, Tree& t) {
              // F loses the tag and b gains it, both while inactive. Only b is activated again,
              // and it must appear between A and C, where the walk meets it.
              t.F->SetActive(false);
              t.F->tag = "Untagged";
              t.b->SetActive(false);
              t.b->tag = "Bit";
              t.b->SetActive(true);
            },
            "A b C D H"},
    TagCase{"put in the pool", [](Scene&, Tree& t) { t.D->transform().SetParent(&t.pool->transform()); }, "A C F H"},
    TagCase{"taken out of the pool", [](Scene&, Tree& t) { t.G->transform().SetParent(&t.A->transform()); },
            "A C D G F H"},
    TagCase{"pool activated", [](Scene&, Tree& t) { t.pool->SetActive(true); }, "A C D F G H"},
    TagCase{"moved to the front", [](Scene&, Tree& t) { t.H->transform().SetAsFirstSibling(); }, "H A C D F"},
    TagCase{"children reordered",
            [](Scene&, Tree& t) {
              // The new tag alone would give "A C D e F H". Moving e ahead of its sibling D turns
              // that into "A C e D F H".
              t.e->tag = "Bit";
              t.e->transform().SetAsFirstSibling();
            },
            "A C e D F H"},
    TagCase{"made a root", [](Scene&, Tree& t) { t.D->transform().SetParent(nullptr); }, "A C F H D"},
    TagCase{"created", [](Scene& s, Tree& t) { s.CreateObject("I", &t.b->transform()).tag = "Bit"; }, "A I C D F H"}};

// GoogleTest wants test names without spaces or punctuation, and no two alike. "re-tagged away"
// becomes "retaggedaway", so two labels must differ in more than their punctuation.
std::string CaseName(const testing::TestParamInfo<TagCase>& param) {
  std::string name;
  for (const char* c = param.param.what; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Changes, TagLookup, testing::ValuesIn(Cases), CaseName);

// Random reshaping of a scene, checked after every step against a walk over the whole scene.
TEST(TagLookupAtRandom, AgreesWithAWalkOverTheWholeScene) {
  testing_support::LogCapture log;  // parenting under a descendant is refused with a warning
  for (unsigned seed = 1; seed <= 5; ++seed) {
    Scene scene;
    // The standard fixes the output of mt19937 for a given seed, and taking the remainder avoids
    // the library's distributions, whose results may differ between implementations. A failing
    // seed and step can thus be repeated anywhere.
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* tags[] = {"Bit", "Other", "Untagged"};
    std::vector<Ref<SceneObject>> made;
    // Entries stay in `made` after their object is destroyed, so the answer may be null even when
    // the list is not empty. Every use has to allow for that.
    auto any = [&]() -> SceneObject* {
      if (made.empty()) return nullptr;
      return made[static_cast<size_t>(pick(static_cast<int>(made.size())))].get();
    };
    for (int step = 0; step < 600; ++step) {
      SceneObject* o = any();
      // Two of the eight choices create an object, while destroying is picked once in eight and
      // then carried out one time in three. The scene therefore tends to grow over the 600 steps.
      switch (pick(8)) {
        case 0:
        case 1: {
          SceneObject* parent = pick(4) == 0 ? nullptr : any();
          SceneObject& n = scene.CreateObject("o" + std::to_string(step), parent ? &parent->transform() : nullptr);
          n.tag = tags[pick(3)];
          made.emplace_back(&n);
          break;
        }
        case 2:
          if (o) o->tag = tags[pick(3)];
          break;
        case 3:
          if (o) o->SetActive(!o->activeSelf());
          break;
        case 4:
          // The parent may be null, which makes a root, or may be the object itself or one of its
          // descendants. A refused move must leave the lookup in agreement with the walk too.
          if (SceneObject* parent = any(); o) o->transform().SetParent(parent ? &parent->transform() : nullptr);
          break;
        case 5:
          if (o) o->transform().SetSiblingIndex(pick(4));
          break;
        case 6:
          if (o && pick(3) == 0) scene.Destroy(*o);
          break;
        case 7:
          // Frames come only now and then, so many comparisons are made while destroyed objects
          // still await the end of a frame.
          scene.RunFrame(1.0f / 60);
          break;
      }
      for (const char* tag : tags) {
        const std::vector<SceneObject*> walked = Walked(scene, tag);
        // Stops at the first difference, because each later step builds on the same scene and
        // would only repeat the failure.
        ASSERT_EQ(scene.FindObjectsWithTag(tag), walked) << "seed " << seed << ", step " << step << ", tag " << tag;
        ASSERT_EQ(scene.FindWithTag(tag), walked.empty() ? nullptr : walked.front()) << "seed " << seed;
      }
    }
  }
}
