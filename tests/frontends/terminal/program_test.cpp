// The qx415 program in a pseudo-terminal: how it ends and what it leaves
// behind. Every wait is a poll() with a time-out; a child that outlives a
// test is killed.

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

#include "frontends/terminal/terminfo.h"
#include "support/pty_child.h"
#include "support/run_command.h"
#include "support/signal_names.h"

#ifdef QX415_PROGRAM_qx415

namespace qx415 {
namespace {

// xterm-256color's strings for what the program turns on and off.
const std::string kAltScreenOn = "\x1b[?1049h";
const std::string kAltScreenOff = "\x1b[?1049l";
const std::string kRmcup = "\x1b[?1049l\x1b[23;0;0t";
const std::string kMouseOn = "\x1b[?1003h";
const std::string kMouseOff = "\x1b[?1003l";
const std::string kCursorHidden = "\x1b[?25l";
const std::string kCursorShown = "\x1b[?25h";

using Env = std::vector<std::pair<const char*, const char*>>;

// The qx415 program, with `args`, on a pseudo-terminal of its own, with the
// colours the terminal's type alone gives unless `env` says otherwise.
class Session : public testing::PtyChild {
 public:
  explicit Session(const char* term = "xterm-256color", const char* no_color = nullptr, int rows = 30,
                   int cols = 100, const Env& env = {}, std::vector<std::string> args = {})
      : PtyChild(rows, cols, [=] {
          setenv("TERM", term, 1);
          setenv("LC_ALL", "C.UTF-8", 1);
          if (no_color)
            setenv("NO_COLOR", no_color, 1);
          else
            unsetenv("NO_COLOR");
          unsetenv("COLORTERM");
          unsetenv("QX415_COLORS");
          for (const auto& [name, value] : env) setenv(name, value, 1);
          std::vector<char*> argv{const_cast<char*>("qx415")};
          for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
          argv.push_back(nullptr);
          execv(QX415_PROGRAM_qx415, argv.data());
        }) {}

  void Send(std::string_view bytes) {
    ASSERT_TRUE(PtyChild::Send(bytes)) << "the terminal did not take every byte";
  }
};

// What the terminal must look like once the program is gone.
// `echoed`: keys the test may have typed after the program gave the
// terminal back, which the line discipline then echoes.
void ExpectTerminalRestored(const Session& s, char echoed = 0) {
  std::string out = s.output();
  while (echoed && !out.empty() && out.back() == echoed) out.pop_back();
  EXPECT_TRUE(s.SettingsAsBefore());
  EXPECT_EQ(out.rfind(kAltScreenOn, 0), 0u) << "the alternate screen comes first";
  ASSERT_GE(out.size(), kRmcup.size());
  EXPECT_EQ(out.substr(out.size() - kRmcup.size()), kRmcup) << "the user's screen comes back last";
  EXPECT_GT(out.rfind(kAltScreenOff), out.rfind(kAltScreenOn));
  ASSERT_NE(out.find(kMouseOn), std::string::npos);
  EXPECT_GT(out.rfind(kMouseOff), out.rfind(kMouseOn));
  EXPECT_GT(out.rfind(kCursorShown), out.rfind(kCursorHidden));
}

TEST(TerminalProgram, EndsNormallyAndRestoresTheTerminal) {
  Session s;
  ASSERT_TRUE(s.started());
  // The stand-in program ends on any key; the demonstration needs one key
  // for its splash and Q for Quit. Keep pressing Q until it ends.
  bool ended = false;
  for (int round = 0; round < 6 && !ended; ++round) {
    s.WaitQuiet(300, 5000);
    s.Send("q");
    ended = s.WaitExit(500);
  }
  if (!ended) ended = s.WaitExit(6000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(s.exit_code(), 0);
  ExpectTerminalRestored(s, 'q');
}

struct Ending {
  friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
  const char* name;
  int signal;         // sent to the program, or 0
  const char* bytes;  // typed, when no signal
  int status;
};

class Endings : public ::testing::TestWithParam<Ending> {};

TEST_P(Endings, StatusAndRestoredTerminal) {
  const Ending& e = GetParam();
  Session s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  if (e.signal)
    kill(s.pid(), e.signal);
  else
    s.Send(e.bytes);
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), e.status);
  ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(Ways, Endings,
                         ::testing::Values(Ending{"sigterm", SIGTERM, nullptr, 128 + SIGTERM},
                                           Ending{"sighup", SIGHUP, nullptr, 128 + SIGHUP},
                                           Ending{"ctrl_c", 0, "\x03", 130},
                                           Ending{"sigint", SIGINT, nullptr, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalProgram, SmallTerminalShowsANoticeUntilResized) {
  Session s("xterm-256color", nullptr, 10, 60);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  EXPECT_NE(s.output().find("QX415 needs a terminal of at least 40 x 12."), std::string::npos);
  EXPECT_NE(s.output().find("This one is 60 x 10."), std::string::npos);
  EXPECT_FALSE(s.screen().Contains("┌")) << "nothing of the screen";
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  // The whole screen, in the middle (rows 3-27, columns 11-90): the
  // corners of the desktop's box, rows 2-24 of the screen.
  EXPECT_EQ(s.screen().At(4, 11).ch, U'┌') << s.screen().Row(4);
  EXPECT_EQ(s.screen().At(26, 90).ch, U'┘') << s.screen().Row(26);
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), 130);
  ExpectTerminalRestored(s);
}

// A crash restores the terminal, then ends the process by the same signal.
class Crashes : public ::testing::TestWithParam<int> {};

TEST_P(Crashes, RestoreTheTerminalAndReRaise) {
  Session s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  kill(s.pid(), GetParam());
  ASSERT_TRUE(s.WaitExit(5000));
  ASSERT_TRUE(WIFSIGNALED(s.status()));
  EXPECT_EQ(WTERMSIG(s.status()), GetParam());
  ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(Signals, Crashes, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGQUIT),
                         [](const auto& info) { return testing::SignalName(info.param); });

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
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    size_t end = i + 2;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    if (end >= out.size() || out[end] != 'm') continue;
    const std::string params = out.substr(i + 2, end - i - 2);
    size_t start = 0;
    while (start <= params.size()) {
      const size_t semi = std::min(params.find(';', start), params.size());
      const int p = semi > start ? std::stoi(params.substr(start, semi - start)) : 0;
      if ((p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 97) || (p >= 100 && p <= 107))
        return true;
      start = semi + 1;
    }
  }
  return false;
}

