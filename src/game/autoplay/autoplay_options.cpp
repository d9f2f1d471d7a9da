#include "game/autoplay/autoplay_options.hpp"

#include <charconv>

namespace pluxo {

namespace {

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// "A-B" or "N", with 0 <= A <= B <= LevelRange::Highest.
bool ParseLevelRange(const std::string& text, LevelRange& out) {
  const size_t dash = text.find('-');
  const std::string_view whole(text);
  LevelRange range;
  if (dash == std::string::npos) {
    if (!ParseWhole(whole, range.first)) return false;
    range.last = range.first;
  } else if (!ParseWhole(whole.substr(0, dash), range.first) || !ParseWhole(whole.substr(dash + 1), range.last)) {
    return false;
  }
  if (range.first < 0 || range.last < range.first || range.last > LevelRange::Highest) return false;
  out = range;
  return true;
}

bool Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

}  // namespace

bool ParseAutoplayLaunch(const std::vector<std::string>& args, engine::LaunchOptions& launch, AutoplayOptions& options,
                         std::string& error) {
  bool sessionFlagGiven = false;
  std::string sessionFlag;
  // The first flag that chooses which levels are played, and how.
  std::string playFlag;
  auto sessionSetting = [&](const char* name) {
    if (!sessionFlagGiven) sessionFlag = name;
    sessionFlagGiven = true;
    if (playFlag.empty() && std::string_view(name) != "--report") playFlag = name;
  };
  const std::vector<engine::LaunchFlag> flags = {
      {"--autoplay", false,
       [&](const std::string&, std::string&) {
         options.autoplay = true;
         return true;
       }},
      {"--idle", false,
       [&](const std::string&, std::string&) {
         sessionSetting("--idle");
         options.idle = true;
         return true;
       }},
      {"--levels", true,
       [&](const std::string& v, std::string& e) {
         sessionSetting("--levels");
         if (ParseLevelRange(v, options.levels)) return true;
         return Refuse(e, "--levels needs A-B (or one level N) with 0 <= A <= B <= " +
                              std::to_string(LevelRange::Highest) + ", not \"" + v + "\"");
       }},
      {"--attempts", true,
       [&](const std::string& v, std::string& e) {
         sessionSetting("--attempts");
         if (ParseWhole(std::string_view(v), options.attempts) && options.attempts >= 1 &&
             options.attempts <= AutoplayOptions::MostAttempts)
           return true;
         return Refuse(e, "--attempts needs a whole number from 1 to " + std::to_string(AutoplayOptions::MostAttempts) +
                              ", not \"" + v + "\"");
       }},
      {"--seed", true,
       [&](const std::string& v, std::string& e) {
         uint32_t seed = 0;
         if (!ParseWhole(std::string_view(v), seed))
           return Refuse(e, "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"");
         options.seed = seed;
         return true;
       }},
      {"--report", true,
       [&](const std::string& v, std::string& e) {
         sessionSetting("--report");
         if (v.empty()) return Refuse(e, "--report needs a file path");
         options.reportPath = v;
         return true;
       }},
      {"--record", true,
       [&](const std::string& v, std::string& e) {
         if (v.empty()) return Refuse(e, "--record needs a file path");
         options.recordPath = v;
         return true;
       }},
      {"--replay", true,
       [&](const std::string& v, std::string& e) {
         if (v.empty()) return Refuse(e, "--replay needs a file path");
         options.replayPath = v;
         return true;
       }},
  };
  if (!engine::ParseLaunchOptions(args, launch, error, flags)) return false;
  const bool replay = !options.replayPath.empty();
  if (replay && !options.recordPath.empty())
    return Refuse(error, "--record and --replay cannot be combined: a replay steers through the recorder");
  if (replay && !playFlag.empty())
    return Refuse(error, "--replay plays the level of its recording once; it takes no " + playFlag);
  if (sessionFlagGiven && !options.autoplay && !replay) return Refuse(error, sessionFlag + " needs --autoplay");
  if ((options.autoplay || replay) && launch.application.frames > 0)
    return Refuse(error, std::string(replay ? "--replay" : "--autoplay") +
                             " ends when its attempts are played; it takes no --frames or --screenshot");
  return true;
}

std::string AutoplayLaunchUsage() {
  return std::string(engine::LaunchOptionsUsage()) +
         "             [--seed S] [--autoplay [--levels A-B] [--attempts N] [--report FILE] [--idle]]\n"
         "             [--record FILE | --replay FILE [--report FILE]]\n"
         "  --autoplay    the built-in player plays levels A-B (default 0-2), up to N attempts each\n"
         "                (default 1; a won level goes on to the next), and prints one line per attempt\n"
         "  --idle        the player touches once to start each level and never again\n"
         "  --report FILE the session as JSON\n"
         "  --seed S      seeds the game's random numbers (an autoplay session uses 1 by default)\n"
         "  --record FILE records the pointer input of the levels played (by the player, or the\n"
         "                autoplay finger) into FILE, written when the session ends\n"
         "  --replay FILE plays the recorded level again from its recording, on a data folder of its\n"
         "                own, with the recording's seed unless --seed is given, and prints its line\n"
         "                FILE paths that are not absolute are taken inside the data folder\n";
}

}  // namespace pluxo
