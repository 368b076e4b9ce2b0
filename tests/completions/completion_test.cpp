// Where the options are written down besides --help: the bash completion
// of both programs, run in bash as the shell runs it (the words so far in
// COMP_WORDS, the candidates in COMPREPLY), the manual pages and the
// README.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_tree.h"

#if defined(QX415_PROGRAM_qx415) && defined(QX415_PROGRAM_qx415_headless)

namespace qx415 {
namespace {

using S = std::vector<std::string>;
constexpr const char* kBash = "/bin/bash";
const std::string kScript = std::string(QX415_SOURCE_DIR) + "/completions/qx415.bash";

// Wraps a word so that bash takes it literally. An apostrophe closes the quotes, adds an escaped
// one and opens them again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (const char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The candidates for the last of `words`, sorted; run in `dir`.
S Complete(const S& words, const std::string& dir = ".") {
  // The steps are joined with && so that a failure to load the completion or to enter the
  // directory shows in the exit code checked below.
  std::string script = "source " + Quoted(kScript) + " && cd " + Quoted(dir) + " && COMP_WORDS=(";
  for (const std::string& w : words) script += Quoted(w) + " ";
  // COMP_CWORD is the index of the last word, the one being completed, so the list must not be
  // empty: three words give 2.
  script +=
      "); COMP_CWORD=" + std::to_string(words.size() - 1) + "; _qx415 && printf '%s\\n' \"${COMPREPLY[@]}\"";
  // The first two flags keep the user's own bash startup files from changing the result.
  const testing::CommandRun run = testing::RunCommand(kBash, {"--norc", "--noprofile", "-c", script});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  S lines;
  std::istringstream in(run.out);
  // With no candidates printf still prints one empty line, which must not count as a candidate.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  // Sorted as text, so the expected lists have to be in that order too: 16, 256, 8.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The options a program's --help lists, from its lines "  --name ...".
S OptionsOfHelp(const char* program) {
  const testing::CommandRun run = testing::RunCommand(program, {"--help"});
  S options;
  std::istringstream in(run.out);
  // The name runs from the dashes to the next space, so a line "  --mode N" gives --mode. With no
  // space the length is larger than the line, and substr stops at the line's end.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  --", 0) == 0) options.push_back(line.substr(2, line.find(' ', 2) - 2));
  std::sort(options.begin(), options.end());
  return options;
}

struct CompletionCase {
  // GoogleTest calls this to show a failed case as its words.
  friend void PrintTo(const CompletionCase& c, std::ostream* os) {
    for (const std::string& w : c.words) *os << "'" << w << "' ";
  }
  S words;
  S candidates;
};

class Completions : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completions, OfferWhatTheProgramsTake) {
  // Without bash nothing can run the completion, so the test is skipped and not failed.
  if (access(kBash, X_OK) != 0) GTEST_SKIP() << "no bash";
  EXPECT_EQ(Complete(GetParam().words), GetParam().candidates);
}

// Bash splits a word at =, so --adapter=e arrives as three words, --adapter, = and e; the rows
// with "=" stand for that form. Rows with the same prefix but another program show that the offer
// depends on the first word, which may have a folder in front.
INSTANTIATE_TEST_SUITE_P(
    Table, Completions,
    ::testing::Values(CompletionCase{S{"qx415", "--ad"}, S{"--adapter"}},
                      CompletionCase{S{"qx415", "--a"}, S{"--adapter"}},
                      CompletionCase{S{"qx415-headless", "--a"}, S{"--adapter", "--attrs"}},
                      CompletionCase{S{"/usr/bin/qx415-headless", "--p"}, S{"--png", "--pointing"}},
                      CompletionCase{S{"qx415", "--p"}, S{"--place", "--pointing"}},
                      CompletionCase{S{"qx415", "--no"}, S{"--no-mouse"}},
                      CompletionCase{S{"qx415", "--adapter", ""}, S{"cga", "ega", "mcga", "mono", "vga"}},
                      CompletionCase{S{"qx415-headless", "--adapter", "m"}, S{"mcga", "mono"}},
                      CompletionCase{S{"qx415", "--adapter", "=", "e"}, S{"ega"}},
                      CompletionCase{S{"qx415", "--mode", "="}, S{"0", "1", "2", "3", "7"}},
                      CompletionCase{S{"qx415", "--mode", ""}, S{"0", "1", "2", "3", "7"}},
                      CompletionCase{S{"qx415", "--cwd", ""}, S{}},
                      CompletionCase{S{"qx415", "--colors", "t"}, S{"theme", "truecolor"}},
                      CompletionCase{S{"qx415", "--colors", "=", ""},
                                     S{"16", "256", "8", "auto", "theme", "truecolor"}},
                      CompletionCase{S{"qx415", "--place", ""}, S{"centre", "top-left"}},
                      CompletionCase{S{"qx415-headless", "--pl"}, S{}},
                      CompletionCase{S{"qx415-headless", "--c"}, S{"--cast", "--cast-keys", "--cwd"}},
                      CompletionCase{S{"qx415", "--mouse", "-"},
                                     S{"--adapter", "--colors", "--cwd", "--drive", "--help", "--mode",
                                       "--mouse", "--no-mouse", "--place", "--pointing", "--version"}}));

TEST(Completions, OfferDirectoriesForDirectoriesAndFilesForTheScript) {
  if (access(kBash, X_OK) != 0) GTEST_SKIP() << "no bash";
  testing::TempTree tree;
  // The prefix p fits all three names, pl fits plans and play.txt, and only play.txt is a file, so
  // the calls below tell directories from files.
  tree.Dir("pictures");
  tree.Dir("plans");
  tree.File("play.txt");
  EXPECT_EQ(Complete({"qx415-headless", "--png", "p"}, tree.root()), (S{"pictures", "plans"}));
  EXPECT_EQ(Complete({"qx415", "--drive", "pl"}, tree.root()), (S{"plans"}));
  EXPECT_EQ(Complete({"qx415-headless", "--mouse", "pl"}, tree.root()), (S{"plans", "play.txt"}));
  // The second -- is the start of a file name here, and no name in the tree begins so.
  EXPECT_EQ(Complete({"qx415-headless", "--", "--"}, tree.root()), (S{})) << "only files after --";
  EXPECT_EQ(Complete({"qx415", "pl"}, tree.root()), (S{})) << "qx415 takes no file";
}

// The completion offers exactly the options each program's --help lists.
TEST(Completions, KnowEveryOptionOfBothPrograms) {
  if (access(kBash, X_OK) != 0) GTEST_SKIP() << "no bash";
  for (const char* program : {QX415_PROGRAM_qx415, QX415_PROGRAM_qx415_headless}) {
    const S help = OptionsOfHelp(program);
    // A help text that gave no options would otherwise match a completion that offers none.
    EXPECT_GE(help.size(), 8u) << program;
    const std::string name = std::filesystem::path(program).filename();
    EXPECT_EQ(Complete({name, "--"}), help) << program;
  }
}

// The manual page of each program describes every option its --help lists.
TEST(ManPages, DescribeEveryOption) {
  for (const char* program : {QX415_PROGRAM_qx415, QX415_PROGRAM_qx415_headless}) {
    const std::string name = std::filesystem::path(program).filename();
    std::ifstream page(std::string(QX415_SOURCE_DIR) + "/man/" + name + ".1");
    ASSERT_TRUE(page) << name;
    std::stringstream text;
    text << page.rdbuf();
    // roff writes each dash of an option as \-; an option's entry is a .B or .BI line.
    for (const std::string& option : OptionsOfHelp(program)) {
      // An option such as --no-mouse is looked for as \-\-no\-mouse.
      std::string roff;
      for (const char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
      const std::string entry = text.str();
      // The newline in front and the newline or space behind make the match exact, so an entry for
      // --cast-keys does not pass for --cast.
      EXPECT_TRUE(entry.find("\n.B " + roff + "\n") != std::string::npos ||
                  entry.find("\n.BI " + roff + " ") != std::string::npos)
          << name << ".1 has no entry for " << option;
    }
  }
}

// The README quotes each program's --help in full, after "`PROGRAM --help`:".
TEST(Readme, QuotesEachProgramsHelpAsItIs) {
  std::ifstream file(std::string(QX415_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  for (const char* program : {QX415_PROGRAM_qx415, QX415_PROGRAM_qx415_headless}) {
    const std::string name = std::filesystem::path(program).filename();
    const std::string intro = "`" + name + " --help`:\n\n```\n";
    const size_t start = readme.find(intro);
    ASSERT_NE(start, std::string::npos) << "the README quotes no " << name << " --help";
    const size_t from = start + intro.size();
    // The quote ends at the next closing fence; without one it takes the rest of the README.
    const std::string quoted = readme.substr(from, readme.find("```\n", from) - from);
    // Compared byte for byte, line ends included, so a changed help text needs the README changed
    // with it.
    EXPECT_EQ(quoted, testing::RunCommand(program, {"--help"}).out) << name;
  }
}

}  // namespace
}  // namespace qx415

#endif
