/*
 * Checks drawn boxes against the screen's cells: frames, shadows, zoom values, titles, and what
 * comes back when a window closes. The frame and shadow tests work out what each cell of the 25 x
 * 80 screen should hold from a table row, so a stray write elsewhere fails too. Tests of what must
 * survive copy Cells() first, a string of two bytes a cell, character then attribute, row after
 * row. OpenWindow and DrawBox take row, column, height, width, interior and frame attributes,
 * frame style, shadow attribute, shadow style and zoom value, in that order.
 */
#include <qx415/windows/boxes.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "screen/probes.h"
#include "windows/windows_fixture.h"

namespace qx415 {
namespace {

using testing::WindowsTest;

// --- Frame styles --------------------------------------------------------------

struct FrameCase {
  int16_t style;
  // top left, top right, bottom left, bottom right, vertical, horizontal
  std::array<uint8_t, 6> chars;
};
// GoogleTest finds this through the parameter's namespace and uses it in failure messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << "frame style " << c.style; }

class FrameStyleTest : public WindowsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameStyleTest, SixCharactersLandOnTheirCells) {
  const FrameCase c = GetParam();
  FillPlain();
  // Rows 3-7, columns 10-16.
  OpenWindow(3, 10, 5, 7, 0x70, 0x1F, c.style, 0, 0, 0);
  for (int r = 1; r <= 25; ++r)
    for (int col = 1; col <= 80; ++col) {
      const bool top = r == 3, bottom = r == 7, left = col == 10, right = col == 16;
      const bool in_box = r >= 3 && r <= 7 && col >= 10 && col <= 16;
      uint8_t ch = '.', attr = 0x07;
      if (in_box) {
        attr = 0x1F;
        // Corners are tested before edges because a corner is both: cell (3, 10) is top and left,
        // and the edge branches below would otherwise claim it.
        if (top && left)
          ch = c.chars[0];
        else if (top && right)
          ch = c.chars[1];
        else if (bottom && left)
          ch = c.chars[2];
        else if (bottom && right)
          ch = c.chars[3];
        else if (left || right)
          ch = c.chars[4];
        else if (top || bottom)
          ch = c.chars[5];
        else
          ch = ' ', attr = 0x70;
      }
      EXPECT_EQ(m.Char(r, col), ch) << "style " << c.style << " at " << r << "," << col;
      EXPECT_EQ(m.Attr(r, col), attr) << "style " << c.style << " at " << r << "," << col;
    }
}

// Styles 9 to 12 and 13 to 16 repeat the last four bytes of styles 1 to 4 and differ from them in
// the top corners: style 9 is style 1 with 0xC2 twice in place of 0xDA and 0xBF.
INSTANTIATE_TEST_SUITE_P(Styles, FrameStyleTest,
                         ::testing::Values(FrameCase{0, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
                                           FrameCase{1, {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4}},
                                           FrameCase{2, {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD}},
                                           FrameCase{3, {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD}},
                                           FrameCase{4, {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4}},
                                           FrameCase{5, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}},
                                           FrameCase{6, {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0}},
                                           FrameCase{7, {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}},
                                           FrameCase{8, {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2}},
                                           FrameCase{9, {0xC2, 0xC2, 0xC0, 0xD9, 0xB3, 0xC4}},
                                           FrameCase{10, {0xCB, 0xCB, 0xC8, 0xBC, 0xBA, 0xCD}},
                                           FrameCase{11, {0xD1, 0xD1, 0xD4, 0xBE, 0xB3, 0xCD}},
                                           FrameCase{12, {0xD2, 0xD2, 0xD3, 0xBD, 0xBA, 0xC4}},
                                           FrameCase{13, {0xC3, 0xB4, 0xC0, 0xD9, 0xB3, 0xC4}},
                                           FrameCase{14, {0xCC, 0xB9, 0xC8, 0xBC, 0xBA, 0xCD}},
                                           FrameCase{15, {0xC6, 0xB5, 0xD4, 0xBE, 0xB3, 0xCD}},
                                           FrameCase{16, {0xC7, 0xB6, 0xD3, 0xBD, 0xBA, 0xC4}}));

// The smallest box with an interior. Each read starts one cell left of the box and ends one cell
// right of it, and the rows above and below are read too, so the ring of dots shows that nothing
// was written outside.
TEST_F(WindowsTest, ThreeByThreeBoxHasOneCellOfEachLineAndOfInterior) {
  FillPlain();
  DrawBox(10, 30, 3, 3, 0x70, 0x1F, 1, 0, 0, 0);
  EXPECT_EQ(m.Text(9, 29, 5), ".....");
  EXPECT_EQ(m.Text(10, 29, 5), ".┌─┐.");
  EXPECT_EQ(m.Text(11, 29, 5), ".│ │.");
  EXPECT_EQ(m.Text(12, 29, 5), ".└─┘.");
  EXPECT_EQ(m.Text(13, 29, 5), ".....");
  EXPECT_EQ(m.Attr(11, 31), 0x70);
}

TEST_F(WindowsTest, FramesAreWrittenOneRetraceWaitPerCellAndOneFillForTheInterior) {
  FillPlain();
  // Done before the probe exists, so that this wait is not among those it counts.
  testing::WaitForActiveDisplay(m.machine(), 0x3DA);
  testing::StatusProbe probe(m.machine());
  DrawBox(10, 30, 4, 5, 0x70, 0x1F, 1, 0, 0, 0);
  // 14 frame cells, then two interior rows.
  bool complete = false;
  // The frame of a box 4 high and 5 wide has 2 * 5 + 2 * 2 = 14 cells, and the two interior rows
  // add one wait each: 16.
  EXPECT_EQ(probe.Waits(&complete).size(), 16u);
  EXPECT_TRUE(complete);
}

// --- Shadows -------------------------------------------------------------------------

// The shadow of the 40-wide box at row 5, column 20, 11 rows high.
struct ShadowCase {
  int16_t style;
  bool left;        // odd styles shade the left side
  int strip_col;    // first of the two columns of the vertical strip
  // The box's columns 20-59 moved two to the side: 18-57 for the odd styles, 22-61 for the even
  // ones.
  int bottom_from;  // columns of the bottom strip on row 16
  int bottom_to;
  uint8_t ch;  // 0 when the characters stay
};
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << "shadow style " << c.style; }

