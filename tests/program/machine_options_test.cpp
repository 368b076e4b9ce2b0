// The machine's options are one parser for both programs: every command
// line here goes through qx415-headless's and qx415's, which must agree.

#include "program/machine_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <qx415/frontends/headless/headless_options.h>
#include "frontends/terminal/terminal_options.h"
#include "frontends/terminal/terminal_profile.h"
#include "frontends/terminal/terminfo.h"
#include "support/case_names.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

using S = std::vector<std::string>;

// A terminal with colours whose name claims no mouse: its defaults are the
// headless runner's (a VGA, no mouse).
TermCaps ColourTerminalWithoutMouse() {
  // The colour strings are in terminfo's parameter form: %p1 pushes the colour number and %d
  // prints it, so setaf with 4 gives ESC [34m and setab with 4 gives ESC [44m.
  TermCaps caps;
  caps.colors = 16;
  caps.setaf = "\x1b[3%p1%dm";
  caps.setab = "\x1b[4%p1%dm";
  return caps;
}
constexpr const char* kTermName = "colour-terminal";

// The profile each program makes of `args`, or its error.
struct Outcome {
  // Empty exactly when the parser refused the line; error then holds its message, and is ""
  // otherwise. Tests must check this before they dereference it.
  std::optional<Profile> profile;
  std::string error;
};

// The headless parser leaves a finished profile in its options, so nothing is left to apply after
// it.
Outcome Headless(const S& args) {
  HeadlessOptions o;
  std::string error;
  if (!ParseHeadlessOptions(args, o, error)) return {std::nullopt, error};
  return {o.profile, ""};
}

// The terminal's parser yields only the choices made on the line. The profile is built in two
// further steps: ProfileForTerminal lays those choices over the defaults for the terminal, then
// the drive is applied. The fixed capabilities and terminal name keep the result independent of
// the terminal the tests run in.
Outcome Terminal(const S& args) {
  TerminalOptions o;
  CommandLine line;
  std::string error;
  if (!ParseTerminalOptions(args, o, line, error)) return {std::nullopt, error};
  Profile p = ProfileForTerminal(ColourTerminalWithoutMouse(), kTermName, false, o.machine);
  const DriveOptions drive = TerminalDrive(o.machine.drive);
  if (!drive.host_dir.empty()) {
    // A failure here counts against the running test and does not reach Outcome::error. A command
    // line expected to be refused must therefore be refused by the parser above.
    EXPECT_EQ(ApplyDriveOptions(p, drive), std::nullopt);
  }
  return {p, ""};
}

struct GoodCase {
  S args;
  // What both programs must arrive at, defaults included: a row states the adapter and mode even
  // where its arguments choose neither.
  Adapter adapter;
  uint8_t mode;
  bool mouse;
  // Has a default so that only the rows with --pointing need to spell it out.
  bool pointing = false;
};
// GoogleTest finds this through the argument's namespace and prints the command line for a failing
// case instead of the struct's bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << testing::Words(c.args); }

class GoodMachineLines : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodMachineLines, MakeTheSameProfileInBothPrograms) {
  const GoodCase& c = GetParam();
  // Both outcomes are made before the first pass, and the program's name goes with each so that a
  // failure tells which of the two parsers disagrees.
  for (const auto& [program, outcome] :
       {std::pair{"qx415-headless", Headless(c.args)}, std::pair{"qx415", Terminal(c.args)}}) {
    // Has to be an ASSERT, because the lines below dereference the profile.
    ASSERT_TRUE(outcome.profile) << program << ": " << outcome.error;
    EXPECT_EQ(outcome.profile->adapter, c.adapter) << program;
    EXPECT_EQ(outcome.profile->startup_mode, c.mode) << program;
    EXPECT_EQ(outcome.profile->mouse_driver, c.mouse) << program;
    // One expected value serves mouse_driver and mouse, so a profile in which the two differ fails
    // in every row.
    EXPECT_EQ(outcome.profile->mouse, c.mouse) << program;
    EXPECT_EQ(outcome.profile->pointing, c.pointing) << program;
  }
}

