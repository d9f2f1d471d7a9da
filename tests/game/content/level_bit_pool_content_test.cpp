// The pool set-up of the game scene against the largest level the level creator can build.
#include <gtest/gtest.h>

#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/pool/object_pool.hpp"
#include "largest_level.hpp"

namespace content_test {
namespace {

class LevelBitPoolContent : public ContentTest {};

TEST_F(LevelBitPoolContent, PoolkeepHoldsEveryBitTheLargestLevelNeedsBeforeAnyLevelIsBuilt) {
  const LargestLevel largest = FindLargestLevel();
  // With no kinds at all the loop below would check nothing and pass.
  ASSERT_FALSE(largest.Bits.empty());
  // Started after the search, so that only lines logged while the Poolkeep is made count against
  // it.
  testing_support::LogCapture log;
  engine::SceneObject* poolkeep = engine::AssetDatabase::Instance().Instantiate("Poolkeep");
  ASSERT_NE(poolkeep, nullptr);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(poolkeep->name, engine::ObjectPool::PoolkeepName);
  auto* pool = poolkeep->GetComponent<engine::ObjectPool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(engine::ObjectPool::Instance(), pool);
  for (const auto& [kind, needed] : largest.Bits) {
    EXPECT_TRUE(pool->HasBin(kind)) << kind;
    EXPECT_GE(pool->RestingCount(kind), needed) << kind << ": the largest level holds " << needed;
    // The spare is capped at a tenth, rounded down: a need of 57 allows 57 to 62 resting bits,
    // while a need of 9 allows exactly 9. A change to the pieces can therefore break either bound.
    EXPECT_LE(pool->RestingCount(kind), needed + needed / 10) << kind << ": the largest level holds only " << needed;
  }
}

}  // namespace
}  // namespace content_test
