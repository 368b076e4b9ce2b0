/*
 * Checks how ParseCommandLine splits arguments into option values and operands, and how the text
 * functions lay out usage, help and version output. The parsing tests build their option table
 * with Rules, whose actions write into a Given, so a test can compare what reached the actions
 * with what came back in the CommandLine and the error string. The layout tests compare finished
 * text, mostly against a limit of 79 columns.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace qx415 {
namespace {

using S = std::vector<std::string>;

// A small table of its own: a flag, an option with a value that refuses
// "bad", and what each was given.
struct Given {
  int flags = 0;
  std::vector<std::string> values;
};

// The actions keep a reference to `given`, so it must outlive the returned table. An action
// returns nullopt to accept a value, or a message that ParseCommandLine puts after the option and
// its value. An empty second string makes the option a flag. The third string, when there is one,
// replaces the value's label in the usage line but not in the option list.
OptionRules Rules(Given& given) {
  return {
      {"--flag", "", "", "a flag",
       [&given](const std::string& v) -> std::optional<std::string> {
         // A flag's action is still handed a string, which must be empty.
         EXPECT_EQ(v, "");
         ++given.flags;
         return std::nullopt;
       }},
      {"--value", "V", "a|b", "takes a value",
       [&given](const std::string& v) -> std::optional<std::string> {
         // The refusal comes before the push, so a refused value is not recorded.
         if (v == "bad") return "not that one";
         given.values.push_back(v);
         return std::nullopt;
       }},
  };
}

struct LineCase {
  S args;
  int flags;
  S values;
  S operands;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << testing::Words(c.args); }

class GoodLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(GoodLines, GiveEachOptionItsValueAndKeepTheOperands) {
  const LineCase& c = GetParam();
  Given given;
  CommandLine line;
  std::string error;
  // Stops here on failure and shows the parser's message, since the counts below would mean
  // nothing.
  ASSERT_TRUE(ParseCommandLine(c.args, Rules(given), line, error)) << error;
  EXPECT_EQ(given.flags, c.flags);
  EXPECT_EQ(given.values, c.values);
  EXPECT_EQ(line.operands, c.operands);
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
}

// An option that takes a value consumes the next argument whatever it looks like, and --value=a=b
// is split at the first equals sign only. A lone dash is an operand. The first -- ends the options
// and is dropped; in the last case a second one follows and is kept as an operand, and the --flag
// between them is not counted.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodLines,
    ::testing::Values(LineCase{S{}, 0, S{}, S{}}, LineCase{S{"--flag", "--flag"}, 2, S{}, S{}},
                      LineCase{S{"--value", "x", "--value=y"}, 0, S{"x", "y"}, S{}},
                      // A value may look like an option or hold a blank or an equals sign.
                      LineCase{S{"--value", "--flag"}, 0, S{"--flag"}, S{}},
                      LineCase{S{"--value=a=b", "--value", "two words"}, 0, S{"a=b", "two words"}, S{}},
                      LineCase{S{"one", "--flag", "two"}, 1, S{}, S{"one", "two"}},
                      LineCase{S{"-"}, 0, S{}, S{"-"}},
                      LineCase{S{"--flag", "--", "--flag", "--value", "--"}, 1, S{},
                               S{"--flag", "--value", "--"}}));

struct BadLineCase {
  S args;
  std::string error;
};
void PrintTo(const BadLineCase& c, std::ostream* os) { *os << testing::Words(c.args); }

class BadLines : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLines, StopWithOneLineNamingTheOption) {
  Given given;
  CommandLine line;
  std::string error;
  EXPECT_FALSE(ParseCommandLine(GetParam().args, Rules(given), line, error));
  EXPECT_EQ(error, GetParam().error);
}

// Names must match in full, so --fla is not taken for --flag. An unknown option is named without
// its =1. An equals sign after a flag is an error even with nothing behind it, and an empty value
// counts as missing in either spelling.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLines,
    ::testing::Values(BadLineCase{S{"--bogus"}, "unknown option --bogus (--help lists them)"},
                      BadLineCase{S{"--bogus=1"}, "unknown option --bogus (--help lists them)"},
                      BadLineCase{S{"-f"}, "unknown option -f (--help lists them)"},
                      BadLineCase{S{"--fla"}, "unknown option --fla (--help lists them)"},
                      BadLineCase{S{"--flag=1"}, "option --flag takes no value"},
                      BadLineCase{S{"--flag="}, "option --flag takes no value"},
                      BadLineCase{S{"--help=1", "--"}, "option --help takes no value"},
                      BadLineCase{S{"--value"}, "option --value needs a value"},
                      BadLineCase{S{"--value="}, "option --value needs a value"},
                      BadLineCase{S{"--value", ""}, "option --value needs a value"},
                      BadLineCase{S{"--value", "bad"}, "--value bad: not that one"},
                      BadLineCase{S{"--value=bad"}, "--value bad: not that one"}));

// Help and version are found wherever they stand before a --, even after an unknown option or a
// value the action would refuse. With both present, help wins in either order.
TEST(HelpAndVersion, WinOverEverythingElseOnTheLine) {
  struct Case {
    S args;
    bool help, version;
  } cases[] = {
      {S{"--bogus", "--help"}, true, false},           {S{"-h"}, true, false},
      {S{"--value", "bad", "--version"}, false, true}, {S{"--version", "--help"}, true, false},
      {S{"--help", "--version"}, true, false},
  };
  for (const Case& c : cases) {
    Given given;
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.args, Rules(given), line, error)) << error;
    EXPECT_EQ(line.help, c.help) << c.args[0];
    EXPECT_EQ(line.version, c.version) << c.args[0];
    EXPECT_EQ(given.values, S{}) << "nothing else is taken";
  }
}

TEST(HelpAndVersion, AfterTheEndOfTheOptionsAreOperands) {
  Given given;
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--", "--help", "--version"}, Rules(given), line, error)) << error;
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(line.operands, (S{"--help", "--version"}));
}

// A newline at the end of the text adds no empty last line, because getline then finds nothing
// more to read.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(UsageLines, WrapBetweenOptionsUnderTheFirstOne) {
  Given given;
  OptionRules rules = Rules(given);
  // These rules are only laid out and never parsed, so they need no action.
  for (const char* name : {"--alpha", "--bravo", "--charlie", "--delta", "--echo", "--foxtrot"})
    rules.push_back({name, "VALUE", "", "", nullptr});
  // Later lines are indented by 12, the length of "Usage: prog ". The first line has 66 columns,
  // and " [--charlie VALUE]" would make it 84. The second reaches 78, so [FILE] goes to a third.
  EXPECT_EQ(UsageLines("prog", rules, "[FILE]"),
            "Usage: prog [--flag] [--value a|b] [--alpha VALUE] [--bravo VALUE]\n"
            "            [--charlie VALUE] [--delta VALUE] [--echo VALUE] [--foxtrot VALUE]\n"
            "            [FILE]\n");
}

TEST(OptionLines, PutTheTextsInOneColumnAndEndWithHelpAndVersion) {
  Given given;
  OptionRules rules = Rules(given);
  // The longest label and three blanks make the column; " and" ends in column 79.
  rules.push_back({"--long", "DIR", "", std::string(60, 'x') + " and more words", nullptr});
  const std::vector<std::string> lines = Lines(OptionLines(rules));
  // Three options, one continuation line for --long, then the help and version lines that
  // OptionLines adds itself.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "  --flag       a flag");
  EXPECT_EQ(lines[1], "  --value V    takes a value");
  EXPECT_EQ(lines[2], "  --long DIR   " + std::string(60, 'x') + " and");
  EXPECT_EQ(lines[3], "               more words");
  // Finding the prefix at position 0 is a starts-with test, which leaves the rest of the wording
  // free.
  EXPECT_EQ(lines[4].rfind("  --help       show", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].rfind("  --version    show", 0), 0u) << lines[5];
}

TEST(Wrapped, FillsLinesUpTo79Columns) {
  std::string text;
  // This gives about 270 characters, enough for the three lines or more that the loop needs.
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  const std::vector<std::string> lines = Lines(Wrapped(text, "Heading: ", 4));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Heading: word0 word1 ", 0), 0u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 79u) << lines[i];
    if (i > 0) {
      EXPECT_EQ(lines[i].rfind("    word", 0), 0u) << lines[i];
    }
    // Full: the next line's first word would not have fitted.
    if (i + 1 < lines.size()) {
      // Takes the word after the four blanks of indentation. If no blank follows it, find returns
      // npos, and the huge length makes substr run to the end of the line.
      const std::string next_word = lines[i + 1].substr(4, lines[i + 1].find(' ', 4) - 4);
      // The 1 is the blank that would have joined the word to this line.
      EXPECT_GT(lines[i].size() + 1 + next_word.size(), 79u) << lines[i];
    }
  }
}

TEST(VersionText, NamesTheProgramItsVersionAndTheLibrarys) {
  EXPECT_EQ(VersionText({"planets", "1.2", ""}),
            std::string("planets 1.2\nQX415 library ") + LibraryVersion() + "\n");
  // An empty version leaves the name alone on its line, without a trailing blank.
  EXPECT_EQ(VersionText({"tool", "", ""}), std::string("tool\nQX415 library ") + LibraryVersion() + "\n");
  EXPECT_STREQ(LibraryVersion(), QX415_PROJECT_VERSION);
}

TEST(ProgramNameOf, IsArgvZeroWithoutItsDirectories) {
  EXPECT_EQ(ProgramNameOf("/usr/local/bin/planets", "x"), "planets");
  EXPECT_EQ(ProgramNameOf("./qx415", "x"), "qx415");
  EXPECT_EQ(ProgramNameOf("qx415-headless", "x"), "qx415-headless");
  EXPECT_EQ(ProgramNameOf("", "fallback"), "fallback");
  // Nothing follows the last slash, so the name would be empty and the fallback is used, as it is
  // for a null argv[0].
  EXPECT_EQ(ProgramNameOf("dir/", "fallback"), "fallback");
  EXPECT_EQ(ProgramNameOf(nullptr, "fallback"), "fallback");
}

TEST(UsageCommand, IsTheCommandOrElseTheName) {
  EXPECT_EQ(UsageCommand({"planets", "1.0", "planets --headless"}), "planets --headless");
  EXPECT_EQ(UsageCommand({"planets", "1.0", ""}), "planets");
}

}  // namespace
}  // namespace qx415
