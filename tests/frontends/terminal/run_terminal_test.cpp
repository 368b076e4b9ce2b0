// RunOnTerminal with programs that end in ways of their own: the terminal
// (a pseudo-terminal here) must get its settings and screen back. Each
// program runs in a forked child; every wait is a poll() with a time-out.

#include <qx415/frontends/terminal/run_terminal.h>

#include <poll.h>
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
#include <new>
#include <stdexcept>
#include <string>

#include <qx415/machine/machine.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "support/pty_child.h"

namespace qx415 {
namespace {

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

void RunsOutOfMemory() {
  OpenAWindow();
  throw std::bad_alloc();
}

// Kept out of line, so that the compiler cannot see that the call below
// must end in std::terminate.
[[gnu::noinline]] void Throws() { throw std::runtime_error("thrown where none may be"); }

// An exception where none may leave (a noexcept function, a destructor)
// ends the process through std::terminate.
void ThrowsWhereNoneMay() {
  OpenAWindow();
  // NOLINTNEXTLINE(bugprone-exception-escape): the escape is what this tests
  []() noexcept { Throws(); }();
}

void HaltsWithACode() {
  OpenAWindow();
  Machine::Current().Halt(7);
}

void ReturnsWithAWindowOpen() { OpenAWindow(); }

// Written to the alternate screen, the note would vanish with it.
void WritesToStandardError() {
  OpenAWindow();
  std::fputs("a note on standard error\n", stderr);
}

// One program run by RunOnTerminal in a child on a pseudo-terminal.
class ChildOnPty : public testing::PtyChild {
 public:
  explicit ChildOnPty(Program program)
      : PtyChild(25, 80, [program] {
          setenv("TERM", "xterm-256color", 1);
          setenv("LC_ALL", "C.UTF-8", 1);
          _exit(RunOnTerminal(program));
        }) {}
};

struct EndCase {
  const char* name;
  Program program;
  int exit_code;
  const char* message;  // shown after the terminal is back, or ""
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunOnTerminalEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunOnTerminalEnd, GivesTheTerminalBack) {
  const EndCase& c = GetParam();
  ChildOnPty child(c.program);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.WaitExit(10000)) << "the program did not end";
  EXPECT_EQ(child.exit_code(), c.exit_code);
  EXPECT_TRUE(child.SettingsAsBefore());
  const size_t screen_off = child.output().rfind(kAltScreenOff);
  ASSERT_NE(screen_off, std::string::npos) << "the alternate screen was not left";
  if (*c.message) {
    EXPECT_NE(child.output().find(c.message, screen_off), std::string::npos);
    EXPECT_EQ(child.output().find(c.message), child.output().find(c.message, screen_off))
        << "the message was shown on the program's screen";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunOnTerminalEnd,
    ::testing::Values(EndCase{"Returns", ReturnsWithAWindowOpen, 0, ""},
                      EndCase{"Halts", HaltsWithACode, 7, ""}, EndCase{"CallsExit", ExitsInTheMiddle, 3, ""},
                      EndCase{"ThrowsANonStandardException", ThrowsSomethingOdd, 1, "not a std::exception"},
                      EndCase{"RunsOutOfMemory", RunsOutOfMemory, 1, "qx415: out of memory\r\n"},
                      EndCase{"ThrowsWhereNoneMay", ThrowsWhereNoneMay, 1,
                              "qx415: thrown where none may be\r\n"},
                      EndCase{"WritesToStandardError", WritesToStandardError, 0, "a note on standard error"}),
    [](const auto& info) { return std::string(info.param.name); });

// --help, --version and a bad option never touch the terminal, so they
// run here in the test's own process.
TEST(RunOnTerminalOptions, WithMainsArgumentsAreNamedByArgvZero) {
  char name[] = "/opt/tools/mytool";
  char version[] = "--version";
  char bogus[] = "--colors=12";
  char* version_argv[] = {name, version, nullptr};
  char* bogus_argv[] = {name, bogus, nullptr};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunOnTerminal(2, version_argv, ReturnsWithAWindowOpen), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            std::string("mytool\nQX415 library ") + LibraryVersion() + "\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunOnTerminal(2, bogus_argv, ReturnsWithAWindowOpen), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "mytool: --colors 12: choose auto, theme, 8, 16, 256 or truecolor\n");
}

TEST(RunOnTerminalOptions, TheProgramInfoNamesUsageAndVersion) {
  const ProgramInfo info{"planets", "1.0", "planets --terminal"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunOnTerminal({"--help"}, ReturnsWithAWindowOpen, info), 0);
  const std::string help = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(help.rfind("Usage: planets --terminal [--adapter ", 0), 0u) << help;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunOnTerminal({"--version"}, ReturnsWithAWindowOpen, info), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            std::string("planets 1.0\nQX415 library ") + LibraryVersion() + "\n");
}

}  // namespace
}  // namespace qx415
