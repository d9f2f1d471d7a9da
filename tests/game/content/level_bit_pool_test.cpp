// LevelBitPool fills the pool on its object from its scene-set bins, and logs the bins it cannot make.
#include "game/level/level_bit_pool.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/pool/object_pool.hpp"

namespace content_test {
namespace {

class LevelBitPoolTest : public ContentTest {
 protected:
  // A pool object built from a template holding these bins, the way the game scene holds them.
  engine::ObjectPool* PoolWith(const nlohmann::json& bins, bool withPool = true) {
    nlohmann::json components = nlohmann::json::array();
    // Leaving the pool out gives LevelBitPool an object with nothing to fill; PoolWith then
    // returns null, just as it does when instantiation fails.
    if (withPool) components.push_back({{"type", "ObjectPool"}});
    components.push_back({{"type", "LevelBitPool"}, {"Bins", bins}});
    const engine::ObjectTemplate t("Test/Poolkeep", {{"name", "Poolkeep"}, {"components", components}});
    // Instantiating is the only step taken. No frame is run here, so bits found afterwards were
    // made during instantiation.
    engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate(t);
    return root ? root->GetComponent<engine::ObjectPool>() : nullptr;
  }
};

TEST_F(LevelBitPoolTest, EachBinHoldsItsCountOfRestingBitsBeforeAnythingRuns) {
  // Cube is named with 3 and again with 5. The counts are not added up, which would give 8; the
  // bin ends with 5.
  engine::ObjectPool* pool =
      PoolWith(nlohmann::json::parse(R"([{"Kind": "Cube", "Count": 3}, {"Kind": "Gem", "Count": 2},
                                                                {"Kind": "Cube", "Count": 5}])"));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->RestingCount("Cube"), 5) << "a kind named twice keeps the larger count";
  EXPECT_EQ(pool->RestingCount("Gem"), 2);
  EXPECT_FALSE(pool->HasBin("Sphere"));
  for (auto* t : pool->transform().children()) EXPECT_FALSE(t->gameObject().activeSelf()) << "bits rest inactive";
}

TEST_F(LevelBitPoolTest, ABinItCannotMakeIsLoggedOnceAndTheOthersAreStillFilled) {
  // Each row pairs one bad bin with the message it must log: a kind without a template, an empty
  // name, names that contain a path, and a negative count.
  const struct {
    const char* bin;
    const char* logged;
  } cases[] = {
      {R"({"Kind": "Nope", "Count": 2})", "No object template at \"LevelBits/Nope\""},
      {R"({"Kind": "", "Count": 2})", "Bit kind \"\" is not a template name"},
      {R"({"Kind": "../GameScene", "Count": 1})", "Bit kind \"../GameScene\" is not a template name"},
      {R"({"Kind": "Sub/Cube", "Count": 1})", "Bit kind \"Sub/Cube\" is not a template name"},
      {R"({"Kind": "Sphere", "Count": -4})", "Bin \"Sphere\" asks for -4 bits; it is made empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bin);
    // A fresh capture for each case keeps the messages of earlier cases out of the count.
    testing_support::LogCapture log;
    nlohmann::json bins = nlohmann::json::array({nlohmann::json::parse(c.bin)});
    // The good bin comes after the bad one, so it is filled only if the work goes on past the
    // failure.
    bins.push_back({{"Kind", "Cube"}, {"Count", 2}});
    engine::ObjectPool* pool = PoolWith(bins);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(log.Count(c.logged), 1u) << (log.lines.empty() ? "nothing logged" : log.lines.front());
    EXPECT_EQ(pool->RestingCount("Cube"), 2);
    // The pool is removed and a frame is run before the next case builds its own Poolkeep in the
    // same scene.
    scene.Destroy(pool->gameObject());
    Frames(1);
  }
}

TEST_F(LevelBitPoolTest, WithoutAPoolOnItsObjectNothingIsMadeAndThatIsLogged) {
  testing_support::LogCapture log;
  // Null alone could also mean that the template failed to instantiate, so the logged message is
  // checked as well; it shows that LevelBitPool ran and looked for its pool.
  EXPECT_EQ(PoolWith(nlohmann::json::parse(R"([{"Kind": "Cube", "Count": 3}])"), /*withPool=*/false), nullptr);
  EXPECT_EQ(log.Count("[LevelBitPool] No object pool on 'Poolkeep'"), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<engine::ObjectPool>().size(), 0u);
}

}  // namespace
}  // namespace content_test
