// Terminal faults: the qx415 program in a pseudo-terminal is ended by
// signals at many moments, resized in storms while a window zooms,
// stopped and continued, hung up, and left with a terminal that stops
// reading. Each time the terminal must come back exactly as it was and
// the exit status must say what happened. Where the demonstration would
// make a test wait seconds for a moment (its zoomed windows come after a
// 2000 ms pause, its end after a 3000 ms banner) the test subject, a
// program on the same front end, has it one key away.

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminfo.h"
#include "frontends/terminal/tty.h"
#include "reliability/job_control_session.h"
#include "reliability/terminal_moments.h"
#include "support/pseudo_terminal.h"
#include "support/signal_names.h"

#if defined(QX415_PROGRAM_qx415) && defined(QX415_PROGRAM_terminal_subject)

namespace qx415::faults {
namespace {

// ---- End signals at every moment.

struct EndCase {
  Moment moment;
  int signal;
  friend void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.moment.name << "/" << testing::SignalName(c.signal);
  }
};

std::vector<EndCase> EndCases() {
  std::vector<EndCase> cases;
  for (const Moment& m : kMoments)
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) cases.push_back({m, sig});
  return cases;
}

class EndSignals : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndSignals, EndWithTheirStatusAndGiveTheTerminalBack) {
  const EndCase& c = GetParam();
  PtySession s(c.moment.program);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(c.moment.reach(s)) << "never reached: " << c.moment.name;
  const auto sent = Clock::now();
  s.Signal(c.signal);
  ASSERT_TRUE(s.WaitExit(5000)) << "still running after the signal";
  EXPECT_LT(MsSince(sent), kPromptEndMs) << "the signal waited for the program's pause or wait to end";
  EXPECT_EQ(s.exit_code(), StatusFor(c.signal));
  ExpectTerminalGivenBack(s);
}

INSTANTIATE_TEST_SUITE_P(Moments, EndSignals, ::testing::ValuesIn(EndCases()), [](const auto& info) {
  return std::string(info.param.moment.name) + "_" + testing::SignalName(info.param.signal);
});

// ---- The terminal itself goes away.

class HangUps : public ::testing::TestWithParam<Moment> {};

TEST_P(HangUps, EndTheProgramAsSighup) {
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(GetParam().reach(s));
  s.CloseTerminal();
  ASSERT_TRUE(s.WaitExit(3000, false)) << "still running with no terminal";
  EXPECT_EQ(s.exit_code(), 128 + SIGHUP);
}

INSTANTIATE_TEST_SUITE_P(Moments, HangUps,
                         ::testing::Values(Moment{"main_menu", AtMainMenu}, Moment{"pause", InPause},
                                           Moment{"prompt", AtPrompt}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Resize storms while a window zooms.

struct Size {
  int rows, cols;
};

// Sizes that fit, that show a part of the screen and that show only the
// notice, odd ones included.
constexpr Size kStormSizes[] = {{24, 80},  {25, 80},  {20, 60}, {25, 79}, {26, 81},  {1, 1},
                                {50, 200}, {24, 100}, {10, 40}, {25, 80}, {31, 120}, {2, 300}};

TEST(ResizeStorm, DuringAZoomTheScreenComesBackWhole) {
  constexpr int kResizes = 300;
  PtySession s(kSubject);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(InZoom(s));
  const size_t storm_output = s.output().size();
  const int clears_before = s.screen().clears();
  const auto start = Clock::now();
  for (int i = 0; i < kResizes; ++i) {
    const Size size = kStormSizes[i % std::size(kStormSizes)];
    s.Resize(size.rows, size.cols);
    if (i % 4 == 0) s.Signal(SIGWINCH);  // and some that change nothing
    s.ReadFor(i % 2);
  }
  const int storm_ms = MsSince(start);
  RecordProperty("resizes", kResizes);
  RecordProperty("storm_ms", storm_ms);
  RecordProperty("redraws", s.screen().clears() - clears_before);
  EXPECT_LT(storm_ms, 1000) << "the storm itself was slow";
  EXPECT_NE(s.output().find(kNotice, storm_output), std::string::npos) << "small sizes showed no notice";

  // Too small, then big enough again: only a redraw after the last resize
  // can show the window, as far as it has grown. (Its last frames may wait
  // up to a second: the storm's redraws count towards the 60 pictures a
  // second the terminal is sent.)
  s.Resize(10, 60);  // too few rows
  ASSERT_TRUE(s.WaitText(kNotice));
  const int clears = s.screen().clears();
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitScreen([&](const VtScreen& v) { return v.clears() > clears && ZoomShown(v); }))
      << "the zoom's screen did not come back whole";
  EndWithCtrlC(s);
}

// ---- A terminal that stops reading.

constexpr const char* kBlockedWritesUnseen = "this system does not show whether a process waits in write()";

// Stops reading and makes the program draw the whole screen again and
// again until it is held up in write(); each resize is given a moment to
// be drawn, as resizes that come together are drawn once.
void StallUntilBlocked(PtySession& s) {
  for (int i = 0; i < 100; ++i) {
    s.Resize(30 + i % 2, 100);
    if (s.WaitBlockedWriting(20)) return;
  }
  FAIL() << "the program never waited on the terminal";
}

TEST(StalledTerminal, DuringAZoomLosesNothingAndEndsCleanly) {
  if (!PtySession::kSeesBlockedWrites) GTEST_SKIP() << kBlockedWritesUnseen;
  constexpr int kStallMs = 500;
  PtySession s(kSubject);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(InZoom(s));
  const auto stalled = Clock::now();
  StallUntilBlocked(s);
  s.StallFor(kStallMs - MsSince(stalled));
  EXPECT_FALSE(s.ended());
  EXPECT_TRUE(s.BlockedWriting()) << "the stall should have held the program up throughout";
  // Reading again: the zoom finishes and the last size's screen is whole.
  ASSERT_TRUE(s.WaitScreen(ZoomedWindowUp, 5000)) << "the screen after the stall is not the zoom's";
  EndWithCtrlC(s);
}

// A terminal with not one byte of room left: what it has not taken is
// dropped so that the restore bytes, after a CAN that ends any sequence
// cut short, still reach it; the settings and file flags come back.
TEST(StalledTerminal, WithNoRoomLeftStillGetsTheRestoreBytes) {
  const std::optional<TermCaps> caps = LoadCaps("xterm-256color");
  ASSERT_TRUE(caps);
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  tcgetattr(slave, &before);
  const int flags = fcntl(slave, F_GETFL);
  {
    Tty tty(slave, slave, *caps, true);
    ASSERT_TRUE(tty.Enter());
    fcntl(slave, F_SETFL, flags | O_NONBLOCK);
    size_t filled = 0;
    while (write(slave, "x", 1) == 1) ++filled;
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_GT(filled, 0u);
    const auto start = Clock::now();
    tty.Leave();
    EXPECT_LT(MsSince(start), 2000) << "the restore waited on the terminal";
    std::string out;
    char buf[16384];
    for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 50) > 0;) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, size_t(n));
    }
    const std::string tail = "\x18" + tty.RestoreBytes();
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_LT(out.size(), filled) << "nothing was dropped";
  }
  termios after{};
  tcgetattr(slave, &after);
  EXPECT_TRUE(SameSettings(before, after));
  EXPECT_EQ(fcntl(slave, F_GETFL), flags);
  close(master);
  close(slave);
}

