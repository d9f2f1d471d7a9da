#pragma once

#include <optional>

#include "game/autoplay/session_report.hpp"

namespace pluxo {

// Which level an autoplay session plays after a level is done with (won, or lost on its last
// attempt): the next number of its range, or, following the game, the level the game controller
// goes to after that level is won (bonus levels included), for as many levels as asked. A level
// lost on every attempt is left the same way, as the session moves on without a win.
class LevelOrder {
 public:
  explicit LevelOrder(const SessionSettings& settings) : _settings(settings) {}

  // The level a session starts at: the range's first, or a fresh player's first level.
  int First() const { return _settings.followGameLevels > 0 ? FreshPlayerLevel : _settings.levels.first; }
  // The level after `level`, given the one the game goes to once `level` is won; none when
  // the session is over. Called once per level done with.
  std::optional<int> After(int level, int gameNext);

  static constexpr int FreshPlayerLevel = 0;

 private:
  SessionSettings _settings;
  int _levelsDone = 0;
};

}  // namespace pluxo
