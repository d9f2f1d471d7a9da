/*
 * Checks that EraseOne removes a value from the first, last and inner positions, reports whether
 * it found one and keeps the order of the rest, including for an empty vector and one that becomes
 * empty.
 */
#include "engine/core/erase_one.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EraseOne, RemovesTheValueWhereverItIsAndKeepsTheOrder) {
  struct Case {
    int value;
    bool found;
    std::vector<int> rest;
  };
  const std::vector<Case> cases = {
      {1, true, {2, 3, 4, 5}}, {5, true, {1, 2, 3, 4}}, {3, true, {1, 2, 4, 5}},
      {2, true, {1, 3, 4, 5}}, {4, true, {1, 2, 3, 5}}, {9, false, {1, 2, 3, 4, 5}},
  };
  for (auto& c : cases) {
    // Rebuilt for each case, because EraseOne changes the vector in place.
    std::vector<int> items = {1, 2, 3, 4, 5};
    EXPECT_EQ(engine::EraseOne(items, c.value), c.found) << c.value;
    EXPECT_EQ(items, c.rest) << c.value;
  }
  std::vector<int> empty;
  EXPECT_FALSE(engine::EraseOne(empty, 1));
  std::vector<int> one = {7};
  EXPECT_TRUE(engine::EraseOne(one, 7));
  EXPECT_TRUE(one.empty());
}

}  // namespace
