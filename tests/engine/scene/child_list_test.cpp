/*
 * Checks an ordered list of Transform pointers by editing it and comparing the result with plain
 * integers. T turns a small number into a fake pointer, Of builds a list from such numbers, and
 * Contents turns a list back into numbers. The tests erase at each position of a five-item list,
 * then take the gap left by front removals through growth, refill and reclaim.
 */
#include "engine/scene/child_list.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using engine::ChildList;
using engine::Transform;

namespace {

// Distinct fake pointers; the list only compares and stores them.
std::array<int, 16> g_slots;
// i must stay within 0 to 15, the bounds of g_slots.
Transform* T(int i) { return reinterpret_cast<Transform*>(&g_slots[static_cast<size_t>(i)]); }

std::vector<int> Contents(const ChildList& list) {
  std::vector<int> out;
  // Undoes T: the distance from the start of g_slots is the number again, so T(9) comes back as 9.
  for (Transform* t : list) out.push_back(static_cast<int>(reinterpret_cast<int*>(t) - g_slots.data()));
  return out;
}

ChildList Of(std::initializer_list<int> items) {
  ChildList list;
  for (int i : items) list.PushBack(T(i));
  return list;
}

}  // namespace

TEST(ChildList, EraseKeepsTheOrderWhereverTheItemIs) {
  struct Case {
    int value;
    bool found;
    std::vector<int> rest;
  } cases[] = {
      {1, true, {2, 3, 4, 5}}, {5, true, {1, 2, 3, 4}}, {3, true, {1, 2, 4, 5}},
      {2, true, {1, 3, 4, 5}}, {4, true, {1, 2, 3, 5}}, {9, false, {1, 2, 3, 4, 5}},
  };
  for (auto& c : cases) {
    ChildList list = Of({1, 2, 3, 4, 5});
    EXPECT_EQ(list.Erase(T(c.value)), c.found) << c.value;
    EXPECT_EQ(Contents(list), c.rest) << c.value;
    EXPECT_EQ(list.size(), c.rest.size());
  }
}

TEST(ChildList, FrontGapIsRefilledAndReclaimed) {
  ChildList list = Of({1, 2, 3, 4, 5, 6});
  list.Erase(T(1));
  list.Erase(T(2));  // removed in order: the front gap grows
  EXPECT_EQ(list.front(), T(3));
  EXPECT_EQ(list[0], T(3));
  EXPECT_EQ(list.IndexOf(T(6)), 3);
  list.Insert(0, T(9));  // refills the gap
  EXPECT_EQ(Contents(list), (std::vector<int>{9, 3, 4, 5, 6}));
  list.Insert(2, T(8));
  list.Insert(99, T(7));  // clamped to the end
  EXPECT_EQ(Contents(list), (std::vector<int>{9, 3, 8, 4, 5, 6, 7}));
  // Takes the first item four times over, which leaves 5, 6, 7 behind a long gap.
  for (int i : {9, 3, 8, 4}) list.Erase(T(i));
  list.PushBack(T(10));  // the gap now outgrows the rest and is reclaimed
  EXPECT_EQ(Contents(list), (std::vector<int>{5, 6, 7, 10}));
  EXPECT_EQ(list.back(), T(10));
  for (int i : {5, 6, 7, 10}) EXPECT_TRUE(list.Erase(T(i)));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.Erase(T(5)));
  EXPECT_EQ(list.IndexOf(T(5)), -1);
}
