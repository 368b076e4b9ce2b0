/*
 * Checks how a list of arguments becomes a HeadlessOptions, and which lists are refused. Accepted
 * lists are parsed in the test process by ParseHeadlessOptions, and the tests read the fields it
 * fills. Most refusals go through the built program instead, so that the line on standard error
 * and the exit status are checked as well. The rules for DOS directory paths and for picture file
 * names are tested directly on their functions. Some tests parse twice into one object, because a
 * parse must not keep values from the one before.
 */
#include <qx415/frontends/headless/headless_options.h>
#include <qx415/frontends/headless/headless_run.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/spawn_headless.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

// The fields after args are what the arguments must produce. The one mouse flag is compared with
// both mouse_driver and mouse of the profile.
struct GoodCase {
  std::vector<std::string> args;
  Adapter adapter;
  uint8_t mode;
  bool mouse;
  bool attrs;
  std::string script;
};
void PrintTo(const GoodCase& c, std::ostream* os) { *os << testing::Words(c.args); }

class GoodOptions : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodOptions, TakeTheScriptAndTheDumpOptions) {
  const GoodCase& c = GetParam();
  HeadlessOptions o;
  std::string error;
  // A failed parse ends the test here and prints the parser's own error, since the fields would
  // tell nothing.
  ASSERT_TRUE(ParseHeadlessOptions(c.args, o, error)) << error;
  EXPECT_EQ(o.profile.adapter, c.adapter);
  EXPECT_EQ(o.profile.startup_mode, c.mode);
  EXPECT_EQ(o.profile.mouse_driver, c.mouse);
  EXPECT_EQ(o.profile.mouse, c.mouse);
  EXPECT_EQ(o.attrs, c.attrs);
  EXPECT_EQ(o.script, c.script);
  EXPECT_FALSE(o.help);
}

// The machine's options alone are in machine_options_test.cpp, where both
// programs read them.
using S = std::vector<std::string>;
// Without arguments the machine is a VGA in mode 3 and the script is "-", standard input. After
// "--" nothing is an option any more: in the last row "--mouse" is the script's name and the mouse
// stays off.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodOptions,
    ::testing::Values(GoodCase{S{}, Adapter::kVga, 3, false, false, "-"},
                      GoodCase{S{"--mouse", "--attrs", "run.txt"}, Adapter::kVga, 3, true, true, "run.txt"},
                      GoodCase{S{"-"}, Adapter::kVga, 3, false, false, "-"},
                      GoodCase{S{"--", "--mouse"}, Adapter::kVga, 3, false, false, "--mouse"}));

TEST(DriveOptions, SetUpDriveCOnTheHostDirectory) {
  testing::TempTree tree;
  tree.Dir("docs/sub.d");
  HeadlessOptions o;
  std::string error;
  // The host directory is docs/sub.d in lower case and the DOS path is in upper case, so the
  // lookup has to ignore case. The path is then kept as it was typed.
  ASSERT_TRUE(ParseHeadlessOptions({"--drive", tree.root(), "--cwd", "\\DOCS\\SUB.D"}, o, error)) << error;
  EXPECT_EQ(o.profile.drive_root, tree.root());
  EXPECT_EQ(o.profile.current_dir, "\\DOCS\\SUB.D");
}

TEST(DriveOptions, RefuseACurrentDirectoryThatIsNotThere) {
  testing::TempTree tree;
  HeadlessOptions o;
  std::string error;
  EXPECT_FALSE(ParseHeadlessOptions({"--drive", tree.root(), "--cwd", "\\NOPE"}, o, error));
  // Only the offending name is required in the message, not its wording.
  EXPECT_NE(error.find("NOPE"), std::string::npos) << error;
}

