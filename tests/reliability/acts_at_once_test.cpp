// What must act at once, in the qx415 program in a pseudo-terminal:
// Ctrl+C and Ctrl+Z however many keys were typed ahead of them, end
// signals and a stop when the terminal has stopped reading and has no
// room left, and Ctrl+C and a resize while the file viewer reads a file
// of 20 GB. Each waits for a screen or an end, never for a fixed time,
// and allows a generous bound: before, each of them took many seconds or
// never came.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reliability/job_control_session.h"
#include "reliability/terminal_moments.h"
#include "support/signal_names.h"
#include "support/temp_tree.h"

#if defined(QX415_PROGRAM_qx415) && defined(QX415_PROGRAM_terminal_subject)

namespace qx415::faults {
namespace {

constexpr std::string_view kReading = "Reading the File - Please Wait";

// ---- Keys typed ahead.

struct AheadCase {
  const char* name;
  bool (*reach)(PtySession&);
  std::string ahead;  // typed in one go with the last byte
  char last;          // Ctrl+C or Ctrl+Z
  friend void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }
};

const AheadCase kAheadCases[] = {
    {"pause_200_spaces_ctrl_c", InPause, std::string(200, ' '), '\x03'},
    {"payment_40_letters_ctrl_c", InPaymentForm, std::string(40, 'q'), '\x03'},
    {"pause_200_spaces_ctrl_z", InPause, std::string(200, ' '), '\x1a'},
};

class TypedAhead : public ::testing::TestWithParam<AheadCase> {};

TEST_P(TypedAhead, CtrlCAndCtrlZDoNotWaitBehindTheKeys) {
  const AheadCase& c = GetParam();
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(c.reach(s));
  const auto sent = Clock::now();
  s.Send(c.ahead + c.last);
  if (c.last == '\x03') {
    ASSERT_TRUE(s.WaitExit(5000));
    EXPECT_LT(MsSince(sent), kPromptEndMs) << "Ctrl+C waited for the keys before it";
    EXPECT_EQ(s.exit_code(), kBreakStatus);
    ExpectTerminalGivenBack(s);
    return;
  }
  ASSERT_TRUE(s.WaitStopped(5000));
  EXPECT_LT(MsSince(sent), kPromptEndMs) << "Ctrl+Z waited for the keys before it";
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitContinued(3000));
  EndWithCtrlC(s);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedAhead, ::testing::ValuesIn(kAheadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A terminal that has stopped reading with no room left, while the
// program has nothing to draw.

class FullTerminal : public ::testing::TestWithParam<int> {};

TEST_P(FullTerminal, SignalsStillActAtOnce) {
  const int sig = GetParam();
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(AtMainMenu(s));
  ASSERT_TRUE(s.FillOutput());
  const auto sent = Clock::now();
  s.Signal(sig);
  if (sig == SIGTSTP) {
    ASSERT_TRUE(s.WaitFor([&] { return s.stop_signal() != 0; }, 3000, false)) << "not stopped";
    EXPECT_LT(MsSince(sent), kPromptEndMs);
    s.Drain();
    s.Signal(SIGCONT);
    ASSERT_TRUE(s.WaitScreen(MenuShown)) << "no redraw after continuing";
    s.Send("\x03");
  }
  ASSERT_TRUE(s.WaitExit(3000, false)) << "the program waited on the terminal";
  if (sig != SIGTSTP) {
    EXPECT_LT(MsSince(sent), kPromptEndMs);
  }
  EXPECT_EQ(s.exit_code(), sig == SIGTSTP ? kBreakStatus : StatusFor(sig));
  s.Drain();
  ExpectTerminalGivenBack(s);
}

INSTANTIATE_TEST_SUITE_P(Signals, FullTerminal, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGTSTP),
                         [](const auto& info) { return testing::SignalName(info.param); });

// ---- The viewer on a sparse file of 20 GB without a line end: it reads
// for seconds, and the terminal is served meanwhile.

class HugeFile : public ::testing::Test {
 protected:
  HugeFile() {
    tree_.File("huge.dat");
    if (truncate(tree_.Path("huge.dat").c_str(), off_t{20} << 30) != 0) ADD_FAILURE() << "no sparse file";
  }
  // Asks the viewer for the file and waits until it says it reads it.
  bool Reading(PtySession& s) {
    if (!InDemosPullDown(s)) return false;
    s.Send("l");
    if (!s.WaitText("Enter a Text File Name to Display")) return false;
    s.Send("huge.dat\r");
    return s.WaitText(kReading);
  }
  testing::TempTree tree_;
};

TEST_F(HugeFile, CtrlCEndsTheProgramWhileItIsRead) {
  PtySession s(kQx415, 30, 100, {"--drive", tree_.root()});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(Reading(s));
  const auto sent = Clock::now();
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_LT(MsSince(sent), kPromptEndMs) << "Ctrl+C waited for the file";
  EXPECT_EQ(s.exit_code(), kBreakStatus);
  ExpectTerminalGivenBack(s);
}

TEST_F(HugeFile, ResizesAreDrawnWhileItIsRead) {
  PtySession s(kQx415, 30, 100, {"--drive", tree_.root()});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(Reading(s));
  s.Resize(10, 60);
  ASSERT_TRUE(s.WaitText(kNotice, kPromptEndMs)) << "the small terminal got no notice";
  const int clears = s.screen().clears();
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitScreen([&](const VtScreen& v) { return v.clears() > clears && v.Contains(kReading); },
                           kPromptEndMs))
      << "the screen did not come back";
  EndWithCtrlC(s);
}

}  // namespace
}  // namespace qx415::faults

#endif  // QX415_PROGRAM_qx415 && QX415_PROGRAM_terminal_subject