TEST(TerminalProgram, NoColorRunsAMonochromeAdapter) {
  Session s("xterm-256color", "1");
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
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
  const char* what;
  Env env;
  int hot_fg, hot_bg, letters_fg, inside_fg, inside_bg;
  std::vector<std::string> args = {};
};
void PrintTo(const PaletteRun& r, std::ostream* os) { *os << r.what; }
class ProgramPalette : public ::testing::TestWithParam<PaletteRun> {};
TEST_P(ProgramPalette, BarAndWindowColours) {
  const PaletteRun& c = GetParam();
  Session s("xterm-256color", nullptr, 25, 80, c.env, c.args);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  s.Send(" ");  // past the splash
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  const testing::VtScreen& vt = s.screen();
  const size_t titles = vt.Row(1).find("Titles");
  ASSERT_NE(titles, std::string::npos) << vt.Row(1);
  const int col = int(titles) + 1;
  EXPECT_EQ(vt.At(1, col).look.fg, c.hot_fg);
  EXPECT_EQ(vt.At(1, col).look.bg, c.hot_bg);
  EXPECT_EQ(vt.At(1, col + 1).look.fg, c.letters_fg);  // "itles", black
  EXPECT_EQ(vt.At(1, col + 1).look.bg, c.hot_bg);
  EXPECT_EQ(vt.At(3, 2).look.fg, c.inside_fg);
  EXPECT_EQ(vt.At(3, 2).look.bg, c.inside_bg);
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
}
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

