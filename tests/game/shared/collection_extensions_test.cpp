/*
 * Exercises the random pick, shuffle, swap and colour helpers, plus the Pair type. The two
 * distribution tests seed the random generator first, so that their counts repeat from run to run,
 * and compare them with wide bands around the even share.
 */
#include "game/shared/collection_extensions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "game/shared/pair.hpp"
#include "scene_fixture.hpp"

using engine::Color32;
using engine::Random;
using pluxo::CollectionExtensions;
using testing_support::LogCapture;

namespace {

TEST(CollectionExtensions, PickRandomOfAnEmptyCollectionIsNothing) {
  std::vector<int> empty;
  std::array<std::string, 0> none{};
  // The result is a pointer to an element, so null can stand for "nothing to pick".
  EXPECT_EQ(CollectionExtensions::PickRandom(empty), nullptr);
  EXPECT_EQ(CollectionExtensions::PickRandom(none), nullptr);
}

TEST(CollectionExtensions, PickRandomOfOneElementIsAlwaysThatElement) {
  const std::vector<std::string> one = {"Ramp01"};
  for (int i = 0; i < 50; ++i) {
    const std::string* picked = CollectionExtensions::PickRandom(one);
    // Comparing addresses shows that the pick points into the collection and not at a copy.
    ASSERT_EQ(picked, &one[0]);
  }
}

TEST(CollectionExtensions, PickRandomReachesEveryIndexEvenly) {
  Random::InitState(7);
  int items[] = {0, 1, 2, 3};
  std::array<int, 4> counts{};
  // Each item equals its own index, so the picked value selects its counter. An even pick gives
  // 8000 / 4 = 2000 per item, and the band allows 300 either way.
  for (int i = 0; i < 8000; ++i) ++counts[static_cast<size_t>(*CollectionExtensions::PickRandom(items))];
  for (int c : counts) {
    EXPECT_GT(c, 1700);
    EXPECT_LT(c, 2300);
  }
}

TEST(CollectionExtensions, ShuffleDrawsEveryOrderEvenly) {
  Random::InitState(11);
  std::map<std::vector<int>, int> orders;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> v = {1, 2, 3};
    CollectionExtensions::Shuffle(v);
    // The shuffled vector is the map key, so each distinct order gets its own count: 3! = 6
    // orders, about 6000 / 6 = 1000 each.
    ++orders[v];
  }
  ASSERT_EQ(orders.size(), 6u);
  for (auto& [order, count] : orders) {
    EXPECT_GT(count, 800) << ::testing::PrintToString(order);
    EXPECT_LT(count, 1200) << ::testing::PrintToString(order);
  }
}

TEST(CollectionExtensions, ShuffleKeepsTheElementsAndHandlesTinyLists) {
  std::vector<int> v(50);
  std::iota(v.begin(), v.end(), 0);
  CollectionExtensions::Shuffle(v);
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> original(50);
  std::iota(original.begin(), original.end(), 0);
  // Sorting undoes any order, so equality means that no element was lost or duplicated.
  EXPECT_EQ(sorted, original);
  std::vector<int> empty, single = {9};
  CollectionExtensions::Shuffle(empty);
  CollectionExtensions::Shuffle(single);
  EXPECT_EQ(single, std::vector<int>{9});
}

TEST(CollectionExtensions, SwapExchangesAndIgnoresIndicesOutside) {
  std::vector<std::string> v = {"a", "b", "c"};
  CollectionExtensions::Swap(v, 0, 2);
  EXPECT_EQ(v, (std::vector<std::string>{"c", "b", "a"}));
  CollectionExtensions::Swap(v, 1, 1);
  EXPECT_EQ(v, (std::vector<std::string>{"c", "b", "a"}));
  LogCapture log;
  // Index 3 is one past the end and -1 is below the start; each call leaves the list alone and
  // logs one line.
  CollectionExtensions::Swap(v, 0, 3);
  CollectionExtensions::Swap(v, -1, 0);
  EXPECT_EQ(v, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(CollectionExtensions, IntColorReadsRedGreenBlueAlphaFromHighToLow) {
  struct Case {
    uint32_t value;
    Color32 expected;
  };
  const Case cases[] = {
      {0xFF000080u, {255, 0, 0, 128}},
      {0x11223344u, {0x11, 0x22, 0x33, 0x44}},
      {0x00000000u, {0, 0, 0, 0}},
      {0xFFFFFFFFu, {255, 255, 255, 255}},
  };
  // The top byte is red and the lowest alpha: 0xFF000080 gives red 255 and alpha 0x80 = 128. The
  // row 0x11223344 has four different bytes, so any mix-up of channels shows.
  for (auto& c : cases) EXPECT_EQ(CollectionExtensions::IntColor(c.value), c.expected) << std::hex << c.value;
}

TEST(Pair, HoldsBothValues) {
  pluxo::Pair<std::string, int> p("LevelStarted", 3);
  EXPECT_EQ(p.first, "LevelStarted");
  EXPECT_EQ(p.second, 3);
}

}  // namespace