TEST(PngOption, KeepsItsDirectory) {
  HeadlessOptions o;
  std::string error;
  ASSERT_TRUE(ParseHeadlessOptions({"--png", "out/pictures"}, o, error)) << error;
  EXPECT_EQ(o.png_dir, "out/pictures");
  // The same object is parsed into again: png_dir must return to empty and not keep
  // "out/pictures".
  ASSERT_TRUE(ParseHeadlessOptions({}, o, error));
  EXPECT_EQ(o.png_dir, "");
}

TEST(PngOption, NamesFilesAfterTheDumps) {
  // The number is padded to at least four digits and never cut: 1 gives 0001, while 12345 keeps
  // its five digits. A title without a number becomes the file name as it is.
  EXPECT_EQ(PngFileName("screen 1"), "screen-0001.png");
  EXPECT_EQ(PngFileName("screen 42"), "screen-0042.png");
  EXPECT_EQ(PngFileName("screen 12345"), "screen-12345.png");
  EXPECT_EQ(PngFileName("end"), "end.png");
}

TEST(RecordingOptions, KeepTheirFilesAndTheLongestWait) {
  HeadlessOptions o;
  std::string error;
  // A value may follow as the next argument or after "=", and both forms are mixed here.
  ASSERT_TRUE(ParseHeadlessOptions(
      {"--gif", "run.gif", "--cast=run.cast", "--cast-keys", "--max-wait", "750"}, o, error))
      << error;
  EXPECT_EQ(o.gif_file, "run.gif");
  EXPECT_EQ(o.cast_file, "run.cast");
  EXPECT_TRUE(o.cast_keys);
  EXPECT_EQ(o.max_wait_ms, 750u);
  // This parse names no cast file, so cast_file and cast_keys from the parse above must be gone.
  ASSERT_TRUE(ParseHeadlessOptions({"--gif", "run.gif", "--png", "dir", "--max-wait=1"}, o, error)) << error;
  EXPECT_EQ(o.cast_file, "");
  EXPECT_FALSE(o.cast_keys);
  EXPECT_EQ(o.png_dir, "dir");
  EXPECT_EQ(o.max_wait_ms, 1u);
  ASSERT_TRUE(ParseHeadlessOptions({}, o, error));
  EXPECT_EQ(o.gif_file, "");
  // Zero means that no longest wait was given. It cannot come from the command line, where
  // --max-wait 0 is refused.
  EXPECT_EQ(o.max_wait_ms, 0u);
}

TEST(HelpOption, WinsOverEverythingElse) {
  HeadlessOptions o;
  std::string error;
  // The unknown option stands before --help and is still no error. A parser that stopped at the
  // first bad argument would fail here.
  ASSERT_TRUE(ParseHeadlessOptions({"--bogus", "--help"}, o, error));
  EXPECT_TRUE(o.help);
  ASSERT_TRUE(ParseHeadlessOptions({"-h"}, o, error));
  EXPECT_TRUE(o.help);
}

struct PathCase {
  const char* path;
  bool good;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << testing::Quoted(c.path); }

class DosPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(DosPath, IsADirectoryPathOfShortNames) {
  EXPECT_EQ(IsDosDirectoryPath(GetParam().path), GetParam().good) << GetParam().path;
}

// A good path starts with one backslash, and each part has 1 to 8 characters, then optionally a
// dot and 1 to 3 more, in either letter case. A drive letter, a doubled or trailing backslash, an
// empty name or extension, a blank, a wildcard and a character outside ASCII are refused. Of the
// two long paths, the first has 7 * 8 + 6 = 62 characters after the root and passes; "\H" makes it
// 64, which is too long.
INSTANTIATE_TEST_SUITE_P(
    Table, DosPath,
    ::testing::Values(
        PathCase{"\\", true}, PathCase{"\\DOCS", true}, PathCase{"\\docs", true},
        PathCase{"\\WORK\\SRC", true}, PathCase{"\\LONGNA~1\\A.TXT", true}, PathCase{"\\EIGHTCHR.EXT", true},
        PathCase{"\\A_B-C$", true}, PathCase{"", false}, PathCase{"DOCS", false}, PathCase{"C:\\DOCS", false},
        PathCase{"\\DOCS\\", false}, PathCase{"\\\\DOCS", false}, PathCase{"\\NINECHARS", false},
        PathCase{"\\A.TOOL", false}, PathCase{"\\A.B.C", false}, PathCase{"\\A.", false},
        PathCase{"\\.A", false}, PathCase{"\\A B", false}, PathCase{"\\A*", false}, PathCase{"\\A/B", false},
        PathCase{"\\\xC3\xA9", false},
        // 63 characters after the root is the most DOS takes.
        PathCase{"\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG", true},
        PathCase{"\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\H", false}));

