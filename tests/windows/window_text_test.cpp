#include <qx415/windows/window_text.h>

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"
#include "windows/windows_fixture.h"

namespace qx415 {
namespace {

using testing::WindowsTest;

TEST_F(WindowsTest, WriteWinCountsFromTheFrameInTheWindowAttribute) {
  OpenWindow(5, 20, 11, 40, 0x1F, 0x1E, 1, 0, 0, 0);
  SetCursor(3, 4);
  WriteWin(1, 1, "abc");
  // The place is added to the window's top left corner: row 5 + 1 and column 20 + 1. Reading from
  // column 20 takes in the frame, which must stay whole.
  EXPECT_EQ(m.Text(6, 20, 5), "│abc ");
  EXPECT_EQ(m.Attr(6, 21), 0x1F);
  EXPECT_EQ(m.Attr(6, 23), 0x1F);
  WriteWin(0, 3, "T");  // row 0 is the top frame line
  EXPECT_EQ(m.Text(5, 22, 3), "─T─");
  EXPECT_EQ(WindowCursor(), std::make_pair(3, 4));
}

TEST_F(WindowsTest, WithNoWindowOpenWriteWinAddressesWindowZero) {
  FillPlain();
  ConsoleAttr = 0x4E;  // window 0 keeps the attribute it started with
  WriteWin(1, 1, "xyz");
  EXPECT_EQ(m.Text(1, 1, 5), ".....");
  // Window 0 starts at 1,1, so place 1,1 lands on row 2, column 2, as if it had a frame.
  EXPECT_EQ(m.Text(2, 1, 5), ".xyz.");
  EXPECT_EQ(m.Attr(2, 2), 0x07);
}

TEST_F(WindowsTest, CenterWinStartsAtLeftPlusHalfTheWidthLessHalfTheText) {
  OpenWindow(5, 20, 11, 40, 0x1F, 0x1E, 1, 0, 0, 0);
  CenterWin(2, "Hello");
  // The start is 20 + 40 / 2 - 5 / 2 = 38 with whole-number division; the blanks at 37 and 43 show
  // that no more was written.
  EXPECT_EQ(m.Text(7, 37, 7), " Hello ");
  EXPECT_EQ(m.Attr(7, 38), 0x1F);
  EXPECT_EQ(m.Attr(7, 42), 0x1F);
  CenterWin(3, "Even");  // 40 - 2
  EXPECT_EQ(m.Text(8, 38, 4), "Even");
}

struct CenterCase {
  int16_t left, right;
  const char* text;
  int first_col;
};
void PrintTo(const CenterCase& c, std::ostream* os) {
  *os << testing::Quoted(c.text) << " in " << c.left << "-" << c.right;
}

class CenterStrTest : public WindowsTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(CenterStrTest, CentresBetweenTheColumns) {
  const CenterCase c = GetParam();
  FillPlain();
  const std::string s = c.text;
  CenterStr(12, c.left, c.right, s, 0x5F);
  EXPECT_EQ(m.Text(12, c.first_col, static_cast<int>(s.size())), s);
  EXPECT_EQ(m.Char(12, c.first_col - 1), '.');
  EXPECT_EQ(m.Char(12, c.first_col + static_cast<int>(s.size())), '.');
  EXPECT_EQ(m.Attr(12, c.first_col), 0x5F);
}

// The first column is half the sum of the bounds less half the length, both rounded down: for 10,
// 21 and "abcd" it is 15 - 2 = 13.
INSTANTIATE_TEST_SUITE_P(Examples, CenterStrTest,
                         ::testing::Values(CenterCase{1, 80, "0123456789", 35}, CenterCase{1, 80, "abc", 39},
                                           CenterCase{10, 20, "abc", 14}, CenterCase{10, 21, "abcd", 13},
                                           CenterCase{5, 5, "x", 5}));

TEST_F(WindowsTest, CenterStrWithAnEmptyStringWritesNothing) {
  const std::string before = m.Cells();
  CenterStr(12, 1, 80, "", 0x5F);
  EXPECT_EQ(m.Cells(), before);
}

class ScrollWinTest : public WindowsTest {
 protected:
  ScrollWinTest() {
    // Interior rows 6-8, columns 21-28.
    OpenWindow(5, 20, 5, 10, 0x1E, 0x1F, 2, 0, 0, 0);
    WriteWin(1, 1, "AAAAAAAA");
    WriteWin(2, 1, "BBBBBBBB");
    WriteWin(3, 1, "CCCCCCCC");
    // A place away from the corner, which ExpectInterior checks again after the scroll: scrolling
    // must not move the cursor.
    SetCursor(4, 2);
  }
  void ExpectInterior(const char* r1, const char* r2, const char* r3) {
    EXPECT_EQ(m.Text(6, 20, 10), std::string("║") + r1 + "║");
    EXPECT_EQ(m.Text(7, 20, 10), std::string("║") + r2 + "║");
    EXPECT_EQ(m.Text(8, 20, 10), std::string("║") + r3 + "║");
    EXPECT_EQ(m.Text(5, 20, 3), "╔══");
    EXPECT_EQ(m.Text(9, 20, 3), "╚══");
    EXPECT_EQ(WindowCursor(), std::make_pair(4, 2));
  }
};

TEST_F(ScrollWinTest, UpMovesTheLinesUpAndBlanksTheBottom) {
  ScrollWin('U');
  ExpectInterior("BBBBBBBB", "CCCCCCCC", "        ");
  EXPECT_EQ(m.Attr(8, 21), 0x1E);
  EXPECT_EQ(m.Attr(8, 28), 0x1E);
}

TEST_F(ScrollWinTest, DownMovesTheLinesDownAndBlanksTheTop) {
  ScrollWin('D');
  ExpectInterior("        ", "AAAAAAAA", "BBBBBBBB");
  EXPECT_EQ(m.Attr(6, 21), 0x1E);
}

// The letter's case counts: only the capital is shown to scroll up.
TEST_F(ScrollWinTest, SmallLetterUScrollsDown) {
  ScrollWin('u');
  ExpectInterior("        ", "AAAAAAAA", "BBBBBBBB");
}

}  // namespace
}  // namespace qx415