TEST(TerminalProgram, AColourSettingThatNamesNoDepthIsReported) {
  Session s("xterm-256color", nullptr, 25, 80, {{"QX415_COLORS", "purple"}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  s.Send(" ");  // past the splash
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_NE(s.output().find("qx415: QX415_COLORS=purple is none of auto, theme, 8, 16, 256, truecolor"),
            std::string::npos);
  EXPECT_NE(s.output().find("\x1b[38;5;231m"), std::string::npos) << "the terminal's own depth";
}

// A terminfo entry of xterm-256color without an alternate screen, as GNU
// screen is with altscreen off: what the program showed stays, and the
// shell's prompt must start at column 1 of a fresh line below it.
class WithoutAlternateScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/qx415-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
    const std::string source = dir_ + "/entry.src";
    FILE* f = std::fopen(source.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "qx415-no-smcup|xterm-256color without an alternate screen,\n"
        "\tsmcup@, rmcup@, use=xterm-256color,\n",
        f);
    std::fclose(f);
    const std::string tic = "tic -x -o '" + dir_ + "' '" + source + "' 2>&1";
    ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  }
  void TearDown() override {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
};

TEST_F(WithoutAlternateScreen, TheCursorEndsAtColumnOneBelowTheScreen) {
  Session s("qx415-no-smcup", nullptr, 30, 100, {{"TERMINFO", dir_.c_str()}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  s.Send(" ");  // past the splash
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.output().find(kAltScreenOn), std::string::npos);
  const testing::VtScreen& vt = s.screen();
  // The screen stands on rows 3-27 of the 30.
  EXPECT_TRUE(vt.RowContains(3, "Frames")) << "the program's screen stays";
  EXPECT_EQ(vt.cursor_row(), 28);
  EXPECT_EQ(vt.cursor_col(), 1);
  EXPECT_TRUE(s.SettingsAsBefore());
}

TEST_F(WithoutAlternateScreen, AScreenAsTallAsTheTerminalIsScrolledUpALine) {
  Session s("qx415-no-smcup", nullptr, 25, 80, {{"TERMINFO", dir_.c_str()}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  // The last cursor move: to the last row, then down a line; nothing after
  // it moves the cursor again.
  const std::string out = s.output();
  const size_t last_move = out.rfind("\x1b[25;1H\r\n");
  ASSERT_NE(last_move, std::string::npos);
  const std::string after = out.substr(last_move + 9);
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
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_NE(err.find("terminal"), std::string::npos) << err;
}

// --help needs no terminal: it can be read through a pager.
TEST(TerminalProgram, HelpFitsOneScreenOf80ColumnsAndExitsZero) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--adapter", "nonsense", "-h"}, {"--version", "--help"}}) {
    std::string out, err;
    EXPECT_EQ(RunWithoutTerminal(args, out, err), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out.rfind("Usage: qx415 [--adapter mono|cga|ega|mcga|vga] [--mode N] [--mouse]\n", 0), 0u)
        << out;
    const std::vector<std::string> lines = testing::Lines(out);
    EXPECT_LE(lines.size(), 24u) << out;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    for (const char* option : {"--adapter A", "--mode N", "--mouse", "--no-mouse", "--drive DIR",
                               "--cwd PATH", "--colors D", "--help", "--version"})
      EXPECT_NE(out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    for (const char* words : {"Keys:", "Ctrl+C", "Esc", "TERM", "NO_COLOR", "COLORTERM", "QX415_COLORS"})
      EXPECT_NE(out.find(words), std::string::npos) << words;
  }
}

TEST(TerminalProgram, VersionGivesTheProgramsAndTheLibrarysAndExitsZero) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal({"--version"}, out, err), 0);
  EXPECT_EQ(
      out, std::string("qx415 ") + QX415_PROJECT_VERSION + "\nQX415 library " + QX415_PROJECT_VERSION + "\n");
  EXPECT_EQ(err, "");
}

struct BadLine {
  std::vector<std::string> args;
  const char* message;
};

// Refused before the terminal is looked at: one line and status 2.
class BadTerminalLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadTerminalLines, AreOneLineNamingTheOptionAndStatusTwo) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal(GetParam().args, out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, std::string("qx415: ") + GetParam().message + "\n");
}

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
  const char* mouse_line;
  bool colours;  // whether colours are sent
};

class TerminalMachines : public ::testing::TestWithParam<MachineCase> {};

TEST_P(TerminalMachines, StartAsTheOptionsSay) {
  const MachineCase& c = GetParam();
  Session s("xterm-256color", nullptr, 30, 100, {}, c.args);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  EXPECT_NE(s.output().find(c.adapter_line), std::string::npos) << s.output();
  EXPECT_NE(s.output().find(c.mouse_line), std::string::npos) << s.output();
  EXPECT_EQ(SetsAColour(s.output()), c.colours);
  const bool mouse = std::string(c.mouse_line) != "No mouse present";
  EXPECT_EQ(s.output().find(kMouseOn) != std::string::npos, mouse) << "mouse reports asked for";
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), 130);
  EXPECT_TRUE(s.SettingsAsBefore());
  EXPECT_GT(s.output().rfind(kAltScreenOff), s.output().rfind(kAltScreenOn));
}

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