class StalledEndings : public ::testing::TestWithParam<int> {};

// Nobody reads, yet the program ends at once, and the restore bytes are
// the last thing the terminal gets when it reads again.
TEST_P(StalledEndings, EndWithoutWaitingForTheTerminal) {
  if (!PtySession::kSeesBlockedWrites) GTEST_SKIP() << kBlockedWritesUnseen;
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(AtMainMenu(s));
  StallUntilBlocked(s);
  s.Signal(GetParam());
  ASSERT_TRUE(s.WaitExit(2000, false)) << "the program waited on a terminal that does not read";
  EXPECT_EQ(s.exit_code(), StatusFor(GetParam()));
  ExpectTerminalGivenBack(s);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledEndings, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return testing::SignalName(info.param); });

// ---- Stop and continue.

struct StopCase {
  const char* name;
  bool (*reach)(PtySession&);
  int signal;                       // sent to stop it, or 0 to type Ctrl+Z
  bool (*after)(const VtScreen&);   // what the redraw after continuing shows
  const char* key;                  // typed then, or nullptr
  bool (*answer)(const VtScreen&);  // what the key brings up
  bool quit;                        // ends with Esc and Quit (status 0) rather than Ctrl+C
  const char* program = kQx415;
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

bool PullDownShown(const VtScreen& v) { return v.Contains("Pop Windows"); }
bool PoppedCaptionShown(const VtScreen& v) {
  return v.Contains("Windows can be popped") && v.RowContains(25, kHelpLine);
}

const StopCase kStopCases[] = {
    {"menu_sigtstp", AtMainMenu, SIGTSTP, MenuShown, "d", PullDownShown, false},
    {"menu_ctrl_z", AtSubject, 0, SubjectShown, "z", ZoomedWindowUp, true, kSubject},
    {"pause_sigtstp", InPause, SIGTSTP, PoppedCaptionShown, nullptr, nullptr, false},
    {"zoom_sigtstp", InZoom, SIGTSTP, ZoomShown, nullptr, ZoomedWindowUp, false, kSubject},
    {"prompt_sigstop", AtPrompt, SIGSTOP, PromptShown, " ", MenuShown, false},
};

class Stops : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stops, GiveTheTerminalBackThenTakeItAgainAndGoOn) {
  const StopCase& c = GetParam();
  PtySession s(c.program);
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(c.reach(s));
  if (c.signal)
    s.Signal(c.signal);
  else
    s.Send("\x1a");
  ASSERT_TRUE(s.WaitStopped(3000));
  if (c.signal != SIGSTOP) {
    // A stop the program sees: the user's terminal while it is stopped.
    EXPECT_EQ(s.stop_signal(), SIGTSTP);
    s.WaitFor([&] { return LastBytesRestore(s.output()); }, 1000);
    ExpectTerminalGivenBack(s);
  }
  const int clears = s.screen().clears();
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitContinued(3000));
  ASSERT_TRUE(s.WaitScreen([&](const VtScreen& v) {
    return v.alt_screen() && v.clears() > clears && c.after(v);
  })) << "no whole redraw after continuing";
  if (c.key) s.Send(c.key);
  if (c.answer) {
    EXPECT_TRUE(s.WaitScreen(c.answer)) << "the program does not go on";
  }
  if (c.quit) {
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitScreen([&](const VtScreen& v) { return c.after(v) && !c.answer(v); }));
    s.Send("q");
    ASSERT_TRUE(s.WaitExit(5000));
    EXPECT_EQ(s.exit_code(), 0);
  } else {
    s.Send("\x03");
    ASSERT_TRUE(s.WaitExit(5000));
    EXPECT_EQ(s.exit_code(), kBreakStatus);
  }
  ExpectTerminalGivenBack(s);
}

INSTANTIATE_TEST_SUITE_P(Moments, Stops, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx415::faults

#endif  // QX415_PROGRAM_qx415 && QX415_PROGRAM_terminal_subject
