// The qx415 program in a pseudo-terminal: how it ends and what it leaves
// behind. Every wait is a poll() with a time-out, for a screen or for the
// end; a child that outlives a test is killed.

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontends/terminal/program_session.h"
#include "support/case_names.h"
#include "support/pty_child.h"
#include "support/run_command.h"
#include "support/signal_names.h"

#if defined(QX415_PROGRAM_qx415) && defined(QX415_PROGRAM_terminal_subject)

namespace qx415 {
namespace {

using testing::AtMainMenu;
using testing::Env;
using testing::ExpectTerminalRestored;
using testing::kAltScreenOff;
using testing::kAltScreenOn;
using testing::kMouseOn;
using testing::Session;
using testing::SplashShown;

// A program that returns (the test subject, which ends on q at once:
// the demonstration's own end waits 3000 ms on its closing banner).
TEST(TerminalProgram, EndsNormallyAndRestoresTheTerminal) {
  // The last argument replaces the demonstration with the test subject; the empty braces before it
  // leave the environment and the arguments as they are.
  Session s("xterm-256color", nullptr, 30, 100, {}, {}, QX415_PROGRAM_terminal_subject);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("q or Esc end"); }, 5000));
  s.Send("q");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), 0);
  ExpectTerminalRestored(s);
}

// One way to end the program from outside. A nonzero `signal` decides the case, and `bytes` is
// then not read, so it may be null.
struct Ending {
  friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
  const char* name;
  int signal;         // sent to the program, or 0
  const char* bytes;  // typed, when no signal
  // The exit code expected, 128 plus the signal's number: SIGTERM is 15, which gives 143. The
  // program exits by itself here, unlike in the crash tests, where the signal ends the process.
  int status;
};

class Endings : public ::testing::TestWithParam<Ending> {};

TEST_P(Endings, StatusAndRestoredTerminal) {
  const Ending& e = GetParam();
  Session s;
  ASSERT_TRUE(s.started());
  // The splash proves that the program has taken over the terminal. A signal sent sooner could end
  // it before it wrote the alternate screen's string, which ExpectTerminalRestored looks for at
  // the start of the output.
  ASSERT_TRUE(s.WaitScreen(SplashShown, 5000));
  if (e.signal)
    kill(s.pid(), e.signal);
  else
    s.Send(e.bytes);
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), e.status);
  ExpectTerminalRestored(s);
}

// A typed Ctrl+C and a SIGINT from outside must end alike, with 128 + 2 = 130.
INSTANTIATE_TEST_SUITE_P(Ways, Endings,
                         ::testing::Values(Ending{"sigterm", SIGTERM, nullptr, 128 + SIGTERM},
                                           Ending{"sighup", SIGHUP, nullptr, 128 + SIGHUP},
                                           Ending{"ctrl_c", 0, "\x03", 130},
                                           Ending{"sigint", SIGINT, nullptr, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

// Session takes rows before columns, while the notice names the columns first: 10 rows and 60
// columns read as "60 x 10".
TEST(TerminalProgram, SmallTerminalShowsANoticeUntilResized) {
  Session s("xterm-256color", nullptr, 10, 60);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(
      s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("This one is 60 x 10."); }, 5000));
  EXPECT_TRUE(s.screen().Contains("QX415 needs a terminal of at least 40 x 12."));
  EXPECT_FALSE(s.screen().Contains("┌")) << "nothing of the screen";
  // The new size holds the 80 x 25 screen with (30 - 25) / 2 = 2 whole rows above it and (100 -
  // 80) / 2 = 10 columns at its left.
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitScreen(SplashShown, 5000));
  // The whole screen, in the middle (rows 3-27, columns 11-90): the
  // corners of the desktop's box, rows 2-24 of the screen.
  EXPECT_EQ(s.screen().At(4, 11).ch, U'┌') << s.screen().Row(4);
  // Row 24 and column 80 of the screen, moved by the margins of 2 and 10.
  EXPECT_EQ(s.screen().At(26, 90).ch, U'┘') << s.screen().Row(26);
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), 130);
  ExpectTerminalRestored(s);
}