// ---- Terminals of the sizes and types people have.

// Past the splash: the main screen, its bar and help line drawn.
void PastTheSplash(Session& s) {
  ASSERT_TRUE(
      s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("monitor in video mode"); }, 5000));
  s.Send(" ");
  ASSERT_TRUE(s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("Frames"); }, 5000));
}

// 80 x 24 is the default size of most terminals: the screen's top rows,
// the bar first, and the pull-down that Down opens, with no notice.
TEST(TerminalSizes, ARowShortShowsTheBarAndItsPullDowns) {
  Session s("xterm-256color", nullptr, 24, 80);
  ASSERT_TRUE(s.started());
  PastTheSplash(s);
  const testing::VtScreen& vt = s.screen();
  EXPECT_EQ(vt.Text(1, 9, 6), "Frames") << vt.Row(1);
  EXPECT_EQ(vt.At(2, 1).ch, U'┌');
  EXPECT_FALSE(vt.Contains("needs a terminal"));
  s.Send("\x1b[C\x1b[C\x1b[B");  // Right, Right, Down: the Shadows pull-down
  ASSERT_TRUE(s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("Reattribute"); }, 5000));
  EXPECT_TRUE(vt.RowContains(4, "Reattribute  (1, 2)")) << vt.Row(4);
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  ExpectTerminalRestored(s);
}

struct PlaceRun {
  const char* name;
  Env env;
  std::vector<std::string> args;
  int row, col;  // where the screen's top left cell is
};
void PrintTo(const PlaceRun& r, std::ostream* os) { *os << r.name; }
class LargerTerminal : public ::testing::TestWithParam<PlaceRun> {};

// In 40 x 120 the screen's top left cell is on row 8, column 21 unless
// the options or QX415_PLACE say top-left; the margin is blank in the
// terminal's own colours.
TEST_P(LargerTerminal, PlacesTheScreen) {
  const PlaceRun& p = GetParam();
  Session s("xterm-256color", nullptr, 40, 120, p.env, p.args);
  ASSERT_TRUE(s.started());
  PastTheSplash(s);
  const testing::VtScreen& vt = s.screen();
  EXPECT_EQ(vt.Text(p.row, p.col + 8, 6), "Frames") << vt.Row(p.row);
  EXPECT_EQ(vt.At(p.row + 1, p.col).ch, U'┌');
  EXPECT_EQ(vt.At(p.row + 23, p.col + 79).ch, U'┘');
  EXPECT_EQ(vt.At(p.row, p.col).look.bg, 248) << "the full-screen window's light grey";
  if (p.row > 1) EXPECT_EQ(vt.At(p.row - 1, p.col).look, testing::Look{});
  if (p.col > 1) EXPECT_EQ(vt.At(p.row, p.col - 1).look, testing::Look{});
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
}

