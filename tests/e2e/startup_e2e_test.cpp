// The demonstration's start and end run through qx415-headless: the
// splash on each adapter, with and without a mouse; the key that ends the
// splash never reaching the bar; the bar, the desktop and the help line;
// Esc and Quit giving back the screen found at the start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/demo_keys.h"
#include "support/spawn_headless.h"

namespace qx415 {
namespace {

using testing::Blanks;
using testing::HeadlessDump;
using testing::Repeat;
using testing::SpawnHeadless;

// A row of the splash window (columns 20 to 59) with `text` from `col`.
std::string SplashRow(const std::string& text, int col, int len) {
  // The inside of the window is columns 21 to 58, and both paddings are counted from those edges.
  // "QX415" at column 38 with length 5 gets 17 blanks before it, ends in column 42 and gets 16
  // after it: 38 cells in all. An empty text at column 21 with length 0 gives 38 blanks.
  return "║" + Blanks(col - 21) + text + Blanks(58 - (col + len - 1)) + "║";
}

// One start of the program and the two lines that depend on it. The columns are screen columns
// counted from 1; the label becomes the test's name, so it has to be unique and keep to letters,
// digits and underscores.
struct SplashCase {
  const char* label;
  std::vector<std::string> options;
  std::string adapter_line;
  int adapter_col;
  std::string mouse_line;
  int mouse_col;
};
// GoogleTest finds this overload through the type's namespace and prints the label on a failure,
// where it would otherwise print the bytes of the struct.
void PrintTo(const SplashCase& c, std::ostream* os) { *os << c.label; }

class E2eSplash : public ::testing::TestWithParam<SplashCase> {};

TEST_P(E2eSplash, NamesTheProductAdapterModeAndMouse) {
  const SplashCase& c = GetParam();
  // No key comes before the dump, so the splash is still standing when it is taken.
  const auto run = SpawnHeadless(c.options, "screen");
  const auto screens = run.Screens();
  // This has to stop the test, as the first screen is read on the next line.
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  // Text counts cells, not bytes: the 40 cells asked for hold box characters that take several
  // bytes each in the string.
  EXPECT_EQ(s.Text(5, 20, 40), "╔" + Repeat("═", 38) + "╗");
  EXPECT_EQ(s.Text(6, 20, 40), SplashRow("", 21, 0));
  EXPECT_EQ(s.Text(7, 20, 40), SplashRow("QX415", 38, 5));
  EXPECT_EQ(s.Text(8, 20, 40),
            SplashRow(c.adapter_line, c.adapter_col, static_cast<int>(c.adapter_line.size())));
  EXPECT_EQ(s.Text(9, 20, 40), SplashRow(c.mouse_line, c.mouse_col, static_cast<int>(c.mouse_line.size())));
  EXPECT_EQ(s.Text(13, 20, 40), SplashRow("", 21, 0));
  EXPECT_EQ(s.Text(14, 20, 40), SplashRow("", 21, 0));
  EXPECT_EQ(s.Text(15, 20, 40), "╚" + Repeat("═", 38) + "╝");
  // Neither the bar nor the help line is drawn yet.
  EXPECT_EQ(s.Row(1), Blanks(80));
  EXPECT_EQ(s.Row(25), Blanks(80));
  EXPECT_EQ(s.shape, "hidden");
}

// The texts sit in the middle: 28 characters from column 26 leave 5 blanks on each side, and the
// longer MONO and MCGA lines leave 5 and 4. Mono is run with and without an explicit mode 7 and
// must name mode 7 both times.
INSTANTIATE_TEST_SUITE_P(
    Adapters, E2eSplash,
    ::testing::Values(
        SplashCase{"vga", {}, "VGA monitor in video mode  3", 26, "No mouse present", 32},
        SplashCase{
            "vga_mouse", {"--mouse"}, "VGA monitor in video mode  3", 26, "Mouse present and active.", 28},
        SplashCase{
            "mono", {"--adapter", "mono"}, "MONO monitor in video mode  7", 26, "No mouse present", 32},
        SplashCase{"mono_mode_7",
                   {"--adapter", "mono", "--mode", "7", "--mouse"},
                   "MONO monitor in video mode  7",
                   26,
                   "Mouse present and active.",
                   28},
        SplashCase{"cga", {"--adapter", "cga"}, "CGA monitor in video mode  3", 26, "No mouse present", 32},
        SplashCase{"ega", {"--adapter", "ega"}, "EGA monitor in video mode  3", 26, "No mouse present", 32},
        SplashCase{"mcga",
                   {"--adapter", "mcga", "--mouse"},
                   "MCGA monitor in video mode  3",
                   26,
                   "Mouse present and active.",
                   28}),
    [](const ::testing::TestParamInfo<SplashCase>& info) { return std::string(info.param.label); });

TEST(E2eSplashColours, FrameInteriorAndShadowOnTheDesktop) {
  // Without --attrs there would be no colours in the dump to compare. In an attribute the high
  // digit is the background and the low digit the foreground.
  const auto run = SpawnHeadless({"--attrs"}, "screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  EXPECT_TRUE(s.AttrRun(5, 20, 40, 0x71));
  EXPECT_TRUE(s.AttrRun(15, 20, 40, 0x71));
  for (int row = 6; row <= 14; ++row) {
    EXPECT_TRUE(s.AttrRun(row, 20, 1, 0x71));
    EXPECT_TRUE(s.AttrRun(row, 21, 38, 0x70));
    EXPECT_TRUE(s.AttrRun(row, 59, 1, 0x71));
  }
  // Shadow on the left, over the desktop box: its characters stay.
  EXPECT_TRUE(s.AttrBlock(6, 18, 11, 2, 0x08));
  // The shadow is the window moved two columns left and one row down: the window covers rows 5 to
  // 15 and columns 20 to 59, the shadow rows 6 to 16 and columns 18 to 57. Hence the last two
  // cells under the window, and the two left of its top row, keep the desktop's 17h.
  EXPECT_TRUE(s.AttrRun(16, 18, 40, 0x08));
  EXPECT_TRUE(s.AttrRun(16, 58, 2, 0x17));
  EXPECT_TRUE(s.AttrRun(5, 18, 2, 0x17));
  // The bar and help rows already have their background here, though their texts are still to
  // come.
  EXPECT_TRUE(s.AttrRun(1, 1, 80, 0x70));
  EXPECT_TRUE(s.AttrRun(25, 1, 80, 0x70));
  EXPECT_TRUE(s.AttrBlock(2, 1, 4, 17, 0x17));
}

// The key that ends the splash is thrown away whole, an extended key's
// scan code too; only a second key reaches the bar.
struct SplashKeyCase {
  const char* label;
  const char* keys;
  int current_col;  // the highlighted bar item
  int current_len;
};
void PrintTo(const SplashKeyCase& c, std::ostream* os) { *os << c.label; }

class E2eSplashKey : public ::testing::TestWithParam<SplashKeyCase> {};

struct BarItem {
  int col;
  int len;
};
// Each item starts 8 blanks after the one before it ends: 9 + 6 + 8 = 23, 23 + 6 + 8 = 37, and so
// on to 65. The last ends in column 68, which leaves the 12 blanks that close the row.
const BarItem kBar[] = {{9, 6}, {23, 6}, {37, 7}, {52, 5}, {65, 4}};

TEST_P(E2eSplashKey, NeverReachesTheBar) {
  const SplashKeyCase& c = GetParam();
  const auto run = SpawnHeadless({"--attrs"}, std::string(c.keys) + " screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  const std::string gap = Blanks(8);
  EXPECT_EQ(s.Row(1),
            gap + "Frames" + gap + "Titles" + gap + "Shadows" + gap + "Demos" + gap + "Quit" + Blanks(12));
  int col = 1;
  // The column variable is the first one not yet checked. Each round checks the gap before an
  // item, then the item, then steps past it, so no cell of the row is left out. After "Frames" it
  // is 15, and the next gap is 15 to 22.
  for (const BarItem& item : kBar) {
    EXPECT_TRUE(s.AttrRun(1, col, item.col - col, 0x70));
    if (item.col == c.current_col) {
      // A highlighted item has one attribute throughout; its hot letter does not stand out.
      EXPECT_TRUE(s.AttrRun(1, item.col, item.len, 0x07));
    } else {
      EXPECT_TRUE(s.AttrRun(1, item.col, 1, 0x7F));  // the hot letter
      EXPECT_TRUE(s.AttrRun(1, item.col + 1, item.len - 1, 0x70));
    }
    col = item.col + item.len;
  }
  // Column 81 is one past the row, so after "Quit" (column 69) 12 cells remain.
  EXPECT_TRUE(s.AttrRun(1, col, 81 - col, 0x70));
  // The desktop box, and no window on it.
  EXPECT_EQ(s.Row(2), "┌" + Repeat("─", 78) + "┐");
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(s.Row(row), "│" + Blanks(78) + "│") << row;
  EXPECT_EQ(s.Row(24), "└" + Repeat("─", 78) + "┘");
  EXPECT_TRUE(s.AttrBlock(2, 1, 23, 80, 0x17));
  EXPECT_EQ(s.Row(25), Blanks(13) + "Use arrow keys to change selection - Return to select" + Blanks(14));
  EXPECT_TRUE(s.AttrRun(25, 1, 80, 0x30));
  EXPECT_EQ(s.shape, "hidden");
}

// One key alone leaves the bar on its first item, even "q" and Esc, which would end the program if
// the bar got them. With two keys only the second counts: "Right Right" moves one item, and "Left
// Left" wraps from Frames to Quit.
INSTANTIATE_TEST_SUITE_P(
    Keys, E2eSplashKey,
    ::testing::Values(SplashKeyCase{"letter", "\"x\"", 9, 6}, SplashKeyCase{"hot_letter", "\"q\"", 9, 6},
                      SplashKeyCase{"enter", "Enter", 9, 6}, SplashKeyCase{"esc", "Esc", 9, 6},
                      SplashKeyCase{"arrow", "Right", 9, 6}, SplashKeyCase{"function_key", "F1", 9, 6},
                      SplashKeyCase{"end", "End", 9, 6}, SplashKeyCase{"two_arrows", "Right Right", 23, 6},
                      SplashKeyCase{"letter_then_end", "\"x\" End", 65, 4},
                      SplashKeyCase{"two_lefts_wrap", "Left Left", 65, 4},
                      SplashKeyCase{"letter_then_two_arrows", "\"x\" Right Right", 37, 7},
                      // Long after the splash has closed by itself, the first
                      // key is the bar's.
                      SplashKeyCase{"no_key", "wait:30000", 9, 6},
                      SplashKeyCase{"arrow_after_the_splash", "wait:30000 Right", 23, 6}),
    [](const ::testing::TestParamInfo<SplashKeyCase>& info) { return std::string(info.param.label); });

// Every way of leaving ends with exit code 0 on the screen found at the
// start and the normal cursor, whatever the adapter.
struct LeaveCase {
  const char* label;
  std::vector<std::string> options;
  const char* keys;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.label; }

class E2eLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(E2eLeave, GivesBackTheScreenFoundAtTheStart) {
  const LeaveCase& c = GetParam();
  // The parameter is const and shared, so the extra option goes into a copy.
  std::vector<std::string> options = c.options;
  options.push_back("--attrs");
  const auto run = SpawnHeadless(options, c.keys);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // These scripts never ask for a screen, so the closing dump is the only one.
  EXPECT_TRUE(run.Screens().empty());
  const HeadlessDump& end = run.End();
  ASSERT_TRUE(end.end);
  EXPECT_EQ(end.Row(1), "C:\\>QX415" + Blanks(71));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(end.Row(row), Blanks(80)) << row;
  EXPECT_TRUE(end.AttrBlock(1, 1, 25, 80, 0x07));
  // The cursor is back at the start of the line below the command.
  EXPECT_EQ(end.cursor_row(), 2);
  EXPECT_EQ(end.cursor_col(), 1);
  EXPECT_EQ(end.shape, "normal");
}

// The leading "x" is used up by the splash. After "d" the first Esc only closes the pull-down and
// the second leaves; Right from the Demos pull-down goes on to Quit, where Enter leaves.
INSTANTIATE_TEST_SUITE_P(
    Ways, E2eLeave,
    ::testing::Values(LeaveCase{"esc_on_the_bar", {}, "\"x\" Esc"},
                      LeaveCase{"quit_by_enter", {}, "\"x\" End Enter"},
                      LeaveCase{"quit_by_capital", {}, "\"x\" \"Q\""},
                      LeaveCase{"esc_after_a_pull_down", {}, "\"x\" \"d\" Esc Esc"},
                      LeaveCase{"right_from_demos_then_enter", {}, "\"x\" \"d\" Right Enter"},
                      LeaveCase{"esc_with_a_mouse", {"--mouse"}, "\"x\" Esc"},
                      LeaveCase{"right_button", {"--mouse"}, "\"x\" click:right"},
                      LeaveCase{"esc_on_mono", {"--adapter", "mono"}, "\"x\" Esc"}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qx415
