/*
 * Compares text dumps of a test machine's screen with strings built by hand. The tests start a
 * machine with a chosen profile, may change it through the BIOS video interrupt or by writing
 * cells into video memory, and read it back through DumpScreen or the single-row and cursor-shape
 * functions. The helpers do not count alike: SetCell takes rows and columns from one, SetCursorPos
 * from zero.
 */
#include "frontends/scripted/screen_dump.h"

#include <gtest/gtest.h>

#include <string>

#include <qx415/machine/machine.h>
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TestMachine;

// BIOS function 01h takes the first scan line in CH and the last in CL; bit 5 of CH hides the
// cursor.
void SetCursorShape(Machine& m, uint8_t start, uint8_t end) {
  Registers r;
  r.set_ah(0x01);
  r.set_ch(start);
  r.set_cl(end);
  m.Interrupt(0x10, r);
}

void SetCursorPos(Machine& m, uint8_t row0, uint8_t col0) {
  Registers r;
  r.set_ah(0x02);
  r.set_bh(0);
  r.set_dh(row0);
  r.set_dl(col0);
  m.Interrupt(0x10, r);
}

// A cell is two bytes, the character and then its attribute, and `cols` must match the mode or the
// row offset is wrong. Row 2, column 40 of a 40-column screen lies at ((1 * 40) + 39) * 2 = 158.
void SetCell(Machine& m, uint16_t segment, int cols, int row, int col, uint8_t ch, uint8_t attr) {
  const auto off = static_cast<uint16_t>(((row - 1) * cols + col - 1) * 2);
  m.memory().SetByte(segment, off, ch);
  m.memory().SetByte(segment, static_cast<uint16_t>(off + 1), attr);
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

TEST(ScreenDump, FortyColumnScreenAsTheMachineStarts) {
  TestMachine m(Profile::Vga().WithMode(1));
  std::string expected = "--- screen 1 cursor=2,1 shape=normal ---\n";
  // The prompt is 9 characters, so 31 blanks fill the 40 columns: trailing blanks are kept in a
  // dump.
  expected += "C:\\>QX415" + Blanks(31) + "\n";
  for (int r = 2; r <= 25; ++r) expected += Blanks(40) + "\n";
  EXPECT_EQ(DumpScreen(m.machine(), "screen 1", false), expected);
}

TEST(ScreenDump, AttributeRowsFollowTheirTextRows) {
  TestMachine m(Profile::Vga().WithMode(0));
  SetCell(m.machine(), kColorTextSegment, 40, 2, 1, 'A', 0x1F);
  SetCell(m.machine(), kColorTextSegment, 40, 2, 40, 'B', 0xAB);
  std::string expected = "--- end cursor=2,1 shape=normal ---\n";
  std::string plain_attrs;
  for (int c = 0; c < 40; ++c) plain_attrs += "07";
  expected += "C:\\>QX415" + Blanks(31) + "\n" + plain_attrs + "\n";
  // An attribute takes two hex digits, so the 76 digits are the 38 untouched cells between A and
  // B, and the row has 2 + 76 + 2 = 80.
  expected += "A" + Blanks(38) + "B\n1F" + plain_attrs.substr(0, 76) + "AB\n";
  for (int r = 3; r <= 25; ++r) expected += Blanks(40) + "\n" + plain_attrs + "\n";
  EXPECT_EQ(DumpScreen(m.machine(), "end", true), expected);
}

TEST(ScreenDump, MonochromeScreenComesFromItsOwnSegment) {
  TestMachine m(Profile::Mono());
  SetCell(m.machine(), kMonoTextSegment, 80, 25, 80, 'M', 0x70);
  SetCell(m.machine(), kColorTextSegment, 80, 25, 79, 'C', 0x70);  // not the screen in mode 7
  EXPECT_EQ(ScreenRowText(m.machine(), 25), Blanks(79) + "M");
  // Digits 156 to 159 are columns 79 and 80. Column 79 still reads 07, which shows that the C
  // written to the colour segment was not picked up.
  EXPECT_EQ(ScreenRowAttrs(m.machine(), 25).substr(156), "0770");
  const std::string dump = DumpScreen(m.machine(), "screen 3", false);
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "--- screen 3 cursor=2,1 shape=normal ---");
}

TEST(ScreenDump, CodePage437AsUtf8WithNulAndFFBlank) {
  TestMachine m;
  const uint8_t bytes[] = {0x00, 0xFF, 0xB3, 0x01, 0xC9, 0xDB, 0x7F, 'z'};
  for (int i = 0; i < 8; ++i) SetCell(m.machine(), kColorTextSegment, 80, 3, i + 1, bytes[i], 0x07);
  EXPECT_EQ(ScreenRowText(m.machine(), 3), "  │☺╔█⌂z" + Blanks(72));
}

TEST(ScreenDump, AttributesAreUpperCaseHex) {
  TestMachine m;
  SetCell(m.machine(), kColorTextSegment, 80, 4, 1, 'x', 0x0A);
  SetCell(m.machine(), kColorTextSegment, 80, 4, 2, 'x', 0xF0);
  EXPECT_EQ(ScreenRowAttrs(m.machine(), 4).substr(0, 6), "0AF007");
  EXPECT_EQ(ScreenRowAttrs(m.machine(), 4).size(), 160u);
}

TEST(ScreenDump, HeaderGivesTheCursorCountingFromOne) {
  TestMachine m;
  SetCursorPos(m.machine(), 9, 19);
  const std::string dump = DumpScreen(m.machine(), "screen 12", false);
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "--- screen 12 cursor=10,20 shape=normal ---");
}

struct ShapeCase {
  bool mono;
  uint8_t start, end;
  const char* shape;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << (c.mono ? "mono " : "colour ") << int(c.start) << "-" << int(c.end);
}

class CursorShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShape, IsNamedByItsScanLines) {
  const ShapeCase& c = GetParam();
  TestMachine m(c.mono ? Profile::Mono() : Profile::Vga());
  SetCursorShape(m.machine(), c.start, c.end);
  EXPECT_STREQ(CursorShapeName(m.machine()), c.shape);
  const std::string dump = DumpScreen(m.machine(), "end", false);
  EXPECT_EQ(dump.substr(0, dump.find('\n')), std::string("--- end cursor=2,1 shape=") + c.shape + " ---");
}

INSTANTIATE_TEST_SUITE_P(ColourAndMono, CursorShape,
                         ::testing::Values(ShapeCase{false, 6, 7, "normal"}, ShapeCase{false, 4, 7, "block"},
                                           ShapeCase{false, 0x20, 0, "hidden"},
                                           ShapeCase{true, 11, 12, "normal"}, ShapeCase{true, 9, 12, "block"},
                                           ShapeCase{true, 0x20, 0, "hidden"},
                                           ShapeCase{false, 0x26, 7, "hidden"}));

}  // namespace
}  // namespace qx415