// Without --mode the startup mode follows the adapter: 7 for mono, 3 for the others. It follows
// the last --adapter given, so cga and then mono ends at kMda with mode 7, not at the 3 that cga
// alone would give. Mode 7 turns ega into kEgaMono but leaves cga and vga as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodMachineLines,
    ::testing::Values(GoodCase{S{}, Adapter::kVga, 3, false},
                      GoodCase{S{"--adapter", "mono"}, Adapter::kMda, 7, false},
                      GoodCase{S{"--adapter=cga", "--mode=1"}, Adapter::kCga, 1, false},
                      GoodCase{S{"--adapter", "cga"}, Adapter::kCga, 3, false},
                      GoodCase{S{"--adapter", "ega"}, Adapter::kEgaColor, 3, false},
                      // One EGA card serves either monitor, in either order of the options.
                      GoodCase{S{"--adapter", "ega", "--mode", "7"}, Adapter::kEgaMono, 7, false},
                      GoodCase{S{"--mode", "7", "--adapter", "ega"}, Adapter::kEgaMono, 7, false},
                      GoodCase{S{"--adapter", "mcga", "--mode", "0"}, Adapter::kMcga, 0, false},
                      GoodCase{S{"--adapter", "mcga", "--mode", "1"}, Adapter::kMcga, 1, false},
                      GoodCase{S{"--adapter=vga", "--mode=0"}, Adapter::kVga, 0, false},
                      GoodCase{S{"--mode", "2"}, Adapter::kVga, 2, false},
                      // A second adapter of the other kind may be the active one.
                      GoodCase{S{"--adapter", "vga", "--mode", "7"}, Adapter::kVga, 7, false},
                      GoodCase{S{"--adapter", "cga", "--mode", "7"}, Adapter::kCga, 7, false},
                      GoodCase{S{"--adapter", "mono", "--mode", "2"}, Adapter::kMda, 2, false},
                      GoodCase{S{"--adapter", "mono", "--mode", "3"}, Adapter::kMda, 3, false},
                      GoodCase{S{"--adapter", "cga", "--adapter", "mono"}, Adapter::kMda, 7, false},
                      GoodCase{S{"--adapter", "cga", "--adapter", "vga"}, Adapter::kVga, 3, false},
                      GoodCase{S{"--mouse"}, Adapter::kVga, 3, true},
                      // The last of --mouse and --no-mouse counts.
                      GoodCase{S{"--mouse", "--no-mouse"}, Adapter::kVga, 3, false},
                      GoodCase{S{"--no-mouse", "--mouse", "--adapter", "mono"}, Adapter::kMda, 7, true},
                      // Pointing brings a mouse, unless --no-mouse says otherwise wherever it stands.
                      GoodCase{S{"--pointing"}, Adapter::kVga, 3, true, true},
                      GoodCase{S{"--no-mouse", "--pointing"}, Adapter::kVga, 3, false, true},
                      GoodCase{S{"--pointing", "--no-mouse"}, Adapter::kVga, 3, false, true}));

struct BadCase {
  S args;
  // The whole message, compared exactly; a change of wording in the parser has to be made here as
  // well.
  std::string message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << testing::Words(c.args); }

class BadMachineLines : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadMachineLines, GiveBothProgramsTheSameOneLineMessage) {
  const BadCase& c = GetParam();
  for (const auto& [program, outcome] :
       {std::pair{"qx415-headless", Headless(c.args)}, std::pair{"qx415", Terminal(c.args)}}) {
    // EXPECT is enough, as nothing is dereferenced, and the message is still compared if a line
    // was wrongly accepted.
    EXPECT_FALSE(outcome.profile) << program;
    EXPECT_EQ(outcome.error, c.message) << program;
  }
}