// A crash restores the terminal, then ends the process by the same signal.
class Crashes : public ::testing::TestWithParam<int> {};

// The signal is sent from outside in place of a real fault, so the test can choose the moment:
// after the splash, when there is something to restore.
TEST_P(Crashes, RestoreTheTerminalAndReRaise) {
  Session s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitScreen(SplashShown, 5000));
  kill(s.pid(), GetParam());
  ASSERT_TRUE(s.WaitExit(5000));
  // A handler that restored the terminal and then called exit would fail here. Whoever waits for
  // the process must see it killed by the signal, not ended with a code.
  ASSERT_TRUE(WIFSIGNALED(s.status()));
  EXPECT_EQ(WTERMSIG(s.status()), GetParam());
  ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(Signals, Crashes, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGQUIT),
                         [](const auto& info) { return testing::SignalName(info.param); });

// Without a terminfo entry the program has no strings to send, so not one escape byte may come out
// and the line settings stay as they were. The message is found in the session's output because
// the pseudo-terminal is the program's error stream too.
TEST(TerminalProgram, UnknownTerminalTypeIsReportedAndNothingIsTouched) {
  Session s("no-such-terminal");
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), 1);
  EXPECT_TRUE(s.SettingsAsBefore());
  EXPECT_EQ(s.output().find("\x1b"), std::string::npos);
  EXPECT_NE(s.output().find("unknown terminal type \"no-such-terminal\""), std::string::npos) << s.output();
}

// True when some SGR sequence in `out` sets a foreground or background colour.
bool SetsAColour(const std::string& out) {
  // Looks at each place where ESC [ occurs, reads the digits and semicolons after it, and tests
  // the parameters one by one. For "\x1b[1;37m" they are 1, which is intensity, and 37, which is a
  // foreground colour, so the answer is true.
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    size_t end = i + 2;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    // Other sequences use the same numbers for other things: "\x1b[4;40H" moves the cursor to
    // column 40 and must not count as a background colour. Private ones such as "\x1b[?25l" stop
    // at the question mark and drop out here as well.
    if (end >= out.size() || out[end] != 'm') continue;
    const std::string params = out.substr(i + 2, end - i - 2);
    size_t start = 0;
    // The bound includes size(), so an empty list, as in "\x1b[m", still gives one round, and so
    // does an empty last parameter.
    while (start <= params.size()) {
      // After the last semicolon find() gives npos, which min() cuts down to the end of the list.
      const size_t semi = std::min(params.find(';', start), params.size());
      // An empty parameter stands for 0. It is not passed to stoi, which throws on an empty
      // string.
      const int p = semi > start ? std::stoi(params.substr(start, semi - start)) : 0;
      // 38 and 48 open the 256-colour and RGB forms, so those are caught at their first number. 39
      // and 49 bring back the terminal's default colours and are left out on purpose.
      if ((p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 97) || (p >= 100 && p <= 107))
        return true;
      start = semi + 1;
    }
  }
  return false;
}

// Uses Session's second argument for NO_COLOR, as the constructor unsets that variable when the
// argument is null.
TEST(TerminalProgram, NoColorRunsAMonochromeAdapter) {
  Session s("xterm-256color", "1");
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitScreen(SplashShown, 5000));
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  // Attributes only: no colour is ever set.
  EXPECT_FALSE(SetsAColour(s.output()));
  // Light text is intense, black on light grey is reversed.
  EXPECT_TRUE(s.output().find("\x1b[1m") != std::string::npos ||
              s.output().find("\x1b[7m") != std::string::npos);
  ExpectTerminalRestored(s);
}

