/*
 * Declares the game's command-line flags on a CLI11 app and ties them to the fields of an
 * AutoplayOptions, which a later parse fills in. ReadLevelRange turns the text of --levels into a
 * range during that parse. Once the flags exist, the rules between them are attached: which ones
 * need --autoplay, which ones shut each other out, and the either-or condition of --report,
 * checked by a callback when parsing is complete.
 */
#include "game/autoplay/autoplay_options.hpp"

#include "engine/platform/command_line.hpp"

namespace pluxo {

namespace {

// Group names are headings in the help text; they do not affect how an option is parsed.
constexpr const char* SessionGroup = "Autoplay session";
constexpr const char* RecorderGroup = "Recorder";

// "A-B" or "N", with 0 <= A <= B <= LevelRange::Highest.
bool ReadLevelRange(const std::string& text, LevelRange& out) {
  const size_t dash = text.find('-');
  LevelRange range;
  if (dash == std::string::npos) {
    if (!engine::ReadWholeNumber(text, 0, LevelRange::Highest, range.first)) return false;
    // A single number is a range of one level: "5" gives first 5 and last 5.
    range.last = range.first;
  } else if (!engine::ReadWholeNumber(text.substr(0, dash), 0, LevelRange::Highest, range.first) ||
             !engine::ReadWholeNumber(text.substr(dash + 1), range.first, LevelRange::Highest, range.last)) {
    // The second number is read with the first as its lower bound, so "3-3" passes and "7-3" ends
    // here.
    return false;
  }
  // The result is copied out only after both ends were read, so a refused text leaves the caller's
  // range as it was.
  out = range;
  return true;
}

}  // namespace

void AddAutoplayOptions(CLI::App& app, AutoplayOptions& options) {
  // The seed is an optional, so leaving the flag out differs from giving --seed 1, even though
  // SessionSeed() answers 1 for both.
  engine::AddWholeNumberOption(app, "--seed", options.seed,
                               "Seeds the game's random numbers (an autoplay session uses " +
                                   std::to_string(AutoplayOptions::DefaultSeed) + " by default)")
      ->type_name("S");
  app.add_flag("--developer-build", options.developerBuild,
               "Runs as a developer build, which adds the on-device console, whatever the build");

  CLI::Option* autoplay =
      app.add_flag("--autoplay", options.autoplay,
                   "The built-in player plays the levels and prints one line per attempt and a total")
          ->group(SessionGroup);
  CLI::Option* levels =
      engine::AddReadOption(
          app, "--levels",
          [&options](const std::string& text, std::string& reason) {
            if (ReadLevelRange(text, options.levels)) return true;
            reason = "needs A-B (or one level N) with 0 <= A <= B <= " + std::to_string(LevelRange::Highest) +
                     ", not \"" + text + "\"";
            return false;
          },
          "The levels played, both ends included")
          ->type_name("A-B")
          ->default_str(std::to_string(options.levels.first) + "-" + std::to_string(options.levels.last));
  // With expected(0, 1) the number may be left out, and CLI11 then reads the default string, so a
  // bare --follow-game plays 3 levels.
  CLI::Option* followGame = engine::AddWholeNumberOption(
                                app, "--follow-game", options.followGameLevels,
                                "Plays N levels in the game's own order from a fresh player: after a win, the level "
                                "the game goes on to (bonus levels, with their gems, included); in place of --levels",
                                1, LevelRange::Highest)
                                ->type_name("[N]")
                                ->expected(0, 1)
                                ->default_str(std::to_string(AutoplayOptions::DefaultFollowGameLevels))
                                ->excludes(levels);
  // These options share the rules set in the loop below; a new flag that only makes sense in an
  // autoplay session belongs in this array.
  CLI::Option* session[] = {
      levels,
      followGame,
      engine::AddWholeNumberOption(app, "--attempts", options.attempts,
                                   "Tries per level; a won level goes on to the next", 1, AutoplayOptions::MostAttempts)
          ->default_str(std::to_string(options.attempts)),
      app.add_flag("--idle", options.idle, "The player touches once to start each level and never again"),
      app.add_flag("--take-videos", options.takeVideos,
                   "On the level-end screens the player takes every offer (continue, triple gems, a skin) and "
                   "watches its video, in place of turning the offers down"),
  };
  CLI::Option* report = engine::AddPathOption(
                            app, "--report", [&options](const std::string& path) { options.reportPath = path; },
                            "Writes the session as JSON")
                            ->type_name("FILE")
                            ->group(SessionGroup);
  // Recording does not need --autoplay, since a person's play can be recorded too, so this option
  // stays out of the session array.
  CLI::Option* record =
      engine::AddPathOption(
          app, "--record", [&options](const std::string& path) { options.recordPath = path; },
          "Records the pointer input of the levels played (by the player, or the autoplay finger) into FILE, "
          "written when the session ends; a relative FILE is taken inside the data folder")
          ->type_name("FILE")
          ->group(RecorderGroup);
  CLI::Option* replay =
      engine::AddPathOption(
          app, "--replay", [&options](const std::string& path) { options.replayPath = path; },
          "Plays the level of a recording again, steered by it, on a data folder of its own and with the "
          "recording's seed unless --seed is given, and prints its line; a relative FILE is taken inside the data "
          "folder")
          ->type_name("FILE")
          ->group(RecorderGroup);
  // CLI11 notes an exclusion on both options, so one call refuses the pair whichever is given
  // first.
  record->excludes(replay);
  for (CLI::Option* option : session) {
    option->group(SessionGroup)->needs(autoplay);
    replay->excludes(option);
  }
  // A replay is a session too: it may write its report.
  app.parse_complete_callback([report, autoplay, replay] {
    // needs() can't express "one or the other", so the counts are compared here. The pointers are
    // captured by value because the callback runs after this function has returned, while the app
    // still owns the options.
    if (report->count() > 0 && autoplay->count() == 0 && replay->count() == 0)
      throw CLI::RequiresError("--report", "--autoplay or --replay");
  });
  // The lookup gives null for a flag not declared on the app, which is then skipped. The engine's
  // flags must therefore be declared before this call, or the exclusions are silently left out.
  for (const char* endsTheRun : {"--frames", "--screenshot"})
    if (CLI::Option* engineFlag = app.get_option_no_throw(endsTheRun)) {
      autoplay->excludes(engineFlag);
      replay->excludes(engineFlag);
    }
}

}  // namespace pluxo
