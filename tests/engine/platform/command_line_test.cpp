/*
 * Checks the command line layer over CLI11: strict number reading, options that report why they
 * refuse a value, and the outcome of a whole read. Each case builds a fresh CommandLine, registers
 * its options and then calls Read, which returns run, help or refused. The outcome also carries
 * the command it belongs to, the reason and the help text, so a caller can print them itself.
 */
#include "engine/platform/command_line.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using namespace engine;
using Kind = CommandLine::Outcome::Kind;

TEST(ReadWholeNumber, TakesOnlyAWholeDecimalNumberInRange) {
  struct Case {
    std::string text;
    bool read;
    int value;
  };
  const Case cases[] = {{"0", true, 0},   {"-5", true, -5},  {"10", true, 10},  {"11", false, 7},
                        {"-6", false, 7}, {"", false, 7},    {"3x", false, 7},  {" 3", false, 7},
                        {"+3", false, 7}, {"2.5", false, 7}, {"0x1", false, 7}, {"99999999999", false, 7}};
  for (const Case& c : cases) {
    // Starts at 7, which no refused row could produce, so the check below shows that a failed read
    // leaves the target untouched.
    int value = 7;
    EXPECT_EQ(ReadWholeNumber(c.text, -5, 10, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  uint32_t seed = 0;
  // The largest 32-bit unsigned value doesn't fit an int, so reading has to work in the target's
  // own type.
  EXPECT_TRUE(ReadWholeNumber("4294967295", uint32_t{0}, UINT32_MAX, seed));
  EXPECT_EQ(seed, 4294967295u);
  EXPECT_FALSE(ReadWholeNumber("-1", uint32_t{0}, UINT32_MAX, seed));
}

// A value that looks like a flag still belongs to the option before it: "--name --wave" sets name
// and leaves wave false. The third form shows that a repeated option keeps its last value.
TEST(CommandLine, AnOptionsValueIsTakenAsItStandsInEitherForm) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--name", "--wave"}, {"--name=--wave"}, {"--name", "x", "--name", "--wave"}}) {
    CommandLine line("prog", "test");
    std::string name;
    bool wave = false;
    line.app().add_option("--name", name);
    line.app().add_flag("--wave", wave);
    EXPECT_EQ(line.Read(args).kind, Kind::Run) << args[0];
    EXPECT_EQ(name, "--wave");
    EXPECT_FALSE(wave);
  }
}

TEST(CommandLine, ARefusedValueNamesTheOptionAndTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"--count", "4"}, "--count: wants 3, not 4"},
      {{"--count=4"}, "--count: wants 3, not 4"},
      {{"--level", "11"}, "--level: needs a whole number from 0 to 10, not \"11\""},
      {{"-1"}, "N: needs a whole number from 0 to 10, not \"-1\""},
  };
  for (const Case& c : cases) {
    CommandLine line("prog", "test");
    // The reader returns whether it accepts the text and fills in the reason if not. Read puts the
    // option's name in front, giving "--count: wants 3, not 4".
    AddReadOption(
        line.app(), "--count",
        [](const std::string& text, std::string& reason) {
          reason = "wants 3, not " + text;
          return text == "3";
        },
        "");
    int level = 0, n = 0;
    AddWholeNumberOption(line.app(), "--level", level, "", 0, 10);
    // A name without dashes makes a positional argument. "-1" must reach it and be refused for its
    // range, not be taken for an unknown flag.
    AddWholeNumberOption(line.app(), "N", n, "", 0, 10);
    const CommandLine::Outcome outcome = line.Read(c.args);
    EXPECT_EQ(outcome.kind, Kind::Refused) << c.args[0];
    EXPECT_EQ(outcome.reason, c.reason);
  }
}

TEST(CommandLine, HelpAndRefusalsBelongToTheCommandChosen) {
  struct Case {
    std::vector<std::string> args;
    Kind kind;
    // The full chain of commands down to the deepest one recognised: "prefs drop" stops at "tool
    // prefs", as drop is no command.
    std::string who;
    std::string helpStart;
  };
  const Case cases[] = {
      {{"--help"}, Kind::Help, "tool", "Does tool things"},
      {{"prefs", "--help"}, Kind::Help, "tool prefs", "Edits preferences"},
      {{"prefs", "set", "-h"}, Kind::Help, "tool prefs set", "Sets a key"},
      {{"prefs", "set"}, Kind::Refused, "tool prefs set", "Sets a key"},
      {{"prefs", "set", "k", "--dir"}, Kind::Refused, "tool prefs set", "Sets a key"},
      {{"prefs", "set", "k", "--dir=d"}, Kind::Run, "tool prefs set", ""},
      {{"prefs", "drop"}, Kind::Refused, "tool prefs", "Edits preferences"},
  };
  for (const Case& c : cases) {
    CommandLine line("tool", "Does tool things");
    std::string dir, key;
    // Registered on the top command only, yet "prefs set k --dir=d" is expected to run, so
    // subcommands must pass options they don't know up to their parent.
    line.app().add_option("--dir", dir, "A folder");
    CLI::App* prefs = line.app().add_subcommand("prefs", "Edits preferences");
    prefs->add_subcommand("set", "Sets a key")->add_option("KEY", key)->required();
    const CommandLine::Outcome outcome = line.Read(c.args);
    EXPECT_EQ(outcome.kind, c.kind) << c.args.back() << ": " << outcome.reason;
    EXPECT_EQ(outcome.who, c.who) << c.args.back();
    // rfind with position 0 can match only at the start, so this is a prefix test. The empty
    // string in the Run row matches any help text.
    EXPECT_EQ(outcome.help.rfind(c.helpStart, 0), 0u) << outcome.help;
    if (c.kind == Kind::Help) {
      EXPECT_NE(outcome.help.find("usage: " + c.who), std::string::npos) << outcome.help;
    }
  }
}
