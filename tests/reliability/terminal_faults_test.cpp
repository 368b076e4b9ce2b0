// Terminal faults: the qx415 program in a pseudo-terminal is ended by
// signals at many moments, resized in storms while a window zooms,
// stopped and continued, hung up, and left with a terminal that stops
// reading. Each time the terminal must come back exactly as it was and
// the exit status must say what happened.

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminfo.h"
#include "frontends/terminal/tty.h"
#include "reliability/job_control_session.h"
#include "support/pseudo_terminal.h"
#include "support/signal_names.h"

#ifdef QX415_PROGRAM_qx415

namespace qx415::faults {
namespace {

constexpr std::string_view kHelpLine = "Use arrow keys to change selection - Return to select";
constexpr std::string_view kPrompt = "Press any key to continue...";
constexpr std::string_view kNotice = "QX415 needs a terminal of at least 40 x 12.";
constexpr int kBreakStatus = 130;
// A signal ends the program this soon, not when its pause is over (the
// pauses at the moments tried last 2000 and 3000 ms).
constexpr int kPromptEndMs = 1500;

// ---- What the program shows at each moment (worked out from the layout
// of the demonstration's windows, not from a run).

bool SplashShown(const VtScreen& v) { return v.Contains("QX415") && v.Contains("monitor in video mode"); }

bool MenuShown(const VtScreen& v) {
  return v.RowContains(1, "Frames") && v.RowContains(1, "Demos") && v.RowContains(25, kHelpLine) &&
         !v.Contains("monitor in video mode");
}

// The zoom of the second window (rows 5-14, columns 5-54) has drawn at
// least one of its growing frames, whose top right corners are these,
// and not yet the full one.
bool ZoomUnderWay(const VtScreen& v) {
  if (v.At(5, 54).ch == U'╗') return false;
  constexpr int kCorners[][2] = {{8, 34}, {7, 37}, {6, 40}, {5, 43}, {5, 46}, {5, 49}, {5, 52}};
  for (const auto& [row, col] : kCorners)
    if (v.At(row, col).ch == U'╗') return true;
  return false;
}

// The zoom sequence with its first two windows up: the caption window
// (rows 8-17, columns 8-72, double frame) under the green window (rows
// 5-14, columns 5-54, double frame in yellow on green, blank inside in
// black on green) whose shadow takes columns 3-4 and row 15.
bool SecondZoomWindowUp(const VtScreen& v) {
  constexpr int kGreen = 34, kBrightYellow = 227;  // xterm-256color's palette entries nearest the PC's
  const auto frame = [&](int r, int c, char32_t ch) {
    const Cell& cell = v.At(r, c);
    return cell.ch == ch && cell.look.fg == kBrightYellow && cell.look.bg == kGreen;
  };
  return frame(5, 5, U'╔') && frame(5, 54, U'╗') && frame(14, 5, U'╚') && frame(14, 54, U'╝') &&
         frame(5, 30, U'═') && frame(10, 5, U'║') && v.At(10, 30).ch == U' ' &&
         v.At(10, 30).look.bg == kGreen && v.At(8, 72).ch == U'╗' && v.At(17, 8).ch == U'╚' &&
         v.At(17, 72).ch == U'╝' && v.At(8, 8).ch == U' ' && v.RowContains(1, "Demos") &&
         v.RowContains(25, kHelpLine) && !v.Contains(kNotice);
}

bool PromptShown(const VtScreen& v) { return v.RowContains(25, kPrompt); }

// ---- Getting the program to a moment. Each waits for the screen, never
// for a fixed time.

bool AtFirstOutput(PtySession& s) {
  return s.WaitFor([&] { return !s.output().empty(); }, 5000);
}
bool AtSplash(PtySession& s) { return s.WaitScreen(SplashShown); }
bool AtMainMenu(PtySession& s) {
  if (!AtSplash(s)) return false;
  s.Send(" ");
  return s.WaitScreen(MenuShown);
}
bool InDemosPullDown(PtySession& s) {
  if (!AtMainMenu(s)) return false;
  s.Send("d");
  return s.WaitText("Pop Windows");
}
bool InPause(PtySession& s) {  // the 2000 ms after the first popped window
  if (!InDemosPullDown(s)) return false;
  s.Send("p");
  return s.WaitText("Windows can be popped");
}
bool InZoom(PtySession& s) {  // the second window growing, after a 2000 ms pause
  if (!InDemosPullDown(s)) return false;
  s.Send("z");
  return s.WaitText("Windows can be zoomed") && s.WaitScreen(ZoomUnderWay, 6000);
}
bool AtPrompt(PtySession& s) {  // all frame styles up, waiting for a key
  if (!AtMainMenu(s)) return false;
  s.Send("f");
  return s.WaitScreen(PromptShown);
}
bool AtClosingBanner(PtySession& s) {  // the 3000 ms banner after Quit
  if (!AtMainMenu(s)) return false;
  s.Send("q");
  return s.WaitText("4 1 5");
}

struct Moment {
  const char* name;
  bool (*reach)(PtySession&);
};

constexpr Moment kMoments[] = {
    {"first_output", AtFirstOutput},
    {"splash", AtSplash},
    {"main_menu", AtMainMenu},
    {"pull_down", InDemosPullDown},
    {"pause", InPause},
    {"zoom", InZoom},
    {"prompt", AtPrompt},
    {"closing_banner", AtClosingBanner},
};

// ---- The terminal after the program has let it go.

// Modes turned on after the user's screen came back for the last time.
::testing::AssertionResult LastBytesRestore(const std::string& out) {
  const size_t on = out.rfind("\x1b[?1049h");
  if (on == std::string::npos) return ::testing::AssertionFailure() << "the alternate screen never came";
  for (const char* off : {"\x1b[?1049l", "\x1b[?1003l", "\x1b[?1006l", "\x1b[?25h"})
    if (out.find(off, on) == std::string::npos)
      return ::testing::AssertionFailure() << "no " << off + 1 << " after the last ?1049h";
  const size_t last_off = out.rfind("\x1b[?1049l");
  for (const char* again : {"\x1b[?1049h", "\x1b[?1003h", "\x1b[?1006h", "\x1b[?25l"})
    if (out.find(again, last_off) != std::string::npos)
      return ::testing::AssertionFailure() << again + 1 << " after the user's screen came back";
  return ::testing::AssertionSuccess();
}

void ExpectTerminalGivenBack(const PtySession& s) {
  EXPECT_TRUE(s.SettingsAsBefore()) << "termios differs from before the start";
  EXPECT_TRUE(s.FileFlagsAsBefore()) << "the terminal's file flags (O_NONBLOCK) differ";
  EXPECT_TRUE(LastBytesRestore(s.output()));
  const VtScreen& v = s.screen();
  EXPECT_FALSE(v.alt_screen());
  EXPECT_FALSE(v.mouse_reporting());
  EXPECT_TRUE(v.cursor_visible());
  EXPECT_TRUE(v.autowrap());
  EXPECT_FALSE(v.application_cursor());
}

int StatusFor(int sig) { return sig == SIGINT ? kBreakStatus : 128 + sig; }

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
  PtySession s;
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
  PtySession s;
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
  // can show the windows.
  s.Resize(10, 60);  // too few rows
  ASSERT_TRUE(s.WaitText(kNotice));
  const int clears = s.screen().clears();
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitScreen([&](const VtScreen& v) { return v.clears() > clears && SecondZoomWindowUp(v); }))
      << "the zoom's screen did not come back whole";
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), kBreakStatus);
  ExpectTerminalGivenBack(s);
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
  constexpr int kStallMs = 1500;
  PtySession s;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(InZoom(s));
  const auto stalled = Clock::now();
  StallUntilBlocked(s);
  s.StallFor(kStallMs - MsSince(stalled));
  EXPECT_FALSE(s.ended());
  EXPECT_TRUE(s.BlockedWriting()) << "the stall should have held the program up throughout";
  // Reading again: the zoom finishes and the last size's screen is whole.
  ASSERT_TRUE(s.WaitScreen(SecondZoomWindowUp, 5000)) << "the screen after the stall is not the zoom's";
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), kBreakStatus);
  ExpectTerminalGivenBack(s);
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
  bool quit;                        // ends with Quit (status 0) rather than Ctrl+C
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

