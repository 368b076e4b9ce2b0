// The qx415 program in pseudo-terminals of the sizes and types people
// have: 80 x 24, a larger one with the screen centred or in its corner,
// xterm and VTE by their variables, TERM=xterm alone, a late answer to
// the question at the start, rxvt-unicode's cursor shapes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/program_session.h"
#include "frontends/terminal/terminfo.h"

#if defined(QX415_PROGRAM_qx415) && defined(QX415_PROGRAM_terminal_subject)

namespace qx415 {
namespace {

using testing::Env;
using testing::ExpectTerminalRestored;
using testing::Session;
using testing::SplashShown;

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
  if (p.row > 1) {
    EXPECT_EQ(vt.At(p.row - 1, p.col).look, testing::Look{});
  }
  if (p.col > 1) {
    EXPECT_EQ(vt.At(p.row, p.col - 1).look, testing::Look{});
  }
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

#endif
