// The qx415 program in a pseudo-terminal: how it ends and what it leaves
// behind. Every wait is a poll() with a time-out; a child that outlives a
// test is killed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "frontends/terminal/pty_child.h"
#include "reliability/terminal_faults_vt.h"

#ifdef QX415_PROGRAM_qx415

namespace qx415 {
namespace {

using Clock = std::chrono::steady_clock;

// xterm-256color's strings for what the program turns on and off.
const std::string kAltScreenOn = "\x1b[?1049h";
const std::string kAltScreenOff = "\x1b[?1049l";
const std::string kRmcup = "\x1b[?1049l\x1b[23;0;0t";
const std::string kMouseOn = "\x1b[?1003h";
const std::string kMouseOff = "\x1b[?1003l";
const std::string kCursorHidden = "\x1b[?25l";
const std::string kCursorShown = "\x1b[?25h";

int MsSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

using Env = std::vector<std::pair<const char*, const char*>>;

// The qx415 program on a pseudo-terminal of its own, with the colours
// the terminal's type alone gives unless `env` says otherwise.
class Session : public testing::PtyChild {
 public:
  explicit Session(const char* term = "xterm-256color", const char* no_color = nullptr, int rows = 30,
                   int cols = 100, const Env& env = {})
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
          execl(QX415_PROGRAM_qx415, "qx415", static_cast<char*>(nullptr));
        }) {}
};

// What the terminal must look like once the program is gone.
// `echoed`: keys the test may have typed after the program gave the
// terminal back, which the line discipline then echoes.
void ExpectTerminalRestored(const Session& s, char echoed = 0) {
  std::string out = s.output();
  while (echoed && !out.empty() && out.back() == echoed) out.pop_back();
  EXPECT_TRUE(s.TermiosRestored());
  EXPECT_EQ(out.rfind(kAltScreenOn, 0), 0u) << "the alternate screen comes first";
  ASSERT_GE(out.size(), kRmcup.size());
  EXPECT_EQ(out.substr(out.size() - kRmcup.size()), kRmcup) << "the user's screen comes back last";
  EXPECT_GT(out.rfind(kAltScreenOff), out.rfind(kAltScreenOn));
  ASSERT_NE(out.find(kMouseOn), std::string::npos);
  EXPECT_GT(out.rfind(kMouseOff), out.rfind(kMouseOn));
  EXPECT_GT(out.rfind(kCursorShown), out.rfind(kCursorHidden));
}

int ExitCode(const Session& s) { return WIFEXITED(s.status()) ? WEXITSTATUS(s.status()) : -1; }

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
  EXPECT_EQ(ExitCode(s), 0);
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
  EXPECT_EQ(ExitCode(s), e.status);
  ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(Ways, Endings,
                         ::testing::Values(Ending{"sigterm", SIGTERM, nullptr, 128 + SIGTERM},
                                           Ending{"sighup", SIGHUP, nullptr, 128 + SIGHUP},
                                           Ending{"ctrl_c", 0, "\x03", 130},
                                           Ending{"sigint", SIGINT, nullptr, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalProgram, SmallTerminalShowsANoticeUntilResized) {
  Session s("xterm-256color", nullptr, 20, 60);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  EXPECT_NE(s.output().find("QX415 needs a terminal of 80 x 25."), std::string::npos);
  EXPECT_NE(s.output().find("This one is 60 x 20."), std::string::npos);
  EXPECT_EQ(s.output().find("\x1b[25;1H"), std::string::npos);
  const size_t before = s.output().size();
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  EXPECT_NE(s.output().find("\x1b[25;1H", before), std::string::npos) << "the whole screen is drawn";
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(ExitCode(s), 130);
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
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(TerminalProgram, UnknownTerminalTypeIsReportedAndNothingIsTouched) {
  Session s("no-such-terminal");
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(ExitCode(s), 1);
  EXPECT_TRUE(s.TermiosRestored());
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
};
void PrintTo(const PaletteRun& r, std::ostream* os) { *os << r.what; }
class ProgramPalette : public ::testing::TestWithParam<PaletteRun> {};
TEST_P(ProgramPalette, BarAndWindowColours) {
  const PaletteRun& c = GetParam();
  Session s("xterm-256color", nullptr, 25, 80, c.env);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  s.Send(" ");  // past the splash
  ASSERT_TRUE(s.WaitQuiet(300, 5000));
  faults::VtScreen vt;
  vt.Feed(s.output());
  const size_t titles = vt.Row(1).find("Titles");
  ASSERT_NE(titles, std::string::npos) << vt.Row(1);
  const int col = int(titles) + 1;
  EXPECT_EQ(vt.At(1, col).fg, c.hot_fg);
  EXPECT_EQ(vt.At(1, col).bg, c.hot_bg);
  EXPECT_EQ(vt.At(1, col + 1).fg, c.letters_fg);  // "itles", black
  EXPECT_EQ(vt.At(1, col + 1).bg, c.hot_bg);
  EXPECT_EQ(vt.At(3, 2).fg, c.inside_fg);
  EXPECT_EQ(vt.At(3, 2).bg, c.inside_bg);
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
}
INSTANTIATE_TEST_SUITE_P(
    Settings, ProgramPalette,
    ::testing::Values(
        PaletteRun{"COLORTERM=truecolor", {{"COLORTERM", "truecolor"}}, faults::Rgb(255, 255, 255),
                   faults::Rgb(170, 170, 170), faults::Rgb(0, 0, 0), faults::Rgb(170, 170, 170),
                   faults::Rgb(0, 0, 170)},
        PaletteRun{"xterm-256color alone", {}, 231, 248, 16, 248, 19},
        PaletteRun{"QX415_COLORS=theme", {{"COLORTERM", "truecolor"}, {"QX415_COLORS", "theme"}}, 15, 7, 0, 7, 4}));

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

// Runs the program with standard input from /dev/null and the given
// arguments; gives its exit code and what it wrote.
int RunWithoutTerminal(const std::vector<const char*>& args, std::string& out, std::string& err) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    setenv("TERM", "xterm-256color", 1);
    std::vector<char*> argv{const_cast<char*>("qx415")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    execv(QX415_PROGRAM_qx415, argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  const auto start = Clock::now();
  while (open_fds > 0 && MsSince(start) < 5000) {
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[512];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? out : err).append(buf, size_t(n));
      } else {
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  if (open_fds > 0) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalProgram, WithoutATerminalSaysSoAndTouchesNothing) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal({}, out, err), 1);
  EXPECT_EQ(out, "");
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_NE(err.find("terminal"), std::string::npos) << err;
}

TEST(TerminalProgram, AnyArgumentGivesUsage) {
  std::string out, err;
  EXPECT_EQ(RunWithoutTerminal({"--help"}, out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err.rfind("usage: qx415", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

}  // namespace
}  // namespace qx415

#endif  // QX415_PROGRAM_qx415