// Through the program: one line on standard error, exit status 2,
// nothing run (no dump at all). A case or two of each way an option is
// refused; the machine's options are all in machine_options_test.cpp.
struct BadCase {
  // The message leaves out the program's prefix and the line end, which the test adds.
  std::vector<std::string> args;
  std::string message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << testing::Words(c.args); }

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreRefusedWithOneLineAndStatusTwo) {
  const BadCase& c = GetParam();
  // The script is good and asks for a screen, so empty output can only mean that the options were
  // refused before the run.
  const testing::SpawnedRun run = testing::SpawnHeadless(c.args, "screen Esc Esc");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "qx415-headless: " + c.message + "\n");
  EXPECT_EQ(run.out, "");
}

// The longest wait goes up to 86400000 ms, which is 24 * 60 * 60 * 1000 or one day. The rows try
// both sides of the range, 0 and 86400001, and a number with a unit. --cast-keys depends on
// --cast, and --gif does not stand in for it. A recording file that cannot be created is reported
// before the program starts.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(BadCase{S{"--adapter", "foo"}, "--adapter foo: choose mono, cga, ega, mcga or vga"},
                      BadCase{S{"--attrs=1"}, "option --attrs takes no value"},
                      BadCase{S{"--bogus"}, "unknown option --bogus (--help lists them)"},
                      BadCase{S{"-x"}, "unknown option -x (--help lists them)"},
                      BadCase{S{"--mouse", "a.txt", "b.txt"}, "only one script may be given, not also b.txt"},
                      BadCase{S{"--drive", "/no/such/dir"},
                              "--drive /no/such/dir: No such file or directory"},
                      BadCase{S{"--png"}, "option --png needs a value"},
                      BadCase{S{"--cwd", "\\DOCS"}, "--cwd needs --drive: without it C: has only its root"},
                      BadCase{S{"--cast"}, "option --cast needs a value"},
                      BadCase{S{"--gif="}, "option --gif needs a value"},
                      BadCase{S{"--cast-keys=yes", "--cast", "a"}, "option --cast-keys takes no value"},
                      BadCase{S{"--cast-keys"}, "--cast-keys needs --cast FILE"},
                      BadCase{S{"--gif", "a.gif", "--cast-keys"}, "--cast-keys needs --cast FILE"},
                      BadCase{S{"--max-wait", "500"}, "--max-wait needs --cast FILE or --gif FILE"},
                      BadCase{S{"--gif", "a.gif", "--max-wait", "0"},
                              "--max-wait 0: give a number of milliseconds from 1 to 86400000"},
                      BadCase{S{"--gif", "a.gif", "--max-wait", "2s"},
                              "--max-wait 2s: give a number of milliseconds from 1 to 86400000"},
                      BadCase{S{"--gif", "a.gif", "--max-wait", "86400001"},
                              "--max-wait 86400001: give a number of milliseconds from 1 to 86400000"},
                      BadCase{S{"--gif", "/no/such/dir/a.gif"},
                              "cannot write /no/such/dir/a.gif: No such file or directory"},
                      BadCase{S{"--cast", "/no/such/dir/a.cast"},
                              "cannot write /no/such/dir/a.cast: No such file or directory"}));

}  // namespace
}  // namespace qx415