INSTANTIATE_TEST_SUITE_P(
    Places, LargerTerminal,
    ::testing::Values(PlaceRun{"Centred", {}, {}, 8, 21},
                      PlaceRun{"TopLeftOption", {{"QX415_PLACE", "centre"}}, {"--place", "top-left"}, 1, 1},
                      PlaceRun{"TopLeftEnvironment", {{"QX415_PLACE", "top-left"}}, {}, 1, 1},
                      PlaceRun{"CentreOption", {{"QX415_PLACE", "top-left"}}, {"--place=centre"}, 8, 21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalProgram, APlaceSettingThatNamesNoneIsReported) {
  Session s("xterm-256color", nullptr, 40, 120, {{"QX415_PLACE", "middle"}});
  ASSERT_TRUE(s.started());
  PastTheSplash(s);
  EXPECT_EQ(s.screen().Text(8, 29, 6), "Frames") << "centred";
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_NE(s.output().find("qx415: QX415_PLACE=middle is neither centre nor top-left"), std::string::npos);
}

// The bar's hot letter T (white on light grey) and the letters after it
// (black) as terminals of each type show them.
struct TypeRun {
  const char* name;
  const char* term;
  Env env;
  bool direct;  // the VGA's own colours; else eight
};
void PrintTo(const TypeRun& r, std::ostream* os) { *os << r.name; }
class TerminalTypes : public ::testing::TestWithParam<TypeRun> {};

TEST_P(TerminalTypes, ColoursOfTheBar) {
  const TypeRun& t = GetParam();
  Session s(t.term, nullptr, 25, 80, t.env);
  ASSERT_TRUE(s.started());
  PastTheSplash(s);
  const testing::VtScreen& vt = s.screen();
  ASSERT_EQ(vt.Text(1, 23, 6), "Titles");
  const testing::Look hot = vt.At(1, 23).look, letter = vt.At(1, 24).look;
  if (t.direct) {
    EXPECT_EQ(hot.fg, testing::Rgb(255, 255, 255));
    EXPECT_EQ(hot.bg, testing::Rgb(170, 170, 170));
    EXPECT_EQ(letter.fg, testing::Rgb(0, 0, 0));
  } else {
    EXPECT_EQ(hot.bg, 7);
    EXPECT_GE(hot.fg, 0);
    EXPECT_LT(hot.fg, 8);
    EXPECT_NE(hot.fg, hot.bg) << "not in the background's colour";
    EXPECT_TRUE(hot.underline || hot.fg != letter.fg) << "apart from its word's letters";
    EXPECT_FALSE(vt.Contains("$q")) << "no trace of the question";
  }
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_TRUE(s.SettingsAsBefore());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalTypes,
    ::testing::Values(TypeRun{"XtermByItsVersion", "xterm", {{"XTERM_VERSION", "XTerm(379)"}}, true},
                      TypeRun{"VteByItsVersion", "xterm-256color", {{"VTE_VERSION", "7600"}}, true},
                      // The pseudo-terminal answers no question: eight colours.
                      TypeRun{"XtermWithoutAHint", "xterm", {}, false},
                      TypeRun{"XtermInsideScreen", "screen", {{"XTERM_VERSION", "XTerm(379)"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An answer to the question at the start that comes long after it is
// not typed into the field the user is at.
TEST(TerminalProgram, ALateAnswerIsNotTyped) {
  Session s("xterm-256color", nullptr, 25, 80);
  ASSERT_TRUE(s.started());
  PastTheSplash(s);
  s.Send("\x1b[C\x1b[C\x1b[C\r");  // the Demos pull-down
  ASSERT_TRUE(
      s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("List / File Window"); }, 5000));
  s.Send("l");
  ASSERT_TRUE(s.WaitScreen(
      [](const testing::VtScreen& v) { return v.Contains("Enter a Text File Name to Display"); }, 5000));
  s.Send("\x1bP1$r0;48:2::1:2:3m\x1b\\\x1bP1$r0;48:5:100m\x1b\\\x1b[?64;1;2;6;22c");
  s.Send("AB");
  ASSERT_TRUE(s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("AB"); }, 5000));
  const testing::VtScreen& vt = s.screen();
  for (const char* trace : {"$r", "48", "1P", "100m"}) EXPECT_FALSE(vt.Contains(trace)) << trace;
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
}

// rxvt-unicode's entry has no Ss; it takes DECSCUSR: the form's cursor
// is an underline, and the terminal's own comes back at the end.
TEST(TerminalProgram, RxvtUnicodeGetsCursorShapes) {
  if (!LoadCaps("rxvt-unicode-256color")) GTEST_SKIP() << "no terminfo entry for rxvt-unicode-256color";
  Session s("rxvt-unicode-256color", nullptr, 25, 80);
  ASSERT_TRUE(s.started());
  PastTheSplash(s);
  s.Send("\x1b[C\x1b[C\x1b[C\r");
  ASSERT_TRUE(s.WaitScreen([](const testing::VtScreen& v) { return v.Contains("Field Input"); }, 5000));
  s.Send("f");  // the payment form, the cursor in its first field
  EXPECT_TRUE(s.WaitScreen(
      [&](const testing::VtScreen&) { return s.output().find("\x1b[3 q") != std::string::npos; }, 5000))
      << "a blinking underline";
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_NE(s.output().rfind("\x1b[0 q"), std::string::npos);
  EXPECT_GT(s.output().rfind("\x1b[0 q"), s.output().rfind("\x1b[3 q"));
}

}  // namespace
}  // namespace qx415

#endif  // QX415_PROGRAM_qx415
