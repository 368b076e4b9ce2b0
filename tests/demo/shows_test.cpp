/*
 * Runs the Frames, Titles and Shadows demonstrations from the menu and compares snapshots of the
 * screen. The fixtures play one script in SetUp that records three screens: the menu before, the
 * demonstration waiting at its prompt, and the menu after the key. The tests pick these by index,
 * so the order of the "screen" steps matters. Positions are given as row, then column, both
 * counted from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include <qx415/windows/stack.h>
#include "demo/main_menu.h"
#include "demo_run.h"

namespace qx415 {
namespace {

using testing::DemoRun;
using testing::Snapshot;

// True when the two screens differ at most inside the rectangle.
bool SameOutside(const Snapshot& a, const Snapshot& b, int row, int col, int rows, int width) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // The far edges are exclusive: with row 1, column 1, 1 row and width 80, exactly the bar row
      // is skipped.
      if (r >= row && r < row + rows && c >= col && c < col + width) continue;
      if (a.Char(r, c) != b.Char(r, c) || a.Attr(r, c) != b.Attr(r, c)) return false;
    }
  return true;
}

// ---- Frames ----

struct FrameCase {
  // The back field is a background colour: the frame attribute is back * 16 + 15 and the title's
  // is back * 16 + 14, so 2 gives 0x2F and 0x2E.
  int style, top, left, back;
  const char* top_left;
  const char* top_right;
  const char* title;
};

// The windows stand in five bands three rows apart, in turn three and four across, 19 columns from
// one left edge to the next. Each is 15 wide, which leaves a gap of four columns with room for the
// neighbour's two-column shadow.
const FrameCase kFrameCases[] = {
    {0, 5, 15, 2, " ", " ", "[ Style 0 ]"},   {1, 5, 34, 5, "┌", "┐", "[ Style 1 ]"},
    {2, 5, 53, 3, "╔", "╗", "[ Style 2 ]"},   {3, 8, 5, 4, "╒", "╕", "[ Style 3 ]"},
    {4, 8, 24, 3, "╓", "╖", "[ Style 4 ]"},   {5, 8, 43, 6, "█", "█", "[ Style 5 ]"},
    {6, 8, 62, 5, "░", "░", "[ Style 6 ]"},   {7, 11, 15, 2, "▒", "▒", "[ Style 7 ]"},
    {8, 11, 34, 7, "▓", "▓", "[ Style 8 ]"},  {9, 11, 53, 4, "┬", "┬", "[ Style 9 ]"},
    {10, 14, 5, 7, "╦", "╦", "[ Style 10]"},  {11, 14, 24, 6, "╤", "╤", "[ Style 11]"},
    {12, 14, 43, 5, "╥", "╥", "[ Style 12]"}, {13, 14, 62, 2, "├", "┤", "[ Style 13]"},
    {14, 17, 15, 3, "╠", "╣", "[ Style 14]"}, {15, 17, 34, 2, "╞", "╡", "[ Style 15]"},
    {16, 17, 53, 7, "╟", "╢", "[ Style 16]"},
};

class ShowFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test bodies from running, so they may index the three screens
    // without checking.
    ASSERT_FALSE(run.Run("\"x\" screen \"F\" screen Space screen"));
    ASSERT_EQ(run.screens.size(), 3u);
  }
  DemoRun run;
  const Snapshot& before() const { return run.screens[0]; }
  const Snapshot& prompt() const { return run.screens[1]; }
  const Snapshot& after() const { return run.screens[2]; }
};

// The top row of every window stays in sight: the later windows start
// lower or lie beside it.
TEST_F(ShowFramesTest, SeventeenWindowsWithTheirCornersAndTitles) {
  const Snapshot& s = prompt();
  // Seventeen windows and the bar.
  EXPECT_EQ(s.windows, 18);
  for (const FrameCase& c : kFrameCases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    const uint8_t frame = static_cast<uint8_t>(c.back * 16 + 15);
    EXPECT_EQ(s.Text(c.top, c.left, 1), c.top_left);
    EXPECT_EQ(s.Text(c.top, c.left + 14, 1), c.top_right);
    EXPECT_EQ(s.Attr(c.top, c.left), frame);
    // The title covers offsets 2 to 12, so offset 13 is the frame cell between it and the right
    // corner.
    EXPECT_EQ(s.Attr(c.top, c.left + 13), frame);
    EXPECT_EQ(s.Text(c.top, c.left + 2, 11), c.title);
    EXPECT_TRUE(s.AllAttr(c.top, c.left + 2, 1, 11, static_cast<uint8_t>(c.back * 16 + 14)));
  }
}

TEST_F(ShowFramesTest, LastBandWholeAndShadowsOnTheLeft) {
  const Snapshot& s = prompt();
  EXPECT_EQ(s.Text(22, 15, 15), "╚" + testing::Repeat("═", 13) + "╝");
  EXPECT_EQ(s.Text(22, 34, 15), "╘" + testing::Repeat("═", 13) + "╛");
  EXPECT_EQ(s.Text(22, 53, 15), "╙" + testing::Repeat("─", 13) + "╜");
  EXPECT_EQ(s.Text(19, 53, 1), "║");
  EXPECT_EQ(s.Attr(19, 54), 0x7F);              // interior of style 16, white on light grey
  EXPECT_TRUE(s.AllAttr(18, 51, 6, 2, 0x07));   // style 16's strip, rows 18-23
  EXPECT_TRUE(s.AllAttr(23, 51, 1, 15, 0x07));  // columns Left - 2 to Right - 2
  // The shadow strip ends at column 65, so column 66 must still show the backdrop.
  EXPECT_EQ(s.Attr(23, 66), 0x17);
  // Rows 6 and 7 are the part still in sight: from row 8 on, style 3's window covers these columns
  // with its own columns 5 to 19.
  EXPECT_TRUE(s.AllAttr(6, 13, 2, 2, 0x00));  // style 0's shadow is black
  EXPECT_EQ(s.Text(25, 27, 28), "Press any key to continue...");
}

TEST_F(ShowFramesTest, AllClosedAfterTheKeyAndTheBarWaitsOnFrames) {
  EXPECT_EQ(after().windows, 1);
  // The highlight was on Frames before and is again, so the full screens can be compared with no
  // row left out.
  EXPECT_TRUE(after().Cells() == before().Cells());
  EXPECT_EQ(after().Attr(1, 9), 0x07);
}

// ---- Titles ----

struct TitleCase {
  int row, col;
  uint8_t attr;
  const char* text;
};

// In order of appearance: the timing test expects entry n to be the newest title at pause n, and
// entry n + 1 still to be absent.
const TitleCase kTitles[] = {
    {8, 10, 0x5A, "[ LOCATION 1 ]"},  {8, 35, 0x5B, "[ LOCATION 2 ]"},  {8, 60, 0x5C, "[ LOCATION 3 ]"},
    {17, 10, 0x5D, "[ LOCATION 4 ]"}, {17, 35, 0x5E, "[ LOCATION 5 ]"}, {17, 60, 0x5F, "[ LOCATION 6 ]"},
};

// Both the 14 characters and their colour must match, so a title drawn in another title's
// attribute does not count.
bool HasTitle(const Snapshot& s, const TitleCase& t) {
  return s.Text(t.row, t.col, 14) == t.text && s.AllAttr(t.row, t.col, 1, 14, t.attr);
}

class ShowTitlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(run.Run("\"x\" screen \"T\" screen Space screen"));
    ASSERT_EQ(run.screens.size(), 3u);
  }
  DemoRun run;
};

TEST_F(ShowTitlesTest, OneTitleASecondInPlaceOrder) {
  ASSERT_EQ(run.pauses.size(), 6u);
  for (size_t n = 0; n < 6; ++n) {
    SCOPED_TRACE("pause " + std::to_string(n + 1));
    const Snapshot& s = run.pauses[n];
    EXPECT_TRUE(HasTitle(s, kTitles[n]));
    if (n + 1 < 6) {
      EXPECT_FALSE(HasTitle(s, kTitles[n + 1]));
      // The place of the next title still shows the plain frame, so the titles are added one by
      // one to a window already drawn.
      EXPECT_EQ(s.Text(kTitles[n + 1].row, kTitles[n + 1].col, 3), "═══");
    }
    if (n > 0) {
      // The step from one pause to the next holds one second of waiting plus the drawing of one
      // title, for which 10 ms are allowed. The first pause has no predecessor to measure from.
      const uint64_t step = s.now_us - run.pauses[n - 1].now_us;
      EXPECT_GE(step, 1'000'000u);
      EXPECT_LT(step, 1'010'000u);
    }
  }
}

TEST_F(ShowTitlesTest, AllSixAtThePromptWithTheTwoLines) {
  const Snapshot& s = run.screens[1];
  EXPECT_EQ(s.windows, 2);
  for (const TitleCase& t : kTitles) EXPECT_TRUE(HasTitle(s, t)) << t.text;
  EXPECT_EQ(s.Text(11, 15, 54), "Titles may be placed in any of six different locations");
  EXPECT_EQ(s.Text(12, 29, 27), "and in any color attribute!");
  EXPECT_EQ(s.Attr(11, 15), 0x5F);
  EXPECT_EQ(s.Text(8, 8, 1), "╔");
  EXPECT_EQ(s.Text(17, 75, 1), "╝");
  EXPECT_TRUE(s.AllAttr(9, 6, 10, 2, 0x00));  // left shadow, rows 9-18
}

TEST_F(ShowTitlesTest, ClosedAfterTheKeyAndTheBarWaitsOnTitles) {
  const Snapshot& after = run.screens[2];
  // Row 1 is left out because the highlight has moved from Frames to Titles; the lines below check
  // it separately.
  EXPECT_TRUE(SameOutside(run.screens[0], after, 1, 1, 1, 80));
  EXPECT_EQ(after.windows, 1);
  EXPECT_EQ(after.Attr(1, 9), 0x7F);
  EXPECT_TRUE(after.AllAttr(1, 23, 1, 6, 0x07));
}

// ---- Shadows ----

TEST(ShowShadows, PullDownUnderTheBarEntryWithItems3And6Dim) {
  DemoRun run;
  EXPECT_FALSE(run.Run("\"x\" \"S\" screen"));
  ASSERT_EQ(run.screens.size(), 1u);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(s.windows, 2);
  EXPECT_EQ(s.Text(2, 32, 23), "┌" + testing::Repeat("─", 21) + "┐");
  EXPECT_EQ(s.Text(11, 32, 23), "└" + testing::Repeat("─", 21) + "┘");
  // The pull-down covers rows 2-11 and columns 32-54, and its shadow is shifted one row down and
  // two columns left: rows 3-12 from column 30, with the bottom strip ending at column 52.
  EXPECT_TRUE(s.AllAttr(3, 30, 10, 2, 0x08));
  EXPECT_TRUE(s.AllAttr(12, 30, 1, 23, 0x08));
  const char* items[] = {"Flat         (   0)", "Reattribute  (1, 2)", "Solid        (3, 4)",
                         "Light Hatch  (5, 6)", "Medium Hatch (7, 8)", "Heavy Hatch  (9,10)",
                         "Activate Items 3,6 ", "Deact. Items   3,6 "};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.Text(3 + i, 34, 19), items[i]) << "item " << i + 1;
  // The highlight fills the 21 columns between the frames, one more on each side than the
  // 19-character item text.
  EXPECT_TRUE(s.AllAttr(3, 33, 1, 21, 0x07));  // item 1 highlighted
  // An item that is off is dim over its whole text, its first letter included; one that is on has
  // a brighter first letter, as the loop below checks.
  EXPECT_TRUE(s.AllAttr(5, 34, 1, 19, 0x78));  // Solid off
  EXPECT_TRUE(s.AllAttr(8, 34, 1, 19, 0x78));  // Heavy Hatch off
  for (int row : {4, 6, 7, 9, 10}) {
    EXPECT_EQ(s.Attr(row, 34), 0x7F) << "row " << row;
    EXPECT_EQ(s.Attr(row, 35), 0x70) << "row " << row;
  }
}

struct PairCase {
  const char* name;
  const char* keys;  // in the pull-down
  int item;
  const char* title;
  int title_col;
  const char* frame_corner;
  // There are three kinds: nullptr expects the cell as it was, "kept" expects the old character in
  // shade_attr, and another string is the character that replaces it.
  const char* shade;  // what a shadow cell shows, or nullptr for none
  uint8_t shade_attr;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class ShadowPair : public ::testing::TestWithParam<PairCase> {
 protected:
  void SetUp() override {
    const PairCase& c = GetParam();
    ASSERT_FALSE(run.Run(std::string("\"x\" \"S\" screen ") + c.keys + " screen Space screen"));
    ASSERT_EQ(run.screens.size(), 3u);
  }
  DemoRun run;
};

TEST_P(ShadowPair, BackdropTitleAndBothWindows) {
  const PairCase& c = GetParam();
  const Snapshot& s = run.screens[1];
  // The bar, the pull-down, the backdrop and the two sample windows.
  EXPECT_EQ(s.windows, 5);
  const std::string title = c.title;
  EXPECT_EQ(s.Text(10, c.title_col, static_cast<int>(title.size())), title);
  EXPECT_EQ(s.Attr(10, c.title_col), 0x5F);
  EXPECT_EQ(s.Text(10, 4, 1), "╔");
  EXPECT_EQ(s.Attr(13, 5), 0x5F);  // backdrop interior
  EXPECT_EQ(s.Text(11, 8, 1), c.frame_corner);
  EXPECT_EQ(s.Attr(11, 8), 0x30);
  EXPECT_EQ(s.Attr(12, 9), 0x3F);
  EXPECT_EQ(s.Text(11, 43, 1), c.frame_corner);
  EXPECT_EQ(s.Attr(11, 43), 0x71);
  EXPECT_EQ(s.Attr(12, 44), 0x7F);
}

TEST_P(ShadowPair, LabelsOnRow18ExceptForFlat) {
  const PairCase& c = GetParam();
  const Snapshot& s = run.screens[1];
  // Flat casts no shadow and so has no labels; the full 28 columns inside each window must be
  // blank on that row.
  if (c.item == 1) {
    EXPECT_EQ(s.Text(18, 9, 28), std::string(28, ' '));
    EXPECT_EQ(s.Text(18, 44, 28), std::string(28, ' '));
  } else {
    EXPECT_EQ(s.Text(18, 18, 11), "Left Shadow");
    EXPECT_EQ(s.Attr(18, 18), 0x3F);
    EXPECT_EQ(s.Text(18, 52, 12), "Right Shadow");
    EXPECT_EQ(s.Attr(18, 52), 0x7F);
  }
}

// Left window shadow: columns 6-7 of rows 12-21 and row 21 from column 6;
// right window shadow: columns 73-74 of rows 12-21 and row 21 to column 74.
TEST_P(ShadowPair, ShadowCellsOnBothSides) {
  const PairCase& c = GetParam();
  const Snapshot& s = run.screens[1];
  struct Cell {
    int row, col;
    const char* under;  // what lies there without a shadow
    uint8_t under_attr;
  };
  // The cells lie over different ground: the backdrop's interior on row 12, its bottom frame on
  // row 16 and the screen below it on row 21. That tells a shadow that keeps the character from
  // one that replaces it.
  const Cell cells[] = {{12, 6, " ", 0x5F},  {16, 7, "═", 0x5F},  {21, 10, " ", 0x17}, {21, 35, " ", 0x17},
                        {12, 73, " ", 0x5F}, {16, 74, "═", 0x5F}, {21, 74, " ", 0x17}, {21, 45, " ", 0x17}};
  for (const Cell& cell : cells) {
    SCOPED_TRACE("row " + std::to_string(cell.row) + " column " + std::to_string(cell.col));
    // The null test must come first, as a std::string may not be built from nullptr. At row 16,
    // column 7, Flat expects "═" in 0x5F, Reattribute "═" in 0x07 and Light Hatch "░" in 0x70.
    const bool kept = c.shade == nullptr || std::string(c.shade) == "kept";
    EXPECT_EQ(s.Text(cell.row, cell.col, 1), kept ? cell.under : c.shade);
    EXPECT_EQ(s.Attr(cell.row, cell.col), c.shade ? c.shade_attr : cell.under_attr);
  }
  // Just beside the shadows nothing changes.
  EXPECT_EQ(s.Attr(11, 6), 0x5F);
  // The windows span columns 8-37 and 43-72. Their shadows lean outward by two columns, so on row
  // 21 the left one stops at column 35 and the right one starts at 45.
  EXPECT_EQ(s.Attr(12, 5), 0x5F);
  EXPECT_EQ(s.Attr(22, 10), 0x17);
  EXPECT_EQ(s.Attr(21, 36), 0x17);
  EXPECT_EQ(s.Attr(21, 44), 0x17);
  EXPECT_EQ(s.Attr(12, 75), 0x5F);
}

TEST_P(ShadowPair, ClosedAfterTheKeyWithTheHighlightOnTheItem) {
  const PairCase& c = GetParam();
  const Snapshot& before = run.screens[0];
  const Snapshot& after = run.screens[2];
  EXPECT_EQ(after.windows, 2);
  // The rectangle is the eight item rows between the frames. The highlight moves there, and after
  // "A" items 3 and 6 are also redrawn as on, since the first snapshot was taken before that key.
  EXPECT_TRUE(SameOutside(before, after, 3, 33, 8, 21));
  // Item n lies on row 2 + n, so Flat is on row 3 and Heavy Hatch on row 8.
  EXPECT_TRUE(after.AllAttr(2 + c.item, 33, 1, 21, 0x07));
}

// Solid and Heavy Hatch start switched off, so their scripts press "A" first. Down Down reaches
// Light Hatch because the highlight goes from item 1 to 2 and then skips 3.
const PairCase kPairs[] = {
    {"Flat", "\"F\"", 1, " FLAT ", 38, "┌", nullptr, 0},
    {"Reattribute", "\"r\"", 2, " REATTRIBUTE ", 35, "╔", "kept", 0x07},
    {"SolidOnceActivated", "\"A\" \"S\"", 3, " SOLID ", 38, "╔", "█", 0x00},
    {"LightHatch", "\"L\"", 4, " LT. HATCH ", 36, "╔", "░", 0x70},
    {"LightHatchByDownDownEnter", "Down Down Enter", 4, " LT. HATCH ", 36, "╔", "░", 0x70},
    {"MediumHatch", "\"m\"", 5, " MED. HATCH ", 35, "╔", "▒", 0x70},
    {"HeavyHatchOnceActivated", "\"a\" \"h\"", 6, " HEAVY HATCH ", 35, "╔", "▓", 0x70},
};

INSTANTIATE_TEST_SUITE_P(Items, ShadowPair, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

struct NavCase {
  const char* name;
  const char* keys;  // in the pull-down
  int highlighted;   // item
  int16_t windows;
  friend void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }
};

class ShadowsNavigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(ShadowsNavigation, ItemsThreeAndSixFollowActivateAndDeactivate) {
  const NavCase& c = GetParam();
  DemoRun run;
  EXPECT_FALSE(run.Run(std::string("\"x\" \"S\" ") + c.keys + " screen"));
  ASSERT_EQ(run.screens.size(), 1u);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(s.windows, c.windows);
  // Checking all eight items also catches a second highlight left behind by a move.
  for (int item = 1; item <= 8; ++item)
    EXPECT_EQ(s.AllAttr(2 + item, 33, 1, 21, 0x07), item == c.highlighted) << "item " << item;
}

// "A" and "D" carry out items 7 and 8 and leave the highlight there, hence the Home before
// counting downwards. From item 1, Down Down ends on 3 while it is on and on 4 while it is off. A
// letter for an item that is off leaves the highlight alone, so after "A" "D" "S" "H" it is still
// on 8.
const NavCase kNavCases[] = {
    {"DownFromTwoSkipsSolid", "Down Down", 4, 2},
    {"UpFromFourSkipsSolid", "Down Down Up", 2, 2},
    {"DownFromTwoAfterActivate", "\"A\" Home Down Down", 3, 2},
    {"DownFromTwoAfterDeactivate", "\"A\" \"D\" Home Down Down", 4, 2},
    {"SAndHDoNothingWhileOff", "\"S\" \"H\" \"s\" \"h\"", 1, 2},
    {"SAndHDoNothingAfterDeactivate", "\"A\" \"D\" \"S\" \"H\"", 8, 2},
    {"ActivateLastsWhenReopened", "\"A\" Esc Enter Home Down Down", 3, 2},
    {"ActivateLastsOverOtherPullDowns", "\"A\" Right Left Home Down Down", 3, 2},
};

INSTANTIATE_TEST_SUITE_P(Keys, ShadowsNavigation, ::testing::ValuesIn(kNavCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowShadows, SwitchedItemsAreDrawnOnAndOffAgain) {
  DemoRun run;
  EXPECT_FALSE(run.Run("\"x\" \"S\" \"A\" screen \"D\" screen"));
  ASSERT_EQ(run.screens.size(), 2u);
  // Rows 5 and 8 hold items 3 and 6. Both snapshots come from the same open pull-down, so the
  // items must be redrawn in place, without closing it.
  for (int row : {5, 8}) {
    EXPECT_EQ(run.screens[0].Attr(row, 34), 0x7F) << "row " << row;
    EXPECT_EQ(run.screens[0].Attr(row, 36), 0x70) << "row " << row;
    EXPECT_TRUE(run.screens[1].AllAttr(row, 34, 1, 19, 0x78)) << "row " << row;
  }
  // Deactivating brings back the string the menu starts with.
  EXPECT_EQ(ShadowsMenu.Active, "11011011");
}

TEST(ShowShadows, EscClosesThePullDownAndTheBarWaitsOnShadows) {
  DemoRun run;
  EXPECT_FALSE(run.Run("\"x\" screen \"S\" Esc screen"));
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_EQ(run.screens[1].windows, 1);
  // Outside the bar row nothing may differ, which covers the pull-down and its shadow; on the bar
  // the highlight has moved from Frames to Shadows.
  EXPECT_TRUE(SameOutside(run.screens[0], run.screens[1], 1, 1, 1, 80));
  EXPECT_EQ(run.screens[1].Attr(1, 37), 0x07);
}

}  // namespace
}  // namespace qx415