// The main menu's bar and window in 80 x 25 at each colour setting: the
// hot letter T of "Titles" (white on light grey) and the window's inside
// (light grey on blue).
struct PaletteRun {
  // The text shown for a failing case. It holds blanks, dashes and equals signs, which GoogleTest
  // does not allow in a test name, so it is printed through PrintTo and the cases are named by
  // their index.
  const char* what;
  Env env;
  // Either RGB values or palette indexes, depending on the depth in force. Light grey (170, 170,
  // 170) becomes 248 in the 256-colour palette, since 8 + 10 * (248 - 232) = 168 is a near grey;
  // with the theme's own colours it is 7.
  int hot_fg, hot_bg, letters_fg, inside_fg, inside_bg;
  // Defaults to none, so that cases set by the environment alone can leave it out.
  std::vector<std::string> args = {};
};
void PrintTo(const PaletteRun& r, std::ostream* os) { *os << r.what; }
class ProgramPalette : public ::testing::TestWithParam<PaletteRun> {};
TEST_P(ProgramPalette, BarAndWindowColours) {
  const PaletteRun& c = GetParam();
  // The terminal is as large as the program's screen, so nothing is centred and the cells tested
  // below need no margin added.
  Session s("xterm-256color", nullptr, 25, 80, c.env, c.args);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(AtMainMenu(s));
  const testing::VtScreen& vt = s.screen();
  const size_t titles = vt.Row(1).find("Titles");
  ASSERT_NE(titles, std::string::npos) << vt.Row(1);
  // find() counts from 0 and the columns of At() from 1.
  const int col = int(titles) + 1;
  EXPECT_EQ(vt.At(1, col).look.fg, c.hot_fg);
  EXPECT_EQ(vt.At(1, col).look.bg, c.hot_bg);
  EXPECT_EQ(vt.At(1, col + 1).look.fg, c.letters_fg);  // "itles", black
  EXPECT_EQ(vt.At(1, col + 1).look.bg, c.hot_bg);
  // A cell within the menu's window, away from the bar, to tell the window's colours from the
  // bar's.
  EXPECT_EQ(vt.At(3, 2).look.fg, c.inside_fg);
  EXPECT_EQ(vt.At(3, 2).look.bg, c.inside_bg);
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
}
// The same three sets of expected colours recur: RGB values, 256-colour indexes and the theme's
// 16. The cases differ in what selects them, the environment, the option or both at once, and so
// show which one wins. Both spellings, "--colors 256" and "--colors=256", are covered.
INSTANTIATE_TEST_SUITE_P(
    Settings, ProgramPalette,
    ::testing::Values(
        PaletteRun{"COLORTERM=truecolor",
                   {{"COLORTERM", "truecolor"}},
                   testing::Rgb(255, 255, 255),
                   testing::Rgb(170, 170, 170),
                   testing::Rgb(0, 0, 0),
                   testing::Rgb(170, 170, 170),
                   testing::Rgb(0, 0, 170)},
        PaletteRun{"xterm-256color alone", {}, 231, 248, 16, 248, 19},
        PaletteRun{
            "QX415_COLORS=theme", {{"COLORTERM", "truecolor"}, {"QX415_COLORS", "theme"}}, 15, 7, 0, 7, 4},
        // --colors forces the depth whatever the terminal claims, and wins
        // over QX415_COLORS and NO_COLOR.
        PaletteRun{"--colors truecolor",
                   {},
                   testing::Rgb(255, 255, 255),
                   testing::Rgb(170, 170, 170),
                   testing::Rgb(0, 0, 0),
                   testing::Rgb(170, 170, 170),
                   testing::Rgb(0, 0, 170),
                   {"--colors", "truecolor"}},
        PaletteRun{"--colors 256 over COLORTERM",
                   {{"COLORTERM", "truecolor"}},
                   231,
                   248,
                   16,
                   248,
                   19,
                   {"--colors=256"}},
        PaletteRun{"--colors theme", {{"COLORTERM", "truecolor"}}, 15, 7, 0, 7, 4, {"--colors", "theme"}},
        PaletteRun{"--colors auto over QX415_COLORS",
                   {{"COLORTERM", "truecolor"}, {"QX415_COLORS", "theme"}},
                   testing::Rgb(255, 255, 255),
                   testing::Rgb(170, 170, 170),
                   testing::Rgb(0, 0, 0),
                   testing::Rgb(170, 170, 170),
                   testing::Rgb(0, 0, 170),
                   {"--colors", "auto"}},
        PaletteRun{
            "--colors 256 over NO_COLOR", {{"NO_COLOR", "1"}}, 231, 248, 16, 248, 19, {"--colors", "256"}}));