class ShadowTest : public WindowsTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowTest, ShadesTheCellsBesideAndBelowTheBox) {
  const ShadowCase c = GetParam();
  const std::string before = m.Cells();
  OpenWindow(5, 20, 11, 40, 0x1F, 0x1E, 1, 0x08, c.style, 0);
  for (int r = 1; r <= 25; ++r)
    for (int col = 1; col <= 80; ++col) {
      if (r >= 5 && r <= 15 && col >= 20 && col <= 59) continue;  // the box
      // The strip starts one row below the box's top and runs on into row 16, where it overlaps
      // the bottom strip at the corner.
      const bool strip = r >= 6 && r <= 16 && (col == c.strip_col || col == c.strip_col + 1);
      const bool bottom = r == 16 && col >= c.bottom_from && col <= c.bottom_to;
      // Two bytes a cell: row 6, column 60 is at (5 * 80 + 59) * 2 = 918, with its attribute at
      // 919.
      const size_t i = static_cast<size_t>(((r - 1) * 80 + col - 1) * 2);
      const uint8_t old_ch = static_cast<uint8_t>(before[i]);
      const uint8_t old_attr = static_cast<uint8_t>(before[i + 1]);
      if (strip || bottom) {
        EXPECT_EQ(m.Char(r, col), c.ch ? c.ch : old_ch) << r << "," << col;
        EXPECT_EQ(m.Attr(r, col), 0x08) << r << "," << col;
      } else {
        EXPECT_EQ(m.Char(r, col), old_ch) << r << "," << col;
        EXPECT_EQ(m.Attr(r, col), old_attr) << r << "," << col;
      }
    }
  // The shadow lies outside the box, so closing must put back those cells as well, characters and
  // attributes alike.
  CloseWindow();
  EXPECT_EQ(m.Cells(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ShadowTest,
    ::testing::Values(ShadowCase{1, true, 18, 18, 57, 0}, ShadowCase{2, false, 60, 22, 61, 0},
                      ShadowCase{3, true, 18, 18, 57, 0xDB}, ShadowCase{4, false, 60, 22, 61, 0xDB},
                      ShadowCase{5, true, 18, 18, 57, 0xB0}, ShadowCase{6, false, 60, 22, 61, 0xB0},
                      ShadowCase{7, true, 18, 18, 57, 0xB1}, ShadowCase{8, false, 60, 22, 61, 0xB1},
                      ShadowCase{9, true, 18, 18, 57, 0xB2}, ShadowCase{10, false, 60, 22, 61, 0xB2}));

// Styles 1 and 2 give 0xDB here although the shadow table has them keep the characters on the
// screen, so this result alone does not tell whether a style writes characters.
TEST(ShadowCharTest, PairsOfStylesShareACharacter) {
  const std::array<uint8_t, 11> want{0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xB0, 0xB0, 0xB1, 0xB1, 0xB2, 0xB2};
  for (int16_t s = 0; s <= 10; ++s) EXPECT_EQ(ShadowChar(s), want[static_cast<size_t>(s)]) << s;
}

TEST_F(WindowsTest, ShadowStyle11DrawsNoShadowButSavesTheWidenedArea) {
  const std::string before = m.Cells();
  const int32_t avail = MemAvail();
  OpenWindow(5, 20, 11, 40, 0x1F, 0x1E, 1, 0x08, 11, 0);
  // The shadow's margin adds two columns and one row to the saved area, at two bytes a cell: 24 +
  // 42 * 12 * 2 = 1032 bytes.
  EXPECT_EQ(avail - MemAvail(), 24 + (40 + 2) * (11 + 1) * 2);  // record and widened buffer
  for (int r = 1; r <= 25; ++r)
    for (int col = 1; col <= 80; ++col) {
      if (r >= 5 && r <= 15 && col >= 20 && col <= 59) continue;
      const size_t i = static_cast<size_t>(((r - 1) * 80 + col - 1) * 2);
      EXPECT_EQ(m.Attr(r, col), static_cast<uint8_t>(before[i + 1])) << r << "," << col;
    }
  // Scribble over the saved margin (an odd style: columns 18-19 and row
  // 16) and just outside it (column 60).
  for (int16_t r = 5; r <= 16; ++r) PutStr(r, 18, "##", 0x4F);
  // 42 characters from column 18 reach column 59, the last column of the saved area, so the mark
  // at column 60 is the first cell beyond it.
  PutStr(16, 18, std::string(42, '#'), 0x4F);
  PutStr(10, 60, "!", 0x4F);
  CloseWindow();
  for (int r = 1; r <= 25; ++r)
    for (int col = 1; col <= 80; ++col) {
      // This cell was not saved, so its mark has to outlive the window; the last check looks for
      // it.
      if (r == 10 && col == 60) continue;
      const size_t i = static_cast<size_t>(((r - 1) * 80 + col - 1) * 2);
      EXPECT_EQ(m.Char(r, col), static_cast<uint8_t>(before[i])) << r << "," << col;
    }
  EXPECT_EQ(m.Char(10, 60), '!');
}

// --- Zoom values and DrawBox ---------------------------------------------------------

class ZoomValueTest : public WindowsTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(ZoomValueTest, AnyValueButOneDrawsAtOnce) {
  int pauses = 0;
  // The callback stays in place for both draws, so the count below covers the reference picture as
  // well.
  m.frontend().on_time = [&](Machine&, WaitKind k) { pauses += k == WaitKind::kCountdown; };
  DrawBox(5, 5, 10, 50, 0x1F, 0x1E, 2, 0x08, 2, 0);
  const std::string plain = m.Cells();
  // Style 2 shadows keep the characters under them, and the cells around the box count too, so the
  // second draw must start from the same background as the first for the pictures to match.
  FillPattern();
  DrawBox(5, 5, 10, 50, 0x1F, 0x1E, 2, 0x08, 2, GetParam());
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(m.Cells(), plain);
}

// 0 repeats the reference draw; 1 is missing because it is the value the rule excepts.
INSTANTIATE_TEST_SUITE_P(Values, ZoomValueTest, ::testing::Values(2, -1, 0, 100));

TEST_F(WindowsTest, DrawBoxLeavesTheStackTheConsoleAndTheHeapAlone) {
  OpenWindow(3, 3, 15, 60, 0x1F, 0x1E, 1, 0x08, 0, 0);
  SetCursor(5, 4);
  ConsoleAttr = 0x2A;
  const int32_t avail = MemAvail();
  // The last argument is 1, the zoom value the test above leaves out, so the state must also
  // survive that way of drawing.
  DrawBox(6, 10, 5, 20, 0x70, 0x71, 2, 0x08, 2, 1);
  EXPECT_EQ(WinCount, 1);
  // Left, top, right, bottom of the interior: the window covers columns 3-62 and rows 3-17, and
  // its frame takes one cell on each side.
  ExpectTextWindow(4, 4, 61, 16);
  EXPECT_EQ(ConsoleAttr, 0x2A);
  EXPECT_EQ(WindowCursor(), std::make_pair(5, 4));
  EXPECT_EQ(MemAvail(), avail);
  EXPECT_EQ(m.Text(6, 10, 2), "╔═");
  // The box ends at row 10 and column 29, so its shadow's bottom strip is on row 11, columns
  // 12-31.
  EXPECT_EQ(m.Attr(11, 13), 0x08);  // its shadow's bottom strip
}

TEST_F(WindowsTest, DrawnBoxGoesWhenTheWindowUnderItCloses) {
  const std::string before = m.Cells();
  OpenWindow(3, 3, 15, 60, 0x1F, 0x1E, 1, 0x08, 0, 0);
  // The box covers rows 6-10 and columns 10-29, wholly inside the window's rows 3-17 and columns
  // 3-62, so what the window puts back covers it.
  DrawBox(6, 10, 5, 20, 0x70, 0x71, 2, 0x08, 0, 0);
  CloseWindow();
  EXPECT_EQ(m.Cells(), before);
}

// --- Titles ---------------------------------------------------------------------------

struct TitleCase {
  // 1 to 3 are left, centre and right on the top line, 4 to 6 the same on the bottom line.
  int16_t location;
  int row, col;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << "location " << c.location; }

class TitleTest : public WindowsTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, StartsAtTheLocationsColumn) {
  const TitleCase c = GetParam();
  OpenWindow(5, 20, 11, 40, 0x1F, 0x1E, 2, 0, 0, 0);
  const std::string before_title = m.Text(c.row, 1, c.col - 1);
  // The rest of the row after five letters: for column 22 it starts at 27 and is 80 - 26 = 54
  // cells long.
  const std::string after_title = m.Text(c.row, c.col + 5, 80 - (c.col + 4));
  TitleWindow(c.location, 0x4E, "Hello");
  // Only the five cells of the title changed on the frame's row.
  EXPECT_EQ(m.Row(c.row), before_title + "Hello" + after_title);
  for (int col = c.col; col < c.col + 5; ++col) EXPECT_EQ(m.Attr(c.row, col), 0x4E);
  // The cells on either side still have the frame's attribute, so the title's colour has not
  // spilled over.
  EXPECT_EQ(m.Attr(c.row, c.col - 1), 0x1E);
  EXPECT_EQ(m.Attr(c.row, c.col + 5), 0x1E);
}

// The box covers columns 20-59. A left title starts at 20 + 2 = 22, and a right one ends at 57, so
// five letters start at 53. The centre is 20 + 40 / 2 - 5 / 2 = 38 in whole numbers, which leaves
// 18 cells before the title and 17 after.
INSTANTIATE_TEST_SUITE_P(Locations, TitleTest,
                         ::testing::Values(TitleCase{1, 5, 22}, TitleCase{2, 5, 38}, TitleCase{3, 5, 53},
                                           TitleCase{4, 15, 22}, TitleCase{5, 15, 38}, TitleCase{6, 15, 53}));

TEST_F(WindowsTest, SideTitlesKeepOneFrameCharacterBesideTheCorner) {
  OpenWindow(5, 20, 11, 40, 0x1F, 0x1E, 2, 0, 0, 0);
  TitleWindow(1, 0x4E, "Left");
  TitleWindow(3, 0x4E, "Right");
  EXPECT_EQ(m.Text(5, 20, 7), "╔═Left═");
  // "Right" takes columns 53-57, which leaves the line at 58 and the corner at 59.
  EXPECT_EQ(m.Text(5, 52, 8), "═Right═╗");
}

TEST_F(WindowsTest, TitleGoesOnTheTopWindowOnly) {
  OpenWindow(2, 2, 20, 70, 0x1F, 0x1E, 1, 0, 0, 0);
  OpenWindow(10, 30, 5, 20, 0x2F, 0x2E, 1, 0, 0, 0);
  TitleWindow(2, 0x4E, "Top");
  EXPECT_EQ(m.Text(10, 30 + 10 - 1, 3), "Top");
  // A three-letter title centred on the lower window would start here, at column 36, so an
  // unbroken line shows that it was passed over.
  EXPECT_EQ(m.Text(2, 2 + 35 - 1, 3), "───");
}

}  // namespace
}  // namespace qx415
