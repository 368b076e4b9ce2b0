/*
 * Plays scripted keys through the whole demo program and checks the screens and state it leaves.
 * DemoRun gathers snapshots at pauses and at "screen" steps, and Run returns true when the program
 * ended by itself, false when the script ran out first. The "x" that opens a script closes the
 * splash, so the steps after it reach the menu bar. The last test calls SetUpMenus directly and
 * reads the menu variables.
 */
#include <gtest/gtest.h>

#include <string>

#include <qx415/screen/cells.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include "demo/main_menu.h"
#include "demo_run.h"

namespace qx415 {
namespace {

using testing::DemoRun;
using testing::Snapshot;

struct EndCase {
  const char* name;
  Profile profile;
  const char* script;  // after the key that closes the splash
  uint8_t cursor_start, cursor_end;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, BannerOverTheFoundScreenThenTheFoundScreenAndNormalCursor) {
  const EndCase& c = GetParam();
  DemoRun run(c.profile);
  PutStr(3, 1, "C:\\QX415>qx415", 0x07);
  // 32 characters from column 1: the banner and its shadow start at column 14, so 13 characters
  // stay in sight and the rest must come back when the banner closes.
  PutStr(12, 1, "a line the banner covers in part", 0x1E);
  const Snapshot found = run.Now();

  EXPECT_TRUE(run.Run(std::string("\"x\" ") + c.script));

  ASSERT_FALSE(run.pauses.empty());
  const Snapshot& banner = run.pauses.back();
  EXPECT_EQ(banner.windows, 1);
  EXPECT_EQ(banner.Text(12, 40, 5), " Q X ");
  EXPECT_EQ(banner.Text(13, 40, 5), "4 1 5");
  EXPECT_EQ(banner.Attr(12, 40), 0x70);
  EXPECT_EQ(banner.Text(9, 16, 1), "╔");
  EXPECT_EQ(banner.Text(16, 67, 1), "╝");
  EXPECT_EQ(banner.Attr(9, 16), 0x71);
  // The box spans rows 9-16 and columns 16-67. Its shadow lies one row lower and two columns to
  // the left, so the bottom strip runs from column 14 to 65.
  EXPECT_TRUE(banner.AllAttr(10, 14, 8, 2, 0x08));     // left shadow strip
  EXPECT_TRUE(banner.AllAttr(17, 14, 1, 52, 0x08));    // bottom strip
  EXPECT_EQ(banner.Text(12, 1, 13), "a line the ba");  // outside the shadow
  EXPECT_EQ(banner.Text(3, 1, 14), "C:\\QX415>qx415");
  EXPECT_EQ(banner.Row(1), found.Row(1));  // no bar: the found screen

  EXPECT_TRUE(run.m.Cells() == found.Cells());
  EXPECT_EQ(WinCount, 0);
  const ScreenInfo screen = run.m.machine().Screen();
  EXPECT_EQ(screen.cursor_start, c.cursor_start);
  EXPECT_EQ(screen.cursor_end, c.cursor_end);
}

// The bar starts on its first entry, so Left wraps round to Quit, the last one, and End reaches
// the same entry directly.
const EndCase kEndCases[] = {
    {"EscOnTheBar", Profile::Vga(), "Esc", 6, 7},
    {"HotLetterQ", Profile::Vga(), "\"Q\"", 6, 7},
    {"HotLetterSmallQ", Profile::Vga(), "\"q\"", 6, 7},
    {"EndThenEnter", Profile::Vga(), "End Enter", 6, 7},
    {"LeftWrapsToQuit", Profile::Vga(), "Left Enter", 6, 7},
    {"MonoEsc", Profile::Mono(), "Esc", 11, 12},
    {"RightButton", Profile::Vga().WithMouse(), "click:right", 6, 7},
};

INSTANTIATE_TEST_SUITE_P(Ways, ProgramEnd, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramEndBanner, StaysForThreeSeconds) {
  DemoRun run;
  uint64_t last_poll_us = 0;
  std::vector<uint64_t> pause_ends;
  // Each poll overwrites the last, so the time kept is that of the final poll before the banner. A
  // poll after the pause would make the unsigned difference below wrap to a huge value and fail
  // the upper bound.
  run.m.frontend().on_time = [&](Machine& m, WaitKind kind) {
    if (kind == WaitKind::kInputPoll) last_poll_us = m.Now();
    if (kind == WaitKind::kPause) pause_ends.push_back(m.Now());
  };
  EXPECT_TRUE(run.Run("\"x\" Esc"));
  ASSERT_EQ(pause_ends.size(), 1u);
  // The pause itself, and the little the two windows cost around it.
  EXPECT_GE(pause_ends[0] - last_poll_us, 3'000'000u);
  EXPECT_LT(pause_ends[0] - last_poll_us, 3'100'000u);
}

struct LinkCase {
  const char* name;
  Profile profile;
  const char* script;  // after the key that closes the splash
  bool ended;
  // The bar itself counts as one window, so 2 means that a pull-down is open.
  int16_t windows;     // when the script ran out
  int bar_col;         // the highlighted bar entry
  int pull_down_left;  // 0 when no pull-down is down
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class Linking : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Linking, PullDownsAndTheBar) {
  const LinkCase& c = GetParam();
  DemoRun run(c.profile);
  EXPECT_EQ(run.Run(std::string("\"x\" ") + c.script + " screen"), c.ended);
  ASSERT_EQ(run.screens.size(), 1u);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(s.windows, c.windows);
  for (int col : {9, 23, 37, 52, 65})
    EXPECT_EQ(s.Attr(1, col), col == c.bar_col ? 0x07 : 0x7F) << "bar column " << col;
  // The Shadows pull-down starts at column 32 and the Demos one at 46. A corner shows which is
  // open; the other column must show a plain line, and with 0 both must.
  for (int left : {32, 46})
    EXPECT_EQ(s.Text(2, left, 1), left == c.pull_down_left ? "┌" : "─") << "column " << left;
}

// Moving sideways out of an open pull-down opens the neighbour's too, or waits on the bar if it
// has none. Right then Left from Demos passes Quit and opens Demos again, while Esc ends this, so
// a later Left just moves the highlight from 52 to 37.
const LinkCase kLinkCases[] = {
    {"DownOpensShadows", Profile::Vga(), "Right Right Down", false, 2, 37, 32},
    {"DownOnFramesDoesNothing", Profile::Vga(), "Down", false, 1, 9, 0},
    {"EnterOpensDemos", Profile::Vga(), "Left Left Enter", false, 2, 52, 46},
    {"EscInShadowsBackToTheBar", Profile::Vga(), "\"S\" Esc", false, 1, 37, 0},
    {"EscInDemosBackToTheBar", Profile::Vga(), "\"d\" Esc", false, 1, 52, 0},
    {"RightFromShadowsOpensDemos", Profile::Vga(), "\"S\" Right", false, 2, 52, 46},
    {"LeftFromShadowsWaitsOnTitles", Profile::Vga(), "\"S\" Left", false, 1, 23, 0},
    {"LeftFromDemosOpensShadows", Profile::Vga(), "\"D\" Left", false, 2, 37, 32},
    {"RightFromDemosWaitsOnQuit", Profile::Vga(), "\"D\" Right", false, 1, 65, 0},
    {"LeftFromQuitOpensDemosAgain", Profile::Vga(), "\"D\" Right Left", false, 2, 52, 46},
    {"AfterEscLeftOnlyMoves", Profile::Vga(), "\"D\" Esc Left", false, 1, 37, 0},
    {"MousePushLeftFromDemos", Profile::Vga().WithMouse(), "\"D\" move:left:3", false, 2, 37, 32},
};

INSTANTIATE_TEST_SUITE_P(Keys, Linking, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenuLinking, EnterOnQuitAfterLeavingDemosEndsTheProgram) {
  DemoRun run;
  EXPECT_TRUE(run.Run("\"x\" \"D\" Right Enter"));
  EXPECT_EQ(WinCount, 0);
}

TEST(SetUpMenus, SlowsTheZoomAndStartsWithNothingChosen) {
  testing::TestMachine m;
  SetUpMenus();
  EXPECT_EQ(ZoomDelay, 3500);
  EXPECT_EQ(DimAttr, 0x78);
  EXPECT_EQ(MainMenu.Current, 0);
  EXPECT_EQ(MainMenu.Default, 1);
  // One digit per item, counted from 1 on the left: items 3 and 6 start switched off. Items, in
  // contrast, is indexed from 0, so Items[6] is item 7.
  EXPECT_EQ(ShadowsMenu.Active, "11011011");
  EXPECT_EQ(ShadowsMenu.OffAttr, 0x78);
  EXPECT_EQ(DemosMenu.Active, "11111");
  EXPECT_EQ(DemosMenu.Last, 0);
  EXPECT_EQ(ShadowsMenu.Items[6], "Activate Items 3,6 ");
  EXPECT_EQ(ShadowsMenu.Items[7], "Deact. Items   3,6 ");
}

}  // namespace
}  // namespace qx415
