// qx415-headless as a command: these runs go through the built program.

#include <stdlib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/spawn_headless.h"

namespace qx415 {
namespace {

using testing::Lines;
using testing::SpawnedRun;
using testing::SpawnHeadless;
using S = std::vector<std::string>;

// Owns a fresh directory under /tmp for the length of a test. If creation fails, path_ stays empty
// and the destructor removes nothing.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X in place, so the name has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/qx415-headless-XXXXXX";
    if (mkdtemp(name)) path_ = name;
  }
  ~TempDir() {
    // With an error_code, remove_all reports a failed removal there. A filesystem_error thrown out
    // of a destructor would terminate the whole test program.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = path_ + "/" + name;
    // Binary mode keeps "\r\n" in a script as given. The unnamed stream is closed at the end of
    // this statement, so the file is complete before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::string path_;
};

TEST(HeadlessCli, HelpPrintsTheUsageAndExitsZero) {
  // Help has to win over an unknown option and over --version, in either position. The "Foo" on
  // standard input is a script error that would give status 2, so status 0 also shows that no
  // script was parsed.
  for (const S& args : {S{"--help"}, S{"--mouse", "-h", "--bogus"}, S{"--version", "--help"}}) {
    const SpawnedRun run = SpawnHeadless(args, "Foo");
    EXPECT_EQ(run.exit_code, 0);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // text after the usage lines is left open.
    EXPECT_EQ(run.out.rfind("Usage: qx415-headless [--adapter mono|cga|ega|mcga|vga] [--mode N] [--mouse]\n"
                            "                      [--no-mouse] [--pointing] [--drive DIR] [--cwd PATH]\n",
                            0),
              0u)
        << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(HeadlessCli, HelpListsEveryOptionAndTheScriptWordsIn79Columns) {
  const SpawnedRun run = SpawnHeadless({"--help"});
  for (const std::string& line : Lines(run.out)) EXPECT_LE(line.size(), 79u) << line;
  // The line break and two spaces in front and the space behind demand an entry of its own in the
  // list. A mention in the usage lines, such as "[--mouse]", does not count.
  for (const char* option : {"--adapter A", "--mode N", "--mouse", "--no-mouse", "--pointing", "--drive DIR",
                             "--cwd PATH", "--attrs", "--png DIR", "--help", "--version"})
    EXPECT_NE(run.out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  for (const char* word : {"\"text\"", "0xNN", "Alt+A", "click:left", "move:up", "wait:MS", "screen"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

TEST(HeadlessCli, VersionGivesTheProgramsAndTheLibrarysAndExitsZero) {
  // Program and library are expected to report the same project version, one line each.
  const std::string expected = std::string("qx415-headless ") + QX415_PROJECT_VERSION + "\nQX415 library " +
                               QX415_PROJECT_VERSION + "\n";
  // --version wins over an unknown option and over two script names, both of which are refused
  // with status 2 when they stand without it.
  for (const S& args : {S{"--version"}, S{"--bogus", "--version"}, S{"--version", "a.txt", "b.txt"}}) {
    const SpawnedRun run = SpawnHeadless(args, "Foo");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
  }
}

// The script goes to standard input. The message is given without the "qx415-headless: " prefix
// and the final line end, which the test adds.
struct ScriptErrorCase {
  const char* script;
  const char* message;
};
// GoogleTest finds PrintTo through the parameter's type and uses it when it prints a case. The
// quoted form keeps line breaks and control characters readable.
void PrintTo(const ScriptErrorCase& c, std::ostream* os) { *os << testing::Quoted(c.script); }

class HeadlessScriptError : public ::testing::TestWithParam<ScriptErrorCase> {};

TEST_P(HeadlessScriptError, IsOneLineNamingLineAndWordAndNothingRuns) {
  const SpawnedRun run = SpawnHeadless({}, GetParam().script);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, std::string("qx415-headless: ") + GetParam().message + "\n");
  // Several of these scripts have a good "screen" before the bad word. Empty output therefore
  // shows that the whole script is parsed before the program starts.
  EXPECT_EQ(run.out, "") << "no screen may be written for a bad script";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessScriptError,
    ::testing::Values(ScriptErrorCase{"screen Enter\n  Foo Esc", "line 2: unknown word: Foo"},
                      ScriptErrorCase{"screen\n# \"not a text\n\"abc\nEsc",
                                      "line 3: text without its closing quote: \"abc"},
                      ScriptErrorCase{"Esc\n\n\"a\xE2\x82\xAC\"",
                                      "line 3: character not in code page 437: \xE2\x82\xAC"},
                      ScriptErrorCase{"screen\x01", "line 1: unknown word: screen\\x01"},
                      ScriptErrorCase{"wait:10 move:up:x", "line 1: unknown word: move:up:x"}));

TEST(HeadlessCli, ReadsTheScriptFileRatherThanStandardInput) {
  TempDir dir;
  // The comment has to end at its line break, or the second "screen" would be lost, and "\r\n" has
  // to separate words as "\n" does.
  const std::string file = dir.Write("run.txt", "screen  # the first screen\r\nscreen\r\nEsc Esc\r\n");
  const SpawnedRun run = SpawnHeadless({file}, "Foo");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Screens() leaves out the end dump: two "screen" words give 2, and the dump at the end is
  // reached through End().
  EXPECT_EQ(run.Screens().size(), 2u);
  EXPECT_TRUE(run.End().end);
}

TEST(HeadlessCli, ReadsStandardInputForADash) {
  const SpawnedRun run = SpawnHeadless({"-"}, "screen Esc Esc");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.Screens().size(), 1u);
}

TEST(HeadlessCli, AnUnreadableScriptIsOneLineAndStatusTwo) {
  TempDir dir;
  // The first path does not exist. The second does, but it is the directory itself, so the reason
  // must come from the actual failure. Standard input holds a good script, which must not be used
  // instead.
  const struct {
    std::string path, reason;
  } cases[] = {{dir.path() + "/missing.txt", "No such file or directory"}, {dir.path(), "Is a directory"}};
  for (const auto& c : cases) {
    const SpawnedRun run = SpawnHeadless({c.path}, "screen");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "qx415-headless: cannot read the script " + c.path + ": " + c.reason + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// An endless script is refused once it is longer than a script may be,
// before it takes the memory; a word too long, where it stands.
TEST(HeadlessCli, AScriptBeyondTheLimitsIsOneLineAndStatusTwo) {
  const SpawnedRun endless = SpawnHeadless({"/dev/zero"});
  EXPECT_EQ(endless.exit_code, 2);
  EXPECT_EQ(endless.err, "qx415-headless: the script is longer than 16 MiB\n");
  EXPECT_EQ(endless.out, "");
  // The word has 70000 + 2 quotes = 70002 bytes, more than 64 KiB (65536), while the script stays
  // far below 16 MiB. So it is the word limit that is met here.
  const SpawnedRun long_word = SpawnHeadless({}, "screen\n\"" + std::string(70000, 'x') + "\"");
  EXPECT_EQ(long_word.exit_code, 2);
  // A long word is cut in the message to its first 40 characters, here the opening quote and 39 x,
  // followed by "...".
  EXPECT_EQ(long_word.err,
            "qx415-headless: line 2: word longer than 64 KiB: \"" + std::string(39, 'x') + "...\n");
  EXPECT_EQ(long_word.out, "");
}

// Options that choose the machine, and the number of columns its dumps must have. The height is 25
// rows in every case.
struct GeometryCase {
  S options;
  int width;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << testing::Words(c.options); }

class HeadlessDumps : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(HeadlessDumps, AreAsWideAsTheScreenOfTheMode) {
  S options = GetParam().options;
  // Each case runs twice, first plain and then with --attrs added to the same options.
  for (const bool attrs : {false, true}) {
    if (attrs) options.push_back("--attrs");
    const SpawnedRun run = SpawnHeadless(options, "screen Esc Esc");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0].header.rfind("--- screen 1 cursor=", 0), 0u) << run.dumps[0].header;
    EXPECT_TRUE(run.dumps[1].end);
    for (const auto& d : run.dumps) {
      EXPECT_EQ(d.Height(), 25);
      EXPECT_EQ(d.Width(), GetParam().width);
      EXPECT_EQ(d.attrs.size(), attrs ? 25u : 0u);
      if (attrs) {
        // An attribute takes two hex digits a cell, so a row of 80 columns has 160 characters and
        // one of 40 has 80.
        EXPECT_EQ(d.attrs[24].size(), 2u * GetParam().width);
      }
    }
  }
}

// Modes 0 and 1 give 40 columns, the others 80. Naming an adapter without a mode leaves the width
// at 80.
INSTANTIATE_TEST_SUITE_P(Modes, HeadlessDumps,
                         ::testing::Values(GeometryCase{S{}, 80}, GeometryCase{S{"--mode", "0"}, 40},
                                           GeometryCase{S{"--mode", "1"}, 40},
                                           GeometryCase{S{"--mode", "2"}, 80},
                                           GeometryCase{S{"--adapter", "mono"}, 80},
                                           GeometryCase{S{"--adapter", "cga", "--mode", "1"}, 40},
                                           GeometryCase{S{"--adapter", "ega", "--mode", "7", "--mouse"}, 80},
                                           GeometryCase{S{"--adapter", "mcga"}, 80}));

TEST(HeadlessCli, TheProgramEndingByItselfGivesItsStatusAndTheEndDump) {
  // Two Esc end the program whether or not a splash takes the first.
  const SpawnedRun run = SpawnHeadless({}, "Esc Esc");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  // The script has no "screen", so the end dump is the only one.
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_TRUE(run.dumps[0].end);
  EXPECT_EQ(run.dumps[0].shape, "normal") << "the program restores the cursor as it ends";
}

TEST(HeadlessCli, AnEmptyScriptEndsAtTheFirstPoll) {
  // A script of one comment holds no events. The run is stopped where the program first asks for
  // input, and this still counts as a success with status 0.
  const SpawnedRun run = SpawnHeadless({}, "# nothing\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].shape, "hidden") << "the program was stopped while it hid the cursor";
}

TEST(HeadlessCli, WritesEveryScreenInOrder) {
  std::string script;
  for (int i = 0; i < 300; ++i) script += "screen\n";
  // With attributes a dump is at least 25 * (81 + 161) = 6050 bytes, so 301 of them exceed 1.8 MB.
  // Output of that size must arrive complete and in order.
  const SpawnedRun run = SpawnHeadless({"--attrs"}, script + "Esc Esc");
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.dumps.size(), 301u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(run.dumps[static_cast<size_t>(i)].number, i + 1);
  EXPECT_TRUE(run.dumps[300].end);
}

TEST(HeadlessCli, RunsWithAHostDirectoryAsDriveC) {
  TempDir dir;
  // The C++ literal "\\" is a single backslash, the root of drive C, which exists even though the
  // host directory is empty.
  const SpawnedRun run = SpawnHeadless({"--drive", dir.path(), "--cwd", "\\"}, "Esc Esc");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// Gives the first n bytes of a file. A missing file or one shorter than n makes the read fail and
// gives an empty string, which then fails the comparison.
std::string FileStart(const std::string& path, size_t n) {
  std::ifstream f(path, std::ios::binary);
  std::string s(n, '\0');
  f.read(s.data(), static_cast<std::streamsize>(n));
  return f ? s : "";
}

TEST(HeadlessCli, PngDrawsEveryDumpIntoTheDirectory) {
  TempDir dir;
  const std::string pictures = dir.path() + "/pictures";  // made when missing
  const SpawnedRun run = SpawnHeadless({"--png", pictures}, "screen screen Esc Esc");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.dumps.size(), 3u) << "the text dumps are written as well";
  // Screen numbers are padded to four digits and the last dump is called "end". The eight bytes
  // compared are the signature that starts a PNG file.
  for (const char* name : {"screen-0001.png", "screen-0002.png", "end.png"})
    EXPECT_EQ(FileStart(pictures + "/" + name, 8), "\x89PNG\r\n\x1A\n") << name;
  // Two "screen" words make two numbered pictures. The end dump must not take the next number.
  EXPECT_FALSE(std::filesystem::exists(pictures + "/screen-0003.png"));
}

TEST(HeadlessCli, PngIntoAFileIsRefused) {
  TempDir dir;
  const std::string file = dir.Write("plain.txt", "x");
  // The path exists but is a plain file. The script is good, so the empty output shows that the
  // directory is checked before the program runs.
  const SpawnedRun run = SpawnHeadless({"--png", file}, "screen Esc Esc");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "qx415-headless: --png " + file + ": not a directory\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace qx415
