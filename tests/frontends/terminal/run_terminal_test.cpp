// RunOnTerminal with programs that end in ways of their own: the terminal
// (a pseudo-terminal here) must get its settings and screen back. Each
// program runs in a forked child; every wait is a poll() with a time-out.

#include "frontends/terminal/run_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/machine.h"
#include "screen/console.h"
#include "windows/stack.h"
#include "windows/window_text.h"

namespace qx415 {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kAltScreenOff = "\x1b[?1049l";

void OpenAWindow() {
  ConsoleStartup();
  InitWindows();
  OpenWindow(5, 10, 6, 30, 0x70, 0x71, 2, 0x08, 1, 0);
  WriteWin(2, 2, "about to end");
}

void ExitsInTheMiddle() {
  OpenAWindow();
  std::exit(3);
}

void ThrowsSomethingOdd() {
  OpenAWindow();
  throw 42;
}

void HaltsWithACode() {
  OpenAWindow();
  Machine::Current().Halt(7);
}

void ReturnsWithAWindowOpen() { OpenAWindow(); }

bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// One program run by RunOnTerminal in a child on a pseudo-terminal.
class ChildOnPty {
 public:
  explicit ChildOnPty(Program program) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    tcgetattr(slave_, &before_);
    std::fflush(nullptr);  // what the test wrote is not written again by the child
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      close(slave_);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      _exit(RunOnTerminal(program));
    }
  }
  ~ChildOnPty() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Waits up to `max_ms` for the child to end, reading what it writes.
  bool WaitExit(int max_ms) {
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(max_ms)) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        reaped_ = true;
        while (Read(0)) {
        }
        return true;
      }
      Read(20);
    }
    return false;
  }

  bool started() const { return pid_ > 0; }
  int exit_code() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  const std::string& output() const { return output_; }
  bool TermiosRestored() const {
    termios after{};
    tcgetattr(slave_, &after);
    return SameTermios(before_, after);
  }

 private:
  bool Read(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[8192];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  int status_ = 0;
  bool reaped_ = false;
  termios before_{};
  std::string output_;
};

struct EndCase {
  const char* name;
  Program program;
  int exit_code;
  const char* message;  // shown after the terminal is back, or ""
};

class RunOnTerminalEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunOnTerminalEnd, GivesTheTerminalBack) {
  const EndCase& c = GetParam();
  ChildOnPty child(c.program);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.WaitExit(10000)) << "the program did not end";
  EXPECT_EQ(child.exit_code(), c.exit_code);
  EXPECT_TRUE(child.TermiosRestored());
  const size_t screen_off = child.output().rfind(kAltScreenOff);
  ASSERT_NE(screen_off, std::string::npos) << "the alternate screen was not left";
  if (*c.message) {
    EXPECT_NE(child.output().find(c.message, screen_off), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunOnTerminalEnd,
    ::testing::Values(EndCase{"Returns", ReturnsWithAWindowOpen, 0, ""},
                      EndCase{"Halts", HaltsWithACode, 7, ""},
                      EndCase{"CallsExit", ExitsInTheMiddle, 3, ""},
                      EndCase{"ThrowsANonStandardException", ThrowsSomethingOdd, 1,
                              "not a std::exception"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx415