// A bad value in the environment does not stop the program, unlike a bad --colors option, which
// ends it with status 2. It reaches the main menu and the message is found in what it wrote.
TEST(TerminalProgram, AColourSettingThatNamesNoDepthIsReported) {
  Session s("xterm-256color", nullptr, 25, 80, {{"QX415_COLORS", "purple"}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(AtMainMenu(s));
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_NE(s.output().find("qx415: QX415_COLORS=purple is none of auto, theme, 8, 16, 256, truecolor"),
            std::string::npos);
  // Index 231 is white in the 256-colour palette. Session unsets COLORTERM, so this depth comes
  // from the terminal type alone.
  EXPECT_NE(s.output().find("\x1b[38;5;231m"), std::string::npos) << "the terminal's own depth";
}

// A terminfo entry of xterm-256color without an alternate screen, as GNU
// screen is with altscreen off: what the program showed stays, and the
// shell's prompt must start at column 1 of a fresh line below it.
class WithoutAlternateScreen : public ::testing::Test {
 protected:
  // Builds a private terminfo directory with one compiled entry. A failed ASSERT in here keeps the
  // test's body from running, so no session starts with a half-made directory.
  void SetUp() override {
    // A local array and not a literal, because mkdtemp writes the name it chose over the X's.
    char dir_template[] = "/tmp/qx415-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
    const std::string source = dir_ + "/entry.src";
    FILE* f = std::fopen(source.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The @ cancels a capability. The cancelled names must stand before use=, since what an entry
    // gives first wins over what it takes in from another.
    std::fputs(
        "qx415-no-smcup|xterm-256color without an alternate screen,\n"
        "\tsmcup@, rmcup@, use=xterm-256color,\n",
        f);
    std::fclose(f);
    // The -o option puts the compiled entry into the test's own directory and leaves the user's
    // terminfo alone.
    const std::string tic = "tic -x -o '" + dir_ + "' '" + source + "' 2>&1";
    ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  }
  void TearDown() override {
    // dir_ stays empty when mkdtemp fails, and then there is nothing to remove.
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
};

TEST_F(WithoutAlternateScreen, TheCursorEndsAtColumnOneBelowTheScreen) {
  // Env holds bare pointers, so the string behind this one must last until the child has called
  // setenv; dir_ belongs to the fixture, which outlives the session.
  Session s("qx415-no-smcup", nullptr, 30, 100, {{"TERMINFO", dir_.c_str()}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(AtMainMenu(s));
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  // Shows that the special entry was really used. It is also why ExpectTerminalRestored does not
  // fit here: that helper demands the alternate screen.
  EXPECT_EQ(s.output().find(kAltScreenOn), std::string::npos);
  const testing::VtScreen& vt = s.screen();
  // The screen stands on rows 3-27 of the 30.
  EXPECT_TRUE(vt.RowContains(3, "Frames")) << "the program's screen stays";
  // The screen's last row is 27, so the shell's prompt gets row 28 and overwrites nothing.
  EXPECT_EQ(vt.cursor_row(), 28);
  EXPECT_EQ(vt.cursor_col(), 1);
  EXPECT_TRUE(s.SettingsAsBefore());
}

// With 25 rows for a 25-row screen there is no free line below. A line feed on the last row makes
// the terminal scroll, which gives the prompt a fresh one.
TEST_F(WithoutAlternateScreen, AScreenAsTallAsTheTerminalIsScrolledUpALine) {
  Session s("qx415-no-smcup", nullptr, 25, 80, {{"TERMINFO", dir_.c_str()}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitScreen(SplashShown, 5000));
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  // The last cursor move: to the last row, then down a line; nothing after
  // it moves the cursor again.
  const std::string out = s.output();
  const size_t last_move = out.rfind("\x1b[25;1H\r\n");
  ASSERT_NE(last_move, std::string::npos);
  // The string searched for is 9 bytes long: 7 for "\x1b[25;1H" and 2 for the carriage return and
  // line feed.
  const std::string after = out.substr(last_move + 9);
  // An H would end another cursor move, and a line feed would scroll once more and leave a blank
  // line above the prompt.
  EXPECT_EQ(after.find('H'), std::string::npos) << after;
  EXPECT_EQ(after.find('\n'), std::string::npos) << after;
}

// Runs the program with standard input from /dev/null and the given
// arguments, started by the name `argv0`; gives its exit code and what it
// wrote.
int RunWithoutTerminal(const std::vector<std::string>& args, std::string& out, std::string& err,
                       const std::string& argv0 = "qx415") {
  testing::CommandOptions options;
  options.argv0 = argv0;
  // A known terminal type, so that a failure cannot be blamed on TERM.
  options.env = {{"TERM", "xterm-256color"}};
  const testing::CommandRun run = testing::RunCommand(QX415_PROGRAM_qx415, args, options);
  out = run.out;
  err = run.err;
  return run.exit_code;
}

TEST(TerminalProgram, WithoutATerminalSaysSoAndTouchesNothing) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal({}, out, err), 1);
  EXPECT_EQ(out, "");
  ASSERT_FALSE(err.empty());
  // The first line feed is also the last character, so the message is exactly one line.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_NE(err.find("terminal"), std::string::npos) << err;
}

// --help needs no terminal: it can be read through a pager.
TEST(TerminalProgram, HelpFitsOneScreenOf80ColumnsAndExitsZero) {
  // Help wins wherever it stands: the second line holds an adapter that would be refused with
  // status 2 by itself, and the third also asks for the version.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--adapter", "nonsense", "-h"}, {"--version", "--help"}}) {
    std::string out, err;
    EXPECT_EQ(RunWithoutTerminal(args, out, err), 0);
    EXPECT_EQ(err, "");
    // rfind() with position 0 can match at the very start alone, which makes this a test for a
    // prefix.
    EXPECT_EQ(out.rfind("Usage: qx415 [--adapter mono|cga|ega|mcga|vga] [--mode N] [--mouse]\n", 0), 0u)
        << out;
    const std::vector<std::string> lines = testing::Lines(out);
    // 24 lines leave one row of a 25-row screen for the prompt, and 79 characters keep a line from
    // reaching the last of 80 columns.
    EXPECT_LE(lines.size(), 24u) << out;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    // The line feed and two blanks before the name ask for an entry of its own in the list; a
    // mention in the usage line does not count.
    for (const char* option : {"--adapter A", "--mode N", "--mouse", "--no-mouse", "--pointing",
                               "--drive DIR", "--cwd PATH", "--colors D", "--help", "--version"})
      EXPECT_NE(out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    for (const char* words : {"Keys:", "Ctrl+C", "Esc", "TERM", "NO_COLOR", "COLORTERM", "QX415_COLORS"})
      EXPECT_NE(out.find(words), std::string::npos) << words;
  }
}

TEST(TerminalProgram, VersionGivesTheProgramsAndTheLibrarysAndExitsZero) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal({"--version"}, out, err), 0);
  // Two lines, both built from the project's version, so the program and the library must agree.
  EXPECT_EQ(
      out, std::string("qx415 ") + QX415_PROJECT_VERSION + "\nQX415 library " + QX415_PROJECT_VERSION + "\n");
  EXPECT_EQ(err, "");
}

struct BadLine {
  std::vector<std::string> args;
  const char* message;
};
void PrintTo(const BadLine& c, std::ostream* os) { *os << testing::Words(c.args); }

// Refused before the terminal is looked at: one line and status 2.
class BadTerminalLines : public ::testing::TestWithParam<BadLine> {};

// The run has no terminal, which by itself gives status 1. Getting 2 therefore proves that the
// arguments were checked first.
TEST_P(BadTerminalLines, AreOneLineNamingTheOptionAndStatusTwo) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal(GetParam().args, out, err), 2);
  EXPECT_EQ(out, "");
  // The whole error output is compared, so a second line or a usage text after the message would
  // fail.
  EXPECT_EQ(err, std::string("qx415: ") + GetParam().message + "\n");
}

// Covers an unknown option, values outside the choices, a value left out, a value where none
// belongs, paths that cannot be used and a stray argument.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTerminalLines,
    ::testing::Values(BadLine{{"--bogus"}, "unknown option --bogus (--help lists them)"},
                      BadLine{{"--adapter", "tandy"}, "--adapter tandy: choose mono, cga, ega, mcga or vga"},
                      BadLine{{"--mode"}, "option --mode needs a value"},
                      BadLine{{"--no-mouse=yes"}, "option --no-mouse takes no value"},
                      BadLine{{"--drive", "/no/such/dir"}, "--drive /no/such/dir: No such file or directory"},
                      BadLine{{"--cwd", "not a path"},
                              "--cwd not a path: not a DOS directory path such as \\DOCS"},
                      BadLine{{"--colors", "24"}, "--colors 24: choose auto, theme, 8, 16, 256 or truecolor"},
                      BadLine{{"--colors"}, "option --colors needs a value"},
                      BadLine{{"file.txt"}, "unexpected argument file.txt (--help lists the options)"}));