// Something that is there and no directory, at the same path everywhere
// (the case's name holds it).
constexpr const char* kAFile = "/dev/null";

// Adapter names are matched with their case, so Mono and VGA are refused. A mode must be a listed
// number from its first character to its last: 3x and +3 fail although they contain a 3, and
// 99999999999, too big for 32 bits, is quoted back as typed. The = form is reported as two words,
// and an empty value after = counts as a missing one. NINECHARS has nine characters, one more than
// a DOS name may have before its dot.
INSTANTIATE_TEST_SUITE_P(
    Table, BadMachineLines,
    ::testing::Values(
        BadCase{S{"--adapter", "hercules"}, "--adapter hercules: choose mono, cga, ega, mcga or vga"},
        BadCase{S{"--adapter=Mono"}, "--adapter Mono: choose mono, cga, ega, mcga or vga"},
        BadCase{S{"--adapter", "VGA"}, "--adapter VGA: choose mono, cga, ega, mcga or vga"},
        BadCase{S{"--adapter"}, "option --adapter needs a value"},
        BadCase{S{"--adapter="}, "option --adapter needs a value"},
        BadCase{S{"--mode", "4"}, "--mode 4: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode", "5"}, "--mode 5: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode", "8"}, "--mode 8: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode", "-1"}, "--mode -1: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode", "3x"}, "--mode 3x: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode", "07x"}, "--mode 07x: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode", "+3"}, "--mode +3: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode", "99999999999"}, "--mode 99999999999: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode=x"}, "--mode x: choose 0, 1, 2, 3 or 7"},
        BadCase{S{"--mode"}, "option --mode needs a value"},
        BadCase{S{"--mode="}, "option --mode needs a value"},
        BadCase{S{"--mouse=yes"}, "option --mouse takes no value"},
        BadCase{S{"--no-mouse=1"}, "option --no-mouse takes no value"},
        BadCase{S{"--pointing=1"}, "option --pointing takes no value"},
        BadCase{S{"--nomouse"}, "unknown option --nomouse (--help lists them)"},
        BadCase{S{"--adapter", "vga", "-m"}, "unknown option -m (--help lists them)"},
        BadCase{S{"--drive", "/no/such/dir"}, "--drive /no/such/dir: No such file or directory"},
        BadCase{S{"--drive", kAFile}, std::string("--drive ") + kAFile + ": not a directory"},
        BadCase{S{"--drive"}, "option --drive needs a value"},
        BadCase{S{"--drive", "/", "--cwd", "DOCS"}, "--cwd DOCS: not a DOS directory path such as \\DOCS"},
        BadCase{S{"--cwd", "\\NINECHARS", "--drive", "/"},
                "--cwd \\NINECHARS: not a DOS directory path such as \\DOCS"},
        BadCase{S{"--cwd", "\\TOOLONGNAME", "--drive", "/"},
                "--cwd \\TOOLONGNAME: not a DOS directory path such as \\DOCS"}));

TEST(MachineLines, PutTheHostDirectoryAtDriveCInBothPrograms) {
  testing::TempTree tree;
  tree.Dir("docs");
  // The host directory is docs in lower case and the option names it the DOS way; the profile must
  // keep the DOS spelling.
  const S args{"--drive", tree.root(), "--cwd", "\\DOCS"};
  for (const Outcome& o : {Headless(args), Terminal(args)}) {
    ASSERT_TRUE(o.profile) << o.error;
    EXPECT_EQ(o.profile->drive_root, tree.root());
    EXPECT_EQ(o.profile->current_dir, "\\DOCS");
  }
}

