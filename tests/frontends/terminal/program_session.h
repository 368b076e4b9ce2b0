#pragma once
// The qx415 program (or the test subject) in a pseudo-terminal of its own,
// for the tests of the terminal program: its session, the moments it is
// waited for, and the terminal as it must be left.

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pty_child.h"

#if defined(QX415_PROGRAM_qx415) && defined(QX415_PROGRAM_terminal_subject)

namespace qx415::testing {

// xterm-256color's strings for what the program turns on and off.
inline const std::string kAltScreenOn = "\x1b[?1049h";
inline const std::string kAltScreenOff = "\x1b[?1049l";
inline const std::string kRmcup = "\x1b[?1049l\x1b[23;0;0t";
inline const std::string kMouseOn = "\x1b[?1003h";
inline const std::string kMouseOff = "\x1b[?1003l";
inline const std::string kCursorHidden = "\x1b[?25l";
inline const std::string kCursorShown = "\x1b[?25h";

using Env = std::vector<std::pair<const char*, const char*>>;

// The qx415 program (or `program`), with `args`, on a pseudo-terminal of
// its own, with the colours the terminal's type alone gives unless `env`
// says otherwise.
class Session : public PtyChild {
 public:
  explicit Session(const char* term = "xterm-256color", const char* no_color = nullptr, int rows = 30,
                   int cols = 100, const Env& env = {}, std::vector<std::string> args = {},
                   const char* program = QX415_PROGRAM_qx415)
      : PtyChild(rows, cols, [=] {
          setenv("TERM", term, 1);
          setenv("LC_ALL", "C.UTF-8", 1);
          if (no_color)
            setenv("NO_COLOR", no_color, 1);
          else
            unsetenv("NO_COLOR");
          unsetenv("COLORTERM");
          unsetenv("QX415_COLORS");
          unsetenv("QX415_PLACE");
          for (const auto& [name, value] : env) setenv(name, value, 1);
          std::vector<char*> argv{const_cast<char*>("qx415")};
          for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
          argv.push_back(nullptr);
          execv(program, argv.data());
        }) {}

  void Send(std::string_view bytes) {
    ASSERT_TRUE(PtyChild::Send(bytes)) << "the terminal did not take every byte";
  }
};

// The splash window all drawn, down to its bottom frame.
inline bool SplashShown(const VtScreen& v) {
  return v.Contains("QX415 developers") && v.Contains("\u2550\u255D");
}
// Wherever the terminal places the screen.
inline bool MenuShown(const VtScreen& v) {
  return v.Contains("Frames        Titles") && v.Contains("Use arrow keys to change selection") &&
         !v.Contains("monitor in video mode");
}
// Past the splash, at the main menu.
inline ::testing::AssertionResult AtMainMenu(Session& s) {
  if (!s.WaitScreen(SplashShown, 5000)) return ::testing::AssertionFailure() << "no splash";
  s.Send(" ");
  if (!s.WaitScreen(MenuShown, 5000)) return ::testing::AssertionFailure() << "no main menu";
  return ::testing::AssertionSuccess();
}

// What the terminal must look like once the program is gone.
// `echoed`: keys the test may have typed after the program gave the
// terminal back, which the line discipline then echoes.
inline void ExpectTerminalRestored(const Session& s, char echoed = 0) {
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

}  // namespace qx415::testing

#endif
