/*
 * Collects the attempts of a session and turns them into readable lines and a JSON document.
 * Totals are computed afresh from the records at each request, so changes made to a record after
 * it was added show up in the next output. AddVideos and SetScreensPassed reach only the last
 * record, so they have to come after Add for their attempt and before Add for the next one. The
 * report file is written from Text, which is ToJson as indented text; the readable lines are built
 * separately with the helpers below.
 */
#include "game/autoplay/session_report.hpp"

#include <cstdio>
#include <fstream>
#include <set>

namespace pluxo {

namespace {

// The values go through C varargs, so each must match its format exactly: 64-bit counts are cast
// to long long for %lld, and strings are passed as C strings.
std::string Formatted(const char* format, auto... values) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  // snprintf returns the length the whole text would have had, not what fitted. A text of 700
  // characters returns 700 while the buffer holds 511 and the terminator, so the smaller number is
  // used and the text is cut there.
  return n < 0 ? std::string() : std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

// Zero takes the plural form, as in "0 bits".
const char* Plural(int64_t count, const char* one, const char* many) { return count == 1 ? one : many; }
const char* Bits(int64_t count) { return Plural(count, "bit", "bits"); }
const char* Gems(int64_t count) { return Plural(count, "gem", "gems"); }
const char* Fevers(int64_t count) { return Plural(count, "fever", "fevers"); }
const char* Frames(int64_t count) { return Plural(count, "frame", "frames"); }

// "; watched 2 videos: 1 continue, 1 gems tripled", "; watched 1 video: no reward", or
// nothing when none was watched.
std::string VideosWatched(int watched, int continues, int gemsTripled, int skins) {
  if (watched == 0) return {};
  std::string earned;
  // Kinds with a count of zero are left out, and the comma comes only before a later entry: 1
  // continue, 0 tripled and 2 skins give "1 continue, 2 skins".
  const auto add = [&earned](int count, const char* one, const char* many) {
    if (count == 0) return;
    earned += (earned.empty() ? "" : ", ") + std::to_string(count) + " " + Plural(count, one, many);
  };
  add(continues, "continue", "continues");
  add(gemsTripled, "gems tripled", "gems tripled");
  add(skins, "skin", "skins");
  return Formatted("; watched %d %s: %s", watched, Plural(watched, "video", "videos"),
                   earned.empty() ? "no reward" : earned.c_str());
}

}  // namespace

SessionTotals SessionReport::Totals() const {
  SessionTotals t;
  // Sets, because a level may be attempted several times but counts once. Level 3 lost at attempt
  // 1 and won at attempt 2 adds two attempts and one win, but one level played, one level won and
  // no first-attempt win.
  std::set<int> played, won;
  for (const AttemptRecord& a : _attempts) {
    played.insert(a.level);
    ++t.attempts;
    switch (a.result) {
      case AttemptResult::Won:
        ++t.won;
        won.insert(a.level);
        // Attempts are numbered from 1 within a level, so this is a win without a retry.
        if (a.attempt == 1) ++t.firstAttemptsWon;
        break;
      case AttemptResult::Died:
        ++t.died;
        break;
      case AttemptResult::Unfinished:
        ++t.unfinished;
        break;
    }
    // Time and counts are summed whatever the result, so lost and unfinished attempts weigh in as
    // well.
    t.gameSeconds += a.gameSeconds;
    t.bitsInLevels += a.bitsInLevel;
    t.bitsSwallowed += a.bitsSwallowed;
    t.gemsCollected += a.gemsCollected;
    t.feversStarted += a.feversStarted;
    t.frames += a.frames;
    t.wallSeconds += a.wallSeconds;
    t.simulationWallSeconds += a.simulationWallSeconds;
    t.videosWatched += a.videosWatched;
    t.continuesEarned += a.continuesEarned;
    t.gemsTripled += a.gemsTripled;
    t.skinsEarned += a.skinsEarned;
  }
  t.levelsPlayed = static_cast<int>(played.size());
  t.levelsWon = static_cast<int>(won.size());
  return t;
}

nlohmann::ordered_json SessionReport::ToJson() const {
  // Made an array explicitly: a default JSON value is null, and a session without attempts would
  // then report null instead of an empty list.
  nlohmann::ordered_json attempts = nlohmann::ordered_json::array();
  for (const AttemptRecord& a : _attempts)
    attempts.push_back({{"level", a.level},
                        {"attempt", a.attempt},
                        {"result", AttemptResultName(a.result)},
                        {"game_seconds", a.gameSeconds},
                        {"bits_in_level", a.bitsInLevel},
                        {"bits_swallowed", a.bitsSwallowed},
                        {"gems_collected", a.gemsCollected},
                        {"fevers_started", a.feversStarted},
                        {"frames", a.frames},
                        {"wall_seconds", a.wallSeconds},
                        {"simulation_wall_seconds", a.simulationWallSeconds},
                        {"screens_passed", a.screensPassed}});
  // The array holds one entry per record in the same order, so the index fits both. The ordered
  // JSON type keeps insertion order, which places these keys after "screens_passed".
  for (size_t i = 0; i < _attempts.size(); ++i) {
    attempts[i]["videos_watched"] = _attempts[i].videosWatched;
    attempts[i]["continues_earned"] = _attempts[i].continuesEarned;
    attempts[i]["gems_tripled"] = _attempts[i].gemsTripled;
    attempts[i]["skins_earned"] = _attempts[i].skinsEarned;
  }
  const SessionTotals t = Totals();
  // A session that follows the game names how many levels it played in place of their range.
  nlohmann::ordered_json levels = {"levels", {{"first", _settings.levels.first}, {"last", _settings.levels.last}}};
  // `levels` is a two-element array of key and value. The list returned below becomes an object
  // because each of its entries has that form, so exactly one of the two keys appears in the
  // report.
  if (_settings.followGameLevels > 0) levels = {"follow_game_levels", _settings.followGameLevels};
  // Replay is checked first, so a session marked both replay and idle is reported as a replay.
  return {{"player", _settings.replay ? "replay"
                     : _settings.idle ? "idle"
                                      : "autoplay"},
          {"seed", _settings.seed},
          std::move(levels),
          {"attempts_per_level", _settings.attemptsPerLevel},
          {"take_videos", _settings.takeVideos},
          {"frame_seconds", _settings.frameSeconds},
          {"attempt_seconds_limit", _settings.attemptSecondsLimit},
          {"attempts", std::move(attempts)},
          {"totals",
           {{"levels_played", t.levelsPlayed},
            {"levels_won", t.levelsWon},
            {"attempts", t.attempts},
            {"won", t.won},
            {"died", t.died},
            {"unfinished", t.unfinished},
            {"first_attempts_won", t.firstAttemptsWon},
            {"game_seconds", t.gameSeconds},
            {"bits_in_levels", t.bitsInLevels},
            {"bits_swallowed", t.bitsSwallowed},
            {"gems_collected", t.gemsCollected},
            {"fevers_started", t.feversStarted},
            {"frames", t.frames},
            {"wall_seconds", t.wallSeconds},
            {"simulation_wall_seconds", t.simulationWallSeconds},
            {"videos_watched", t.videosWatched},
            {"continues_earned", t.continuesEarned},
            {"gems_tripled", t.gemsTripled},
            {"skins_earned", t.skinsEarned}}}};
}

// Adds to the counts instead of replacing them, so several calls for one attempt sum up. Fields of
// `videos` other than the four video counts are ignored.
void SessionReport::AddVideos(const AttemptRecord& videos) {
  if (_attempts.empty()) return;
  AttemptRecord& last = _attempts.back();
  last.videosWatched += videos.videosWatched;
  last.continuesEarned += videos.continuesEarned;
  last.gemsTripled += videos.gemsTripled;
  last.skinsEarned += videos.skinsEarned;
}

std::string SessionReport::AttemptLine(const AttemptRecord& a) {
  std::string screens;
  // The first caption opens the list and later ones follow after a comma: two entries read ;
  // pressed "a", "b". Without captions the text stays empty.
  for (const std::string& pressed : a.screensPassed)
    screens += (screens.empty() ? "; pressed \"" : ", \"") + pressed + "\"";
  const std::string videos = VideosWatched(a.videosWatched, a.continuesEarned, a.gemsTripled, a.skinsEarned);
  // The captions are appended after formatting, so however many there are, the buffer limit in
  // Formatted does not cut them.
  return Formatted("level %d, attempt %d: %s after %.2f s, swallowed %d of %d %s, %d %s, %d %s, %lld %s in %.2f s",
                   a.level, a.attempt, AttemptResultName(a.result), a.gameSeconds, a.bitsSwallowed, a.bitsInLevel,
                   Bits(a.bitsInLevel), a.gemsCollected, Gems(a.gemsCollected), a.feversStarted,
                   Fevers(a.feversStarted), static_cast<long long>(a.frames), Frames(a.frames), a.wallSeconds) +
         screens + videos;
}

std::string SessionReport::TotalLine() const {
  const SessionTotals t = Totals();
  // Game seconds per wall second: 120 s played in 4 s gives 30, shown as "30x". Without any wall
  // time it is 0, which avoids dividing by zero.
  const double speed = t.wallSeconds > 0 ? t.gameSeconds / t.wallSeconds : 0;
  return Formatted(
             "total: %d of %d %s won; %d %s: %d won (%d at the first attempt), %d died, %d unfinished; "
             "swallowed %lld of %lld %s, %lld %s, %lld %s; %.2f s of game time in %lld %s and %.2f s (%.0fx)",
             t.levelsWon, t.levelsPlayed, Plural(t.levelsPlayed, "level", "levels"), t.attempts,
             Plural(t.attempts, "attempt", "attempts"), t.won, t.firstAttemptsWon, t.died, t.unfinished,
             static_cast<long long>(t.bitsSwallowed), static_cast<long long>(t.bitsInLevels), Bits(t.bitsInLevels),
             static_cast<long long>(t.gemsCollected), Gems(t.gemsCollected), static_cast<long long>(t.feversStarted),
             Fevers(t.feversStarted), t.gameSeconds, static_cast<long long>(t.frames), Frames(t.frames), t.wallSeconds,
             speed) +
         VideosWatched(t.videosWatched, t.continuesEarned, t.gemsTripled, t.skinsEarned);
}

// Indented by two spaces. Captions must be valid UTF-8, since dump throws on other bytes.
std::string SessionReport::Text() const { return ToJson().dump(2) + '\n'; }

bool SessionReport::WriteFile(const std::filesystem::path& path, std::string& error) const {
  // Binary mode keeps the line ends the same on every platform, and an existing file is replaced.
  // The stream creates no folders, so the parent folder must already exist.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot create " + path.string();
    return false;
  }
  out << Text();
  // Closed before the check because output is buffered: a full disk may show only when the rest is
  // flushed, and testing earlier would report success for a file cut short.
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace pluxo
