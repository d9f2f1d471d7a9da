#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/launch_options.hpp"

namespace pluxo {

// Normal levels played by an autoplay session, both ends included.
struct LevelRange {
  static constexpr int Highest = 9999;
  int first = 0;
  int last = 2;
  bool operator==(const LevelRange&) const = default;
};

// The game's own start-up flags, on top of the engine's.
struct AutoplayOptions {
  static constexpr uint32_t DefaultSeed = 1;
  static constexpr int MostAttempts = 1000;

  bool autoplay = false;         // --autoplay: the built-in player plays the levels
  bool idle = false;             // --idle: it touches once to start a level and never again
  LevelRange levels;             // --levels A-B (or one level N)
  int attempts = 1;              // --attempts N: tries per level; a won level is not played again
  std::optional<uint32_t> seed;  // --seed S: the engine's random generator starts from S
  std::string reportPath;        // --report FILE: the session's JSON report
  std::string recordPath;        // --record FILE: the session's pointer input is recorded into FILE
  std::string replayPath;        // --replay FILE: a recording plays its level in place of a player

  // An autoplay session always runs seeded, so that its report can be reproduced.
  uint32_t SessionSeed() const { return seed.value_or(DefaultSeed); }
};

// Parses the engine's flags and the game's. False with `error` set on a bad flag or a
// combination that cannot run.
bool ParseAutoplayLaunch(const std::vector<std::string>& args, engine::LaunchOptions& launch, AutoplayOptions& options,
                         std::string& error);
// The engine's usage text followed by the game's flags.
std::string AutoplayLaunchUsage();

}  // namespace pluxo
