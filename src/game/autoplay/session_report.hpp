#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay/attempt_record.hpp"
#include "game/autoplay/autoplay_options.hpp"

namespace pluxo {

// How a session was played: what the report needs to be read and reproduced.
struct SessionSettings {
  bool idle = false;
  uint32_t seed = AutoplayOptions::DefaultSeed;
  LevelRange levels;
  int attemptsPerLevel = 1;
  float frameSeconds = 1.0f / 60.0f;
  // Game time an attempt may take before it counts as unfinished.
  double attemptSecondsLimit = 600;
  // A recording's replay starts and steers the level; the session only watches it. Its touch
  // comes at the game time the recording's did.
  bool replay = false;
  double replayStartSeconds = 0;
  // Above 0: that many levels in the game's own order from a fresh player, in place of `levels`.
  int followGameLevels = 0;
  // The level-end screens' offers are all taken (their videos watched), not turned down.
  bool takeVideos = false;
};

struct SessionTotals {
  int levelsPlayed = 0;
  int levelsWon = 0;
  int attempts = 0;
  int won = 0;
  int died = 0;
  int unfinished = 0;
  int firstAttemptsWon = 0;
  double gameSeconds = 0;
  int64_t bitsInLevels = 0;
  int64_t bitsSwallowed = 0;
  int64_t gemsCollected = 0;
  int64_t feversStarted = 0;
  int64_t frames = 0;
  double wallSeconds = 0;
  double simulationWallSeconds = 0;
  int videosWatched = 0;
  int continuesEarned = 0;
  int gemsTripled = 0;
  int skinsEarned = 0;
};

// The attempts of an autoplay session, their totals, and the two forms they are shown in:
// one readable line per attempt plus a total line, and a JSON document.
class SessionReport {
 public:
  explicit SessionReport(SessionSettings settings) : _settings(settings) {}

  void Add(const AttemptRecord& attempt) { _attempts.push_back(attempt); }
  // The screens passed after the last attempt; nothing without attempts.
  void SetScreensPassed(std::vector<std::string> screens) {
    if (!_attempts.empty()) _attempts.back().screensPassed = std::move(screens);
  }
  const std::vector<AttemptRecord>& attempts() const { return _attempts; }
  // Videos watched at the end of the last attempt (its record's video counts grow by those of
  // `videos`); nothing when there is no attempt yet.
  void AddVideos(const AttemptRecord& videos);
  const SessionSettings& settings() const { return _settings; }

  SessionTotals Totals() const;
  nlohmann::ordered_json ToJson() const;
  static std::string AttemptLine(const AttemptRecord& attempt);
  std::string TotalLine() const;

  // ToJson() as the report file holds it.
  std::string Text() const;
  // Writes Text() to `path`; false with `error` set when the file cannot be written whole.
  bool WriteFile(const std::filesystem::path& path, std::string& error) const;

 private:
  SessionSettings _settings;
  std::vector<AttemptRecord> _attempts;
};

}  // namespace pluxo