// Where the programs differ, and say so.
TEST(MachineLines, WhatOnlyOneProgramTakes) {
  // An accepted line has the error "", so comparing the message alone also proves that the line
  // was refused.
  EXPECT_EQ(Terminal({"--attrs"}).error, "unknown option --attrs (--help lists them)");
  EXPECT_EQ(Terminal({"--png", "dir"}).error, "unknown option --png (--help lists them)");
  EXPECT_EQ(Terminal({"script.txt"}).error, "unexpected argument script.txt (--help lists the options)");
  EXPECT_EQ(Headless({"a.txt", "b.txt"}).error, "only one script may be given, not also b.txt");
  EXPECT_EQ(Headless({"--colors", "256"}).error, "unknown option --colors (--help lists them)");
  // Without --drive, the headless drive C: is empty, so --cwd has nowhere
  // to be; the terminal's is the host's root.
  EXPECT_EQ(Headless({"--cwd", "\\"}).error, "--cwd needs --drive: without it C: has only its root");
  // The same line the headless parser has just refused. It names no drive, so the "/" expected
  // below can only come from the terminal's own default.
  const Outcome t = Terminal({"--cwd", "\\"});
  ASSERT_TRUE(t.profile) << t.error;
  EXPECT_EQ(t.profile->drive_root, "/");
  EXPECT_EQ(t.profile->current_dir, "\\");
  // Well formed, unlike the --cwd values in the table of bad lines, so it gets as far as the
  // lookup on the drive and earns a different message.
  EXPECT_EQ(Terminal({"--cwd", "\\NO\\SUCH\\DIR"}).error, "\\NO\\SUCH\\DIR is not a directory on drive C:");
}

// The terminal's own defaults, where the options choose nothing.
TEST(MachineLines, TheTerminalsDefaultsGiveWayToTheOptions) {
  // Both entries must be in the terminfo database of the machine running the test; if either
  // cannot be loaded the test fails rather than being skipped.
  const std::optional<TermCaps> mono = LoadCaps("vt100");
  const std::optional<TermCaps> xterm = LoadCaps("xterm-256color");
  ASSERT_TRUE(mono && xterm);
  struct Case {
    // Refers into the optionals above, which must outlive the table.
    const TermCaps& caps;
    const char* term;
    // Changes the default adapter, not what the options may choose. With it xterm starts as kMda
    // in mode 7; --adapter cga brings back a colour adapter and mode 3, whereas --mode 3 alone
    // changes the mode and stays on kMda.
    bool no_colour;
    S args;
    Adapter adapter;
    uint8_t mode;
    bool mouse;
  } cases[] = {
      {*xterm, "xterm-256color", false, S{}, Adapter::kVga, 3, true},
      {*xterm, "xterm-256color", false, S{"--no-mouse"}, Adapter::kVga, 3, false},
      {*xterm, "xterm-256color", false, S{"--adapter", "mono"}, Adapter::kMda, 7, true},
      {*xterm, "xterm-256color", true, S{}, Adapter::kMda, 7, true},
      {*xterm, "xterm-256color", true, S{"--adapter", "cga"}, Adapter::kCga, 3, true},
      {*xterm, "xterm-256color", true, S{"--mode", "3"}, Adapter::kMda, 3, true},
      {*mono, "vt100", false, S{}, Adapter::kMda, 7, false},
      {*mono, "vt100", false, S{"--mouse"}, Adapter::kMda, 7, true},
      {*mono, "vt100", false, S{"--adapter", "vga"}, Adapter::kVga, 3, false},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so no choice from one command line carries over to the next.
    TerminalOptions o;
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseTerminalOptions(c.args, o, line, error)) << error;
    // Called directly instead of through Terminal(), which fixes the capabilities, the name and
    // the colour setting that vary here.
    const Profile p = ProfileForTerminal(c.caps, c.term, c.no_colour, o.machine);
    // Only the first argument goes into the label: the row with --adapter mono reads
    // "xterm-256color --adapter".
    const std::string what =
        std::string(c.term) + (c.no_colour ? " NO_COLOR" : "") + " " + (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(p.adapter, c.adapter) << what;
    EXPECT_EQ(p.startup_mode, c.mode) << what;
    EXPECT_EQ(p.mouse, c.mouse) << what;
  }
}

}  // namespace
}  // namespace qx415
