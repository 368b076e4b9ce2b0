/*
 * Runs the demonstration from its start on a simulated machine and checks the splash, the ways it
 * closes and the menu that follows. DemoRun feeds a key script to the program: Run gives false
 * when the script runs out while the program still waits, and true when the program ended by
 * itself. The word "screen" in a script stores a Snapshot in run.screens, while Now() shows the
 * point where the run stopped. Snapshot rows and columns count from 1. WinCount and the other
 * globals are read after Run, so they describe that same stopping point.
 */
#include <gtest/gtest.h>

#include <string>

#include <qx415/machine/pc_keys.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/startup.h"
#include "demo_run.h"

namespace qx415 {
namespace {

using testing::DemoRun;
using testing::Repeat;
using testing::Snapshot;

// The screen at the menu's first wait for a key.
Snapshot MenuScreen(DemoRun& run) {
  // The "x" is used up by the splash, so the stored screen is the menu's.
  EXPECT_FALSE(run.Run("\"x\" screen"));
  EXPECT_EQ(run.screens.size(), 1u);
  // EXPECT_EQ lets the function go on after a failure, so the empty vector must not be indexed
  // here.
  return run.screens.empty() ? run.Now() : run.screens[0];
}

struct SplashCase {
  const char* name;
  Profile profile;
  std::string adapter_line;
  int adapter_col;
  std::string mouse_line;
  int mouse_col;
  // GoogleTest finds PrintTo through the argument's type and shows the case name in failures
  // instead of the struct's bytes.
  friend void PrintTo(const SplashCase& c, std::ostream* os) { *os << c.name; }
};

class SplashLines : public ::testing::TestWithParam<SplashCase> {};

// An empty script ends the run at the splash's first key test.
TEST_P(SplashLines, NameAdapterModeAndMouseCentredOnTheWindow) {
  const SplashCase& c = GetParam();
  DemoRun run(c.profile);
  EXPECT_FALSE(run.Run(""));
  const Snapshot s = run.Now();
  EXPECT_EQ(s.windows, 2);
  EXPECT_EQ(s.Text(7, 38, 5), "QX415");
  EXPECT_EQ(s.Text(8, c.adapter_col, static_cast<int>(c.adapter_line.size())), c.adapter_line);
  // The blank before the text shows that the line starts in this very column and is not the tail
  // of a longer one.
  EXPECT_EQ(s.Text(8, c.adapter_col - 1, 1), " ");
  EXPECT_EQ(s.Text(9, c.mouse_col, static_cast<int>(c.mouse_line.size())), c.mouse_line);
  EXPECT_EQ(s.Text(9, c.mouse_col - 1, 1), " ");
  EXPECT_EQ(s.Attr(8, c.adapter_col), 0x70);
}

// The columns follow 40 - length / 2 with the remainder dropped: 28 characters start at 26, and so
// do the 29 of the MONO and MCGA lines; 16 start at 32 and 25 at 28. The mode number takes three
// places, so 259 (3 + 256) leaves no blank after "mode" and the length stays 28.
const SplashCase kSplashCases[] = {
    {"VgaNoMouse", Profile::Vga(), "VGA monitor in video mode  3", 26, "No mouse present", 32},
    {"VgaMouse", Profile::Vga().WithMouse(), "VGA monitor in video mode  3", 26, "Mouse present and active.",
     28},
    {"Mono", Profile::Mono(), "MONO monitor in video mode  7", 26, "No mouse present", 32},
    {"MonoMouse", Profile::Mono().WithMouse(), "MONO monitor in video mode  7", 26,
     "Mouse present and active.", 28},
    {"CgaMode2", Profile::Vga().WithAdapter(Adapter::kCga).WithMode(2), "CGA monitor in video mode  2", 26,
     "No mouse present", 32},
    {"EgaColour", Profile::Vga().WithAdapter(Adapter::kEgaColor), "EGA monitor in video mode  3", 26,
     "No mouse present", 32},
    {"EgaMonoMode7", Profile::Mono().WithAdapter(Adapter::kEgaMono), "EGA monitor in video mode  7", 26,
     "No mouse present", 32},
    {"Mcga", Profile::Vga().WithAdapter(Adapter::kMcga), "MCGA monitor in video mode  3", 26,
     "No mouse present", 32},
    {"Vga50Rows", Profile::Vga().WithRows(50), "VGA monitor in video mode259", 26, "No mouse present", 32},
};

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Profiles, SplashLines, ::testing::ValuesIn(kSplashCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Splash, WindowFrameInteriorAndLeftShadowOverTheDesktop) {
  DemoRun run;
  EXPECT_FALSE(run.Run(""));
  const Snapshot s = run.Now();
  // The frame covers columns 20 to 59 and rows 5 to 15; the shadow is that rectangle moved two
  // columns left and one row down.
  EXPECT_EQ(s.Text(5, 20, 40), "╔" + Repeat("═", 38) + "╗");
  EXPECT_EQ(s.Attr(5, 20), 0x71);
  EXPECT_EQ(s.Text(15, 59, 1), "╝");
  EXPECT_EQ(s.Attr(11, 59), 0x71);
  EXPECT_EQ(s.Attr(6, 21), 0x70);
  EXPECT_TRUE(s.AllAttr(6, 18, 11, 2, 0x08));   // left strip, rows 6-16
  EXPECT_TRUE(s.AllAttr(16, 18, 1, 40, 0x08));  // bottom strip, columns 18-57
  // The shadow ends two columns short of the frame's right edge, and row 5 has none because it
  // starts a row lower.
  EXPECT_EQ(s.Attr(16, 58), 0x17);
  EXPECT_EQ(s.Attr(5, 18), 0x17);
  EXPECT_EQ(s.Text(16, 18, 1), " ");  // the desktop's character stays
  // The notice is the three lines below the mouse line, each centred.
  for (int row = 10; row <= 12; ++row) {
    // Scans the interior, columns 21 to 58, from both ends. A blank row leaves first at 59 and
    // last at 20, which the ASSERT below catches before the centring is worked out.
    int first = 21, last = 58;
    while (first <= 58 && s.Char(row, first) == ' ') ++first;
    while (last >= 21 && s.Char(row, last) == ' ') --last;
    ASSERT_LE(first, last) << "row " << row;
    EXPECT_EQ(first, 40 - (last - first + 1) / 2) << "row " << row;
  }
}

TEST(Splash, WithoutAKeyItClosesAfter25001KeyTests) {
  DemoRun run;
  int splash_polls = 0;
  // Counts a poll only while the splash is up: two windows open and the Q of its title in place.
  // CellChar counts from 0, so (6, 37) is the cell that a Snapshot calls row 7, column 38.
  run.m.frontend().on_time = [&](Machine& m, WaitKind kind) {
    if (kind == WaitKind::kInputPoll && WinCount == 2 && m.CellChar(6, 37) == 'Q') ++splash_polls;
  };
  // The script presses no key, so the splash can close only by running out of key tests.
  EXPECT_FALSE(run.Run("wait:10000"));
  EXPECT_EQ(splash_polls, 25001);
  EXPECT_EQ(WinCount, 1);  // the menu waits with the splash gone
}

// A key that would act on the bar: if it reached the menu, Q would quit,
// PgDn's scan code 51h would read as 'Q', and Right would move the bar.
class SplashKey : public ::testing::TestWithParam<const char*> {};

TEST_P(SplashKey, IsDiscardedWholeAndTheMenuWaitsOnFrames) {
  DemoRun run;
  EXPECT_FALSE(run.Run(std::string(GetParam()) + " screen"));
  // Ends the test here on failure, since the next line takes the first element.
  ASSERT_EQ(run.screens.size(), 1u);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(s.windows, 1);
  EXPECT_EQ(s.Attr(1, 9), 0x07);   // Frames highlighted
  EXPECT_EQ(s.Attr(1, 23), 0x7F);  // Titles not
  // A key such as PgDn is read in two parts, a zero and then the scan code. A half left in the
  // buffer would act on the bar at its next read.
  EXPECT_FALSE(run.m.machine().KeyBuffered());
}

// Quoted entries type a character and bare names press a key, so both one-part and two-part keys
// are covered.
INSTANTIATE_TEST_SUITE_P(Keys, SplashKey,
                         ::testing::Values("\"Q\"", "\"q\"", "PgDn", "Del", "Right", "Esc", "F1"));

// Both keys are in the buffer before the program starts. The splash may take only the x; if it
// emptied the buffer, the Q would be lost and Run would give false.
TEST(Splash, OfTwoKeysTypedTheSecondIsTheMenusFirst) {
  DemoRun run;
  run.m.Script("");
  run.m.machine().PushKey('x', KeyForChar('x').scan);
  run.m.machine().PushKey('Q', KeyForChar('Q').scan);
  EXPECT_TRUE(run.Run(""));  // Q reached the bar and ended the program
  EXPECT_EQ(WinCount, 0);
}

TEST(Splash, TheDesktopUnderItComesBackWhenItCloses) {
  DemoRun run;
  const Snapshot s = MenuScreen(run);
  const std::string horizontal = Repeat("─", 78);
  EXPECT_EQ(s.Row(2), "┌" + horizontal + "┐");
  EXPECT_EQ(s.Row(24), "└" + horizontal + "┘");
  for (int row = 3; row <= 23; ++row)
    EXPECT_EQ(s.Row(row), "│" + std::string(78, ' ') + "│") << "row " << row;
  // 23 rows from row 2 reach row 24, the lower border, so no shadow attribute (0x08) may be left
  // behind.
  EXPECT_TRUE(s.AllAttr(2, 1, 23, 80, 0x17));
}

TEST(MenuStart, BarOnRowOneAndTheHelpLineOnRow25) {
  DemoRun run;
  const Snapshot s = MenuScreen(run);
  const std::string gap(8, ' ');
  EXPECT_EQ(s.Row(1), gap + "Frames" + gap + "Titles" + gap + "Shadows" + gap + "Demos" + gap + "Quit" +
                          std::string(12, ' '));
  EXPECT_TRUE(s.AllAttr(1, 9, 1, 6, 0x07));  // current item, hot letter included
  // The first letters of the four items that are not current.
  for (int col : {23, 37, 52, 65}) EXPECT_EQ(s.Attr(1, col), 0x7F) << "column " << col;
  // Samples the gaps, the letters after each hot letter and both ends of the row.
  for (int col : {1, 8, 15, 22, 24, 28, 38, 43, 53, 66, 68, 80})
    EXPECT_EQ(s.Attr(1, col), 0x70) << "column " << col;
  EXPECT_EQ(s.Row(25), std::string(13, ' ') + "Use arrow keys to change selection - Return to select" +
                           std::string(14, ' '));
  EXPECT_TRUE(s.AllAttr(25, 1, 1, 80, 0x30));
}

TEST(MenuStart, HandOverState) {
  DemoRun run;
  MenuScreen(run);
  EXPECT_EQ(WinCount, 1);
  // The window leaves out the side borders in columns 1 and 80, but its rows 2 and 24 are those of
  // the horizontal borders.
  const TextWindowRec tw = TextWindow();
  EXPECT_EQ(tw.Top, 2);
  EXPECT_EQ(tw.Bottom, 24);
  EXPECT_EQ(tw.Left, 2);
  EXPECT_EQ(tw.Right, 79);
  EXPECT_EQ(ConsoleAttr, 0x70);
  EXPECT_TRUE(run.m.machine().Screen().IsCursorHidden());
}

}  // namespace
}  // namespace qx415