// The directory part of argv[0] is dropped: "/opt/tools/demo-renamed" gives "demo-renamed", in
// errors and in the usage line alike.
TEST(TerminalProgram, MessagesNameTheProgramAsItWasStarted) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal({"--bogus"}, out, err, "/opt/tools/demo-renamed"), 2);
  EXPECT_EQ(err, "demo-renamed: unknown option --bogus (--help lists them)\n");
  out.clear();
  err.clear();
  EXPECT_EQ(RunWithoutTerminal({"--help"}, out, err, "/opt/tools/demo-renamed"), 0);
  EXPECT_EQ(out.rfind("Usage: demo-renamed [--adapter", 0), 0u) << out;
}

// The machine the options ask for, as its splash window tells.
struct MachineCase {
  friend void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::vector<std::string> args;
  const char* adapter_line;  // mind the blanks: the mode is right-aligned in 3 columns
  // Also decides whether the test expects mouse reports to be switched on, so "No mouse present"
  // must be spelt exactly so.
  const char* mouse_line;
  bool colours;  // whether colours are sent
};

class TerminalMachines : public ::testing::TestWithParam<MachineCase> {};

TEST_P(TerminalMachines, StartAsTheOptionsSay) {
  const MachineCase& c = GetParam();
  Session s("xterm-256color", nullptr, 30, 100, {}, c.args);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitScreen(SplashShown, 5000));
  // Searches the raw output and not the screen, so the line must have been sent in one piece, with
  // no escape sequence inside it.
  EXPECT_NE(s.output().find(c.adapter_line), std::string::npos) << s.output();
  EXPECT_NE(s.output().find(c.mouse_line), std::string::npos) << s.output();
  EXPECT_EQ(SetsAColour(s.output()), c.colours);
  const bool mouse = std::string(c.mouse_line) != "No mouse present";
  EXPECT_EQ(s.output().find(kMouseOn) != std::string::npos, mouse) << "mouse reports asked for";
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), 130);
  // ExpectTerminalRestored would fail for the case without a mouse, because it requires the mouse
  // to have been turned on. What holds for all three cases is checked directly instead.
  EXPECT_TRUE(s.SettingsAsBefore());
  EXPECT_GT(s.output().rfind(kAltScreenOff), s.output().rfind(kAltScreenOn));
}

// The mono case has a mouse but no colours and the CGA case colours but no mouse, so a mix-up of
// the two settings would show.
INSTANTIATE_TEST_SUITE_P(
    Options, TerminalMachines,
    ::testing::Values(
        MachineCase{"none", {}, "VGA monitor in video mode  3", "Mouse present and active.", true},
        MachineCase{"mono",
                    {"--adapter", "mono"},
                    "MONO monitor in video mode  7",
                    "Mouse present and active.",
                    false},
        MachineCase{"cga_no_mouse",
                    {"--no-mouse", "--adapter=cga"},
                    "CGA monitor in video mode  3",
                    "No mouse present",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx415

#endif  // QX415_PROGRAM_qx415 && QX415_PROGRAM_terminal_subject
