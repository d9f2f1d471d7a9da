/*
 * Checks which level a session plays next, by number within a range or wherever the game itself
 * would go. Each case feeds one LevelOrder a chain of finished levels and compares every answer,
 * where an empty optional means that the session is over.
 */
#include "game/autoplay/level_order.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace pluxo;

namespace {

SessionSettings Range(int first, int last) {
  SessionSettings s;
  s.levels = {first, last};
  return s;
}

SessionSettings Following(int levels) {
  SessionSettings s;
  s.levels = {5, 9};  // not played when following
  s.followGameLevels = levels;
  return s;
}

struct OrderCase {
  const char* name;
  SessionSettings settings;
  int first;
  // Each level done with, with the level the game would go to after winning it.
  std::vector<std::pair<int, int>> done;
  // The expected answer to each entry of `done`, so both lists need the same length.
  std::vector<std::optional<int>> next;
};

}  // namespace

TEST(LevelOrder, GoesByNumberOrWhereTheGameGoes) {
  const OrderCase cases[] = {
      {"a range goes by number, whatever the game picks",
       Range(2, 4),
       2,
       {{2, -1}, {3, 4}, {4, 5}},
       {3, 4, std::nullopt}},
      {"one level", Range(7, 7), 7, {{7, 8}}, {std::nullopt}},
      {"following starts from a fresh player and goes where the game goes",
       Following(5),
       LevelOrder::FreshPlayerLevel,
       {{0, 1}, {1, 2}, {2, -1}, {-1, 3}, {3, 4}},
       {1, 2, -1, 3, std::nullopt}},
      {"following one level plays only the first",
       Following(1),
       LevelOrder::FreshPlayerLevel,
       {{0, 1}},
       {std::nullopt}},
  };
  for (const OrderCase& c : cases) {
    // One object takes all steps of a case, since following ends by count: with 5 levels, the
    // fifth call {3, 4} gives nothing although the game names level 4.
    LevelOrder order(c.settings);
    EXPECT_EQ(order.First(), c.first) << c.name;
    ASSERT_EQ(c.done.size(), c.next.size()) << c.name;
    for (size_t i = 0; i < c.done.size(); ++i)
      EXPECT_EQ(order.After(c.done[i].first, c.done[i].second), c.next[i]) << c.name << ", step " << i;
  }
}
