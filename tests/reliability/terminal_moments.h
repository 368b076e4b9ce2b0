#pragma once
// The qx415 program (or the test subject) in a pseudo-terminal at known
// moments, and the terminal as the program must leave it: for the tests
// of terminal faults and of what acts at once.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "reliability/job_control_session.h"

#if defined(QX415_PROGRAM_qx415) && defined(QX415_PROGRAM_terminal_subject)

namespace qx415::faults {

inline constexpr std::string_view kHelpLine = "Use arrow keys to change selection - Return to select";
inline constexpr std::string_view kPrompt = "Press any key to continue...";
inline constexpr std::string_view kNotice = "QX415 needs a terminal of at least 40 x 12.";
inline constexpr const char* kQx415 = QX415_PROGRAM_qx415;
inline constexpr const char* kSubject = QX415_PROGRAM_terminal_subject;
inline constexpr int kBreakStatus = 130;
// A signal ends the program this soon, not when its pause is over (the
// pauses at the moments tried last 2000 and 3000 ms).
inline constexpr int kPromptEndMs = 1500;

// ---- What the programs show at each moment (worked out from the layout
// of their windows, not from a run).

inline bool SplashShown(const VtScreen& v) {
  return v.Contains("QX415") && v.Contains("monitor in video mode");
}

inline bool MenuShown(const VtScreen& v) {
  return v.RowContains(1, "Frames") && v.RowContains(1, "Demos") && v.RowContains(25, kHelpLine) &&
         !v.Contains("monitor in video mode");
}

// The zoom of the window at rows 5-14, columns 5-54 (the demonstration's
// second, the subject's only) has drawn at least one of its growing
// frames, whose top right corners are these, and not yet the full one.
inline bool ZoomUnderWay(const VtScreen& v) {
  if (v.At(5, 54).ch == U'╗') return false;
  constexpr int kCorners[][2] = {{8, 34}, {7, 37}, {6, 40}, {5, 43}, {5, 46}, {5, 49}, {5, 52}};
  for (const auto& [row, col] : kCorners)
    if (v.At(row, col).ch == U'╗') return true;
  return false;
}

// The test subject's screen: its title row and its keys.
inline bool SubjectShown(const VtScreen& v) {
  return v.RowContains(1, "terminal subject") && v.RowContains(25, "z zoom a window") && !v.Contains(kNotice);
}

// The subject's zoomed window all drawn: rows 5-14, columns 5-54, double
// frame in yellow on green, blank inside in black on green, its shadow
// columns 3-4 and row 15.
inline bool ZoomedWindowUp(const VtScreen& v) {
  constexpr int kGreen = 34, kBrightYellow = 227;  // xterm-256color's palette entries nearest the PC's
  const auto frame = [&](int r, int c, char32_t ch) {
    const Cell& cell = v.At(r, c);
    return cell.ch == ch && cell.look.fg == kBrightYellow && cell.look.bg == kGreen;
  };
  return frame(5, 5, U'╔') && frame(5, 54, U'╗') && frame(14, 5, U'╚') && frame(14, 54, U'╝') &&
         frame(5, 30, U'═') && frame(10, 5, U'║') && v.At(10, 30).ch == U' ' &&
         v.At(10, 30).look.bg == kGreen && SubjectShown(v);
}

// The subject's screen with its window growing or grown.
inline bool ZoomShown(const VtScreen& v) { return SubjectShown(v) && (ZoomUnderWay(v) || ZoomedWindowUp(v)); }

inline bool PromptShown(const VtScreen& v) { return v.RowContains(25, kPrompt); }

// ---- Getting the program to a moment. Each waits for the screen, never
// for a fixed time.

inline bool AtFirstOutput(PtySession& s) {
  return s.WaitFor([&] { return !s.output().empty(); }, 5000);
}
inline bool AtSplash(PtySession& s) { return s.WaitScreen(SplashShown); }
inline bool AtMainMenu(PtySession& s) {
  if (!AtSplash(s)) return false;
  s.Send(" ");
  return s.WaitScreen(MenuShown);
}
inline bool InDemosPullDown(PtySession& s) {
  if (!AtMainMenu(s)) return false;
  s.Send("d");
  return s.WaitText("Pop Windows");
}
inline bool InPause(PtySession& s) {  // the 2000 ms after the first popped window
  if (!InDemosPullDown(s)) return false;
  s.Send("p");
  return s.WaitText("Windows can be popped");
}
inline bool AtSubject(PtySession& s) { return s.WaitScreen(SubjectShown); }
inline bool InZoom(PtySession& s) {  // the subject's window growing
  if (!AtSubject(s)) return false;
  s.Send("z");
  return s.WaitScreen(ZoomUnderWay);
}
inline bool AtPrompt(PtySession& s) {  // all frame styles up, waiting for a key
  if (!AtMainMenu(s)) return false;
  s.Send("f");
  return s.WaitScreen(PromptShown);
}
inline bool InPaymentForm(PtySession& s) {  // the first field, waiting for keys
  if (!InDemosPullDown(s)) return false;
  s.Send("f");
  return s.WaitText("Principal Amount");
}
inline bool AtClosingBanner(PtySession& s) {  // the 3000 ms banner after Quit
  if (!AtMainMenu(s)) return false;
  s.Send("q");
  return s.WaitText("4 1 5");
}

struct Moment {
  const char* name;
  bool (*reach)(PtySession&);
  const char* program = kQx415;
};
inline void PrintTo(const Moment& c, std::ostream* os) { *os << c.name; }

inline constexpr Moment kMoments[] = {
    {"first_output", AtFirstOutput},
    {"splash", AtSplash},
    {"main_menu", AtMainMenu},
    {"pull_down", InDemosPullDown},
    {"pause", InPause},
    {"zoom", InZoom, kSubject},
    {"prompt", AtPrompt},
    {"closing_banner", AtClosingBanner},
};

// ---- The terminal after the program has let it go.

// Modes turned on after the user's screen came back for the last time.
inline ::testing::AssertionResult LastBytesRestore(const std::string& out) {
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

inline void ExpectTerminalGivenBack(const PtySession& s) {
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

inline int StatusFor(int sig) { return sig == SIGINT ? kBreakStatus : 128 + sig; }

// Ctrl+C ends the program with its status and the terminal as it was.
inline void EndWithCtrlC(PtySession& s) {
  s.Send("\x03");
  ASSERT_TRUE(s.WaitExit(5000));
  EXPECT_EQ(s.exit_code(), kBreakStatus);
  ExpectTerminalGivenBack(s);
}

}  // namespace qx415::faults

#endif  // QX415_PROGRAM_qx415 && QX415_PROGRAM_terminal_subject