bool PullDownShown(const VtScreen& v) { return v.Contains("Pop Windows"); }
bool PoppedCaptionShown(const VtScreen& v) {
  return v.Contains("Windows can be popped") && v.RowContains(25, kHelpLine);
}
bool ZoomGoesOn(const VtScreen& v) { return ZoomUnderWay(v) || SecondZoomWindowUp(v); }

const StopCase kStopCases[] = {
    {"menu_sigtstp", AtMainMenu, SIGTSTP, MenuShown, "d", PullDownShown, false},
    {"menu_ctrl_z", AtMainMenu, 0, MenuShown, "d", PullDownShown, true},
    {"pause_sigtstp", InPause, SIGTSTP, PoppedCaptionShown, nullptr, nullptr, false},
    {"zoom_sigtstp", InZoom, SIGTSTP, ZoomGoesOn, nullptr, SecondZoomWindowUp, false},
    {"prompt_sigstop", AtPrompt, SIGSTOP, PromptShown, " ", MenuShown, false},
};

class Stops : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stops, GiveTheTerminalBackThenTakeItAgainAndGoOn) {
  const StopCase& c = GetParam();
  PtySession s;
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
    ASSERT_TRUE(s.WaitScreen([](const VtScreen& v) { return MenuShown(v) && !PullDownShown(v); }));
    s.Send("q");
    ASSERT_TRUE(s.WaitExit(8000));  // after the 3000 ms closing banner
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

#endif  // QX415_PROGRAM_qx415
