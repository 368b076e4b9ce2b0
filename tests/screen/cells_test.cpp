/*
 * Checks drawing, saving and restoring of text cells byte by byte in emulated video memory, and
 * the retrace waits and interrupt switching around those accesses. Memory tests start a watch,
 * make the calls and compare the changed bytes with a map of expected addresses, so a stray write
 * fails as well as a missing one; setup writes therefore come before the watch. Timing tests
 * record status port reads or changes of the interrupt flag. A cell lies at ((row - 1) * width +
 * column - 1) * 2 in the segment, character first, attribute second, with the offset kept to 16
 * bits.
 */
#include <qx415/screen/cells.h>

#include <gtest/gtest.h>

#include <string>

#include "screen/probes.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::AddCells;
using testing::ExpectOnlyWritten;
using testing::MemoryWatch;
using testing::StatusProbe;
using testing::TestMachine;

// Linear addresses, that is the segment times 16: B800h gives B8000h.
constexpr uint32_t kColorBase = 0xB8000;
constexpr uint32_t kMonoBase = 0xB0000;

// --- MakeAttr --------------------------------------------------------------

struct AttrCase {
  int16_t fore, back, attr;
};
void PrintTo(const AttrCase& c, std::ostream* os) { *os << "MakeAttr(" << c.fore << ", " << c.back << ")"; }

class MakeAttrTest : public ::testing::TestWithParam<AttrCase> {};

TEST_P(MakeAttrTest, ComposesForegroundBackgroundAndBlink) {
  const AttrCase c = GetParam();
  EXPECT_EQ(MakeAttr(c.fore, c.back), c.attr);
}

// Bit 4 of the foreground becomes the blink bit 7: 31 is 16 + 15, which gives 80h + 0Fh = 8Fh. The
// background is multiplied by 16, so 8 gives 80h and, with foreground 2, 82h.
INSTANTIATE_TEST_SUITE_P(Examples, MakeAttrTest,
                         ::testing::Values(AttrCase{0, 7, 0x70}, AttrCase{1, 7, 0x71}, AttrCase{0, 3, 0x30},
                                           AttrCase{31, 0, 0x8F}, AttrCase{7, 1, 0x17}, AttrCase{15, 4, 0x4F},
                                           AttrCase{16, 7, 0xF0},
                                           // Back is not masked: 8 sets the blink bit, 16
                                           // spills into the high byte.
                                           AttrCase{2, 8, 0x82}, AttrCase{1, 16, 0x101}));

// --- ScreenBase ------------------------------------------------------------

struct BaseCase {
  uint8_t mode, width;
  uint16_t segment, port;
};
void PrintTo(const BaseCase& c, std::ostream* os) { *os << "mode " << int(c.mode); }

class ScreenBaseTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ScreenBaseTest, ChoosesSegmentAndPortFromTheModeByteAlone) {
  const BaseCase c = GetParam();
  TestMachine m;
  // The BIOS data area holds the mode at 0x49 and the column count at 0x4A. Only these bytes
  // change, while the machine keeps its default adapter.
  m.machine().SetBda(0x49, c.mode);
  m.machine().SetBda(0x4A, c.width);
  const ScreenBaseRec b = ScreenBase();
  EXPECT_EQ(b.Segment, c.segment);
  EXPECT_EQ(b.Port, c.port);
  EXPECT_EQ(b.Width, c.width);
}

// Only the exact value 7 selects the mono segment. 0x87 is 7 with the top bit set and still counts
// as colour, so the byte must not be masked before the comparison.
INSTANTIATE_TEST_SUITE_P(Modes, ScreenBaseTest,
                         ::testing::Values(BaseCase{7, 80, 0xB000, 0x3BA}, BaseCase{3, 80, 0xB800, 0x3DA},
                                           BaseCase{0, 40, 0xB800, 0x3DA}, BaseCase{2, 80, 0xB800, 0x3DA},
                                           BaseCase{0x13, 40, 0xB800, 0x3DA},
                                           BaseCase{0x87, 132, 0xB800, 0x3DA}));

// --- Writing, filling, painting --------------------------------------------

class CellsTest : public ::testing::Test {
 protected:
  // Must stay declared before pc, which is bound to this machine during construction.
  TestMachine m;
  Machine& pc = m.machine();
};

TEST_F(CellsTest, EightyCharactersOnRow25FillTheBottomRowAndNothingElse) {
  std::string s;
  for (int i = 0; i < 80; ++i) s += static_cast<char>('A' + i % 26);
  MemoryWatch watch(pc);
  PutStr(25, 1, s, 0x1F);
  std::map<uint32_t, uint8_t> expected;
  // Row 25 starts at 24 * 160 = 3840 and its last byte is 3999, so one character too many would
  // show up as a change at 4000.
  AddCells(expected, 0xB800, 24 * 160, s, 0x1F);
  ExpectOnlyWritten(watch, expected);
  EXPECT_EQ(m.Text(25, 1, 5), "ABCDE");
  EXPECT_EQ(m.Attr(25, 80), 0x1F);
}

// Text is laid out by offset alone, without clipping: columns 78 to 80 take "abc", and the next
// cell in memory is row 4, column 1.
TEST_F(CellsTest, StringPastColumn80ContinuesOnTheNextRow) {
  PutStr(3, 78, "abcde", 0x2E);
  EXPECT_EQ(m.Text(3, 78, 3), "abc");
  EXPECT_EQ(m.Text(4, 1, 2), "de");
  EXPECT_EQ(m.Attr(4, 2), 0x2E);
  EXPECT_EQ(m.Char(4, 3), ' ');
}

// With nothing to write there must be no retrace wait either: the emulated clock stands still and
// the status port is not read.
TEST_F(CellsTest, EmptyStringChangesNothingAndDoesNotWait) {
  MemoryWatch watch(pc);
  StatusProbe probe(pc);
  const uint64_t t = pc.Now();
  PutStr(10, 10, "", 0x4F);
  EXPECT_TRUE(watch.Changes().empty());
  EXPECT_EQ(pc.Now(), t);
  EXPECT_TRUE(probe.reads.empty());
}

TEST_F(CellsTest, FillAreaCoversTheRectangleOnly) {
  MemoryWatch watch(pc);
  FillArea(10, 20, 3, 4, '#', 0x4E);
  std::map<uint32_t, uint8_t> expected;
  // Each row starts 160 bytes after the one before. Row 10, column 20 is at (9 * 80 + 19) * 2 =
  // 1478.
  for (int r = 10; r <= 12; ++r) AddCells(expected, 0xB800, ((r - 1) * 80 + 19) * 2, "####", 0x4E);
  ExpectOnlyWritten(watch, expected);
}

TEST_F(CellsTest, PaintAreaChangesAttributesAndKeepsCharacters) {
  PutStr(5, 1, "Hello, world", 0x07);
  PutStr(6, 1, "second line", 0x07);
  MemoryWatch watch(pc);
  PaintArea(5, 3, 2, 5, 0x5A);
  std::map<uint32_t, uint8_t> expected;
  // The + 1 picks the attribute byte. Row 5, column 3 gives (4 * 80 + 2) * 2 + 1 = 645, and the
  // character at 644 must not appear among the changes.
  for (int r = 5; r <= 6; ++r)
    for (int c = 3; c <= 7; ++c) expected[kColorBase + ((r - 1) * 80 + c - 1) * 2 + 1] = 0x5A;
  ExpectOnlyWritten(watch, expected);
  EXPECT_EQ(m.Text(5, 1, 12), "Hello, world");
  EXPECT_EQ(m.Text(6, 1, 11), "second line");
}

TEST_F(CellsTest, SavedRectangleComesBackAfterDrawingOverIt) {
  // Each row gets its own letter and attribute, so a row restored to the wrong place cannot pass
  // for the right one.
  for (int r = 1; r <= 25; ++r)
    PutStr(static_cast<int16_t>(r), 1, std::string(80, 'a' + r % 26), static_cast<int16_t>(r));
  const std::string before = m.Cells();
  const FarPtr buf = pc.HeapGet(6 * 30 * 2);
  SaveArea(8, 25, 6, 30, buf);
  FillArea(1, 1, 25, 80, 0xB1, 0x4F);
  // Shadow style 0 keeps the rectangle as given; another style would read more cells than the 6 *
  // 30 that were saved.
  RestoreArea(8, 25, 6, 30, 0, buf);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // The last row and column are start + size - 1: 8 + 6 - 1 = 13 and 25 + 30 - 1 = 54.
      const bool inside = r >= 8 && r <= 13 && c >= 25 && c <= 54;
      const size_t i = static_cast<size_t>(((r - 1) * 80 + c - 1) * 2);
      if (inside) {
        EXPECT_EQ(m.Char(r, c), static_cast<uint8_t>(before[i])) << r << "," << c;
        EXPECT_EQ(m.Attr(r, c), static_cast<uint8_t>(before[i + 1])) << r << "," << c;
      } else {
        EXPECT_EQ(m.Char(r, c), 0xB1) << r << "," << c;
      }
    }
}

TEST_F(CellsTest, SaveBufferHoldsRowsPackedToTheRectangleWidth) {
  PutStr(2, 5, "abc", 0x11);
  PutStr(3, 5, "def", 0x22);
  const FarPtr buf = pc.HeapGet(2 * 3 * 2);
  SaveArea(2, 5, 2, 3, buf);
  // Rows follow each other without gaps, so 'd' is at byte 6, not at 160. The literal is split
  // because a hex escape takes every hex digit after it: "\x11b" would be read as one number.
  const std::string want =
      "a\x11"
      "b\x11"
      "c\x11"
      "d\x22"
      "e\x22"
      "f\x22";
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(pc.memory().At(buf.Linear() + static_cast<uint32_t>(i)), static_cast<uint8_t>(want[i]));
}

// RestoreArea widens the rectangle for a shadow: one more row, two more
// columns, and two columns further left for odd styles.
struct WidenCase {
  int16_t shadow_style;
  // The area that must really be written, after widening; the call itself passes column 10, 2 rows
  // and 3 columns.
  int first_col, rows, cols;
};
void PrintTo(const WidenCase& c, std::ostream* os) { *os << "shadow style " << c.shadow_style; }

class RestoreWideningTest : public ::testing::TestWithParam<WidenCase> {};

TEST_P(RestoreWideningTest, WritesTheAreaTheBoxDrawingSaved) {
  const WidenCase c = GetParam();
  TestMachine m;
  Machine& pc = m.machine();
  // The buffer is sized for the widened area, since RestoreArea reads that many cells. Style 1
  // needs 3 * 5 * 2 = 30 bytes.
  const FarPtr buf = pc.HeapGet(static_cast<uint32_t>(c.rows * c.cols * 2));
  for (int i = 0; i < c.rows * c.cols; ++i) {
    pc.memory().SetAt(buf.Linear() + static_cast<uint32_t>(i * 2), static_cast<uint8_t>('A' + i));
    pc.memory().SetAt(buf.Linear() + static_cast<uint32_t>(i * 2 + 1), 0x30);
  }
  MemoryWatch watch(pc);
  RestoreArea(5, 10, 2, 3, c.shadow_style, buf);
  std::map<uint32_t, uint8_t> expected;
  int i = 0;
  for (int r = 5; r < 5 + c.rows; ++r)
    for (int col = c.first_col; col < c.first_col + c.cols; ++col, ++i) {
      const uint32_t at = kColorBase + static_cast<uint32_t>(((r - 1) * 80 + col - 1) * 2);
      expected[at] = static_cast<uint8_t>('A' + i);
      expected[at + 1] = 0x30;
    }
  ExpectOnlyWritten(watch, expected);
}

// Style 11 shows that it is oddness that moves the area left, not just the values 1 and 3.
INSTANTIATE_TEST_SUITE_P(ShadowStyles, RestoreWideningTest,
                         ::testing::Values(WidenCase{0, 10, 2, 3}, WidenCase{1, 8, 3, 5},
                                           WidenCase{2, 10, 3, 5}, WidenCase{3, 8, 3, 5},
                                           WidenCase{4, 10, 3, 5}, WidenCase{11, 8, 3, 5}));

TEST_F(CellsTest, PutCellWritesOneCellAtTheByteOffset) {
  MemoryWatch watch(pc);
  // The position is a byte offset from the start of the segment, already doubled: 2 * 244 = 488.
  PutCell(2 * (3 * 80 + 4), 0xC9, 0x1B);  // row 4, column 5
  std::map<uint32_t, uint8_t> expected{{kColorBase + 2 * (3 * 80 + 4), 0xC9},
                                       {kColorBase + 2 * (3 * 80 + 4) + 1, 0x1B}};
  ExpectOnlyWritten(watch, expected);
}

TEST_F(CellsTest, FortyColumnWidthMakesEachRowStart80BytesAfterTheLast) {
  // The width is taken from the BIOS data area when a call is made, so changing the byte after
  // setup is enough.
  pc.SetBda(0x4A, 40);
  MemoryWatch watch(pc);
  FillArea(2, 1, 2, 3, 'x', 0x1E);
  PutStr(4, 40, "yz", 0x2F);  // runs from the last cell of row 4 into row 5
  std::map<uint32_t, uint8_t> expected;
  AddCells(expected, 0xB800, 80, "xxx", 0x1E);
  AddCells(expected, 0xB800, 160, "xxx", 0x1E);
  // Row 4 starts at 240 and its column 40 is at 318. The second character lands at 320, the start
  // of row 5.
  AddCells(expected, 0xB800, 3 * 80 + 39 * 2, "yz", 0x2F);
  ExpectOnlyWritten(watch, expected);
}

// --- Coordinates off the screen stay inside emulated memory ----------------

TEST_F(CellsTest, RowFarBelowTheScreenLandsWhereTheSixteenBitOffsetPutsIt) {
  MemoryWatch watch(pc);
  PutStr(2000, 1, "XY", 0x4F);
  // ((2000 - 1) * 80) * 2 = 319840, which is E160h once the offset wraps.
  std::map<uint32_t, uint8_t> expected;
  AddCells(expected, 0xB800, 0xE160, "XY", 0x4F);
  ExpectOnlyWritten(watch, expected);
}

TEST_F(CellsTest, NegativeRowAndColumnWrapTheOffsetBackwards) {
  MemoryWatch watch(pc);
  PutStr(-3, -5, "NEG", 0x17);
  // ((-4) * 80 + (-6)) * 2 = -652, that is FD74h.
  std::map<uint32_t, uint8_t> expected;
  AddCells(expected, 0xB800, 0xFD74, "NEG", 0x17);
  ExpectOnlyWritten(watch, expected);
}

TEST_F(CellsTest, StringCrossingTheSegmentEndWrapsToItsStart) {
  MemoryWatch watch(pc);
  // Row 410, column 48: ((409 * 80) + 47) * 2 = FFFEh.
  PutStr(410, 48, "AB", 0x71);
  // Offset FFFEh still has room for both bytes of 'A'. The next offset wraps to 0, so 'B' stays in
  // the segment instead of going to C8000h.
  std::map<uint32_t, uint8_t> expected{{0xC7FFE, 'A'}, {0xC7FFF, 0x71}};
  AddCells(expected, 0xB800, 0, "B", 0x71);
  ExpectOnlyWritten(watch, expected);
  EXPECT_EQ(m.Char(1, 1), 'B');  // the offset wrapped to the top left cell
}

// Each row of four cells starts two cells early, so it covers columns 79 and 80 of the row above
// and columns 1 and 2 of its own. Row 5, column 3 and row 4, column 78 are the neighbours that
// must stay blank.
TEST_F(CellsTest, NegativeColumnFillRunsIntoTheRowAbove) {
  FillArea(5, -1, 2, 4, '#', 0x4E);
  // Column -1 of row 5 is two cells before column 1: row 4, column 79.
  EXPECT_EQ(m.Text(4, 79, 2), "##");
  EXPECT_EQ(m.Text(5, 1, 2), "##");
  EXPECT_EQ(m.Text(5, 79, 2), "##");
  EXPECT_EQ(m.Text(6, 1, 2), "##");
  EXPECT_EQ(m.Char(5, 3), ' ');
  EXPECT_EQ(m.Char(4, 78), ' ');
}

TEST_F(CellsTest, WildWidthByteStillAddressesTheVideoSegment) {
  pc.SetBda(0x4A, 255);
  MemoryWatch watch(pc);
  FillArea(300, 200, 2, 1, '*', 0x5C);
  // ((299 * 255) + 199) * 2 = 152888 -> 5538h; the next row 510 bytes on.
  std::map<uint32_t, uint8_t> expected;
  AddCells(expected, 0xB800, 0x5538, "*", 0x5C);
  AddCells(expected, 0xB800, 0x5538 + 510, "*", 0x5C);
  ExpectOnlyWritten(watch, expected);
}

// The adapter stays a colour one; the mode byte alone moves the writes to B0000h.
TEST_F(CellsTest, ModeByteSevenOnAColourAdapterSendsWritesToTheMonoSegment) {
  pc.SetBda(0x49, 7);
  MemoryWatch watch(pc);
  PutStr(1, 1, "mono", 0x07);
  FillArea(2, 3, 1, 2, '=', 0x70);
  std::map<uint32_t, uint8_t> expected;
  AddCells(expected, 0xB000, 0, "mono", 0x07);
  AddCells(expected, 0xB000, 160 + 4, "==", 0x70);
  ExpectOnlyWritten(watch, expected);
}

TEST_F(CellsTest, SaveBufferAtTheTopOfTheMegabyteWrapsToAddressZero) {
  PutStr(1, 1, "pq", 0x3C);
  MemoryWatch watch(pc);
  // The offset does not wrap here, going from 000Eh to 0010h. It is the linear address that passes
  // FFFFFh and continues at 0.
  SaveArea(1, 1, 1, 2, FarPtr{0xFFFF, 0x000E});  // linear FFFFEh
  const std::map<uint32_t, uint8_t> expected{
      {0xFFFFE, 'p'}, {0xFFFFF, 0x3C}, {0x00000, 'q'}, {0x00001, 0x3C}};
  ExpectOnlyWritten(watch, expected);
}

TEST_F(CellsTest, SaveBufferOffsetWrapsInsideItsSegment) {
  PutStr(1, 1, "pq", 0x3C);
  MemoryWatch watch(pc);
  // Here the offset itself wraps from FFFFh to 0, so the second cell goes to 20000h and not to
  // 30000h.
  SaveArea(1, 1, 1, 2, FarPtr{0x2000, 0xFFFE});
  const std::map<uint32_t, uint8_t> expected{
      {0x2FFFE, 'p'}, {0x2FFFF, 0x3C}, {0x20000, 'q'}, {0x20001, 0x3C}};
  ExpectOnlyWritten(watch, expected);
}

// --- Mode 7 against colour addressing ----------------------------------------

struct AddressingCase {
  const char* name;
  Profile profile;
  uint32_t base;
  uint16_t port;
};
void PrintTo(const AddressingCase& c, std::ostream* os) { *os << c.name; }

class AddressingTest : public ::testing::TestWithParam<AddressingCase> {
 protected:
  // The machine has to be built from the test's parameter, which GoogleTest makes available before
  // the fixture is constructed.
  AddressingTest() : m(GetParam().profile) {}
  TestMachine m;
};

TEST_P(AddressingTest, EveryRectangleOperationUsesTheModesSegmentAndPort) {
  const AddressingCase c = GetParam();
  Machine& pc = m.machine();
  // AddCells takes a segment, while the other expectations use linear addresses, so the base is
  // shifted back by four bits.
  const uint16_t seg = static_cast<uint16_t>(c.base >> 4);
  const FarPtr buf = pc.HeapGet(64);
  StatusProbe probe(pc);
  MemoryWatch watch(pc);
  PutStr(1, 1, "Q", 0x70);
  FillArea(2, 1, 1, 2, 'F', 0x07);
  PaintArea(3, 1, 1, 1, 0x0F);
  SaveArea(1, 1, 1, 1, buf);
  RestoreArea(4, 1, 1, 1, 0, buf);
  std::map<uint32_t, uint8_t> expected;
  AddCells(expected, seg, 0, "Q", 0x70);
  AddCells(expected, seg, 160, "FF", 0x07);
  // Row 3 starts at 320; painting touches only the attribute at 321.
  expected[c.base + 321] = 0x0F;
  expected[buf.Linear()] = 'Q';
  expected[buf.Linear() + 1] = 0x70;
  AddCells(expected, seg, 480, "Q", 0x70);
  ExpectOnlyWritten(watch, expected);
  bool complete = false;
  // Each of the five calls handles a single row and so makes one burst. SaveArea is among them:
  // reading video memory waits as well.
  EXPECT_EQ(probe.Waits(&complete).size(), 5u);  // one per burst
  EXPECT_TRUE(complete);
  EXPECT_TRUE(probe.AllOnPort(c.port));
}

INSTANTIATE_TEST_SUITE_P(Adapters, AddressingTest,
                         ::testing::Values(AddressingCase{"Mono", Profile::Mono(), kMonoBase, 0x3BA},
                                           AddressingCase{"Colour", Profile::Vga(), kColorBase, 0x3DA},
                                           AddressingCase{
                                               "Cga80", Profile::Vga().WithAdapter(Adapter::kCga).WithMode(2),
                                               kColorBase, 0x3DA}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PutCellWait, WaitsOnlyOnTheColourSegment) {
  TestMachine mono(Profile::Mono());
  {
    StatusProbe probe(mono.machine());
    const uint64_t t = mono.machine().Now();
    PutCell(0, 'M', 0x07);
    // An unchanged clock and no port reads show that the mono path skips the wait altogether.
    EXPECT_EQ(mono.machine().Now(), t);
    EXPECT_TRUE(probe.reads.empty());
    EXPECT_EQ(mono.Char(1, 1), 'M');
  }
  TestMachine colour;
  StatusProbe probe(colour.machine());
  testing::WaitForActiveDisplay(colour.machine(), 0x3DA);
  // The lead-in polls the same port while the probe is already attached, so its reads are dropped
  // before the counting starts.
  probe.reads.clear();
  PutCell(0, 'C', 0x07);
  bool complete = false;
  EXPECT_EQ(probe.Waits(&complete).size(), 1u);
  EXPECT_TRUE(complete);
  EXPECT_TRUE(probe.AllOnPort(0x3DA));
  // The interrupts are held off around the write only, not during the wait.
  EXPECT_FALSE(probe.AnyWithInterrupts(false));
  EXPECT_EQ(colour.Char(1, 1), 'C');
}

// --- The retrace wait ----------------------------------------------------------

// A display of the time draws a scan line in 64 us; the wait looks for the
// next horizontal or vertical retrace, so it never needs two lines.
constexpr uint64_t kTwoScanLines = 128;

TEST(RetraceWaitTest, EndsInARetraceWithinTwoScanLinesFromAnyStartingMoment) {
  TestMachine m;
  Machine& pc = m.machine();
  for (int start = 0; start < 300; ++start) {
    StatusProbe probe(pc);
    const uint64_t t = pc.Now();
    RetraceWait(0x3DA);
    bool complete = false;
    ASSERT_EQ(probe.Waits(&complete).size(), 1u) << "start " << start;
    EXPECT_TRUE(complete) << "start " << start;
    // Bit 0 of the last value read must be set: the wait may only return while the display is not
    // drawing.
    EXPECT_TRUE(probe.reads.back().value & 0x01) << "start " << start;
    EXPECT_LE(pc.Now() - t, kTwoScanLines) << "start " << start;
    // Moves the next start by 1 to 7 units in turn, so that the waits begin at different points of
    // the scan line instead of repeating one phase.
    pc.Spend(static_cast<uint64_t>(start % 7) + 1);
  }
}

TEST(RetraceWaitTest, VerticalRetraceStopsTheWaitAtTheFirstRead) {
  TestMachine m;
  Machine& pc = m.machine();
  // Bit 3 of the status byte is set during the vertical retrace. The probe is attached only
  // afterwards, so these polls are not counted.
  while ((pc.In(0x3DA) & 0x08) == 0) {
  }
  StatusProbe probe(pc);
  RetraceWait(0x3DA);
  EXPECT_EQ(probe.reads.size(), 1u);
}

TEST(RetraceWaitTest, AWaitStartedInsideAHorizontalRetraceWaitsForTheNextOne) {
  TestMachine m;
  Machine& pc = m.machine();
  // Find a horizontal retrace outside the vertical one.
  for (;;) {
    const uint8_t v = pc.In(0x3DA);
    // Bit 0 set with bit 3 clear means a horizontal retrace; the vertical one would end the wait
    // at its first read.
    if ((v & 0x09) == 0x01) break;
  }
  StatusProbe probe(pc);
  RetraceWait(0x3DA);
  // At least three reads are needed: one in the retrace already running, one in the active display
  // and one in the next retrace. Returning in the first would leave only its remainder for the
  // write.
  ASSERT_GE(probe.reads.size(), 3u);
  EXPECT_EQ(probe.reads.front().value & 0x01, 0x01);
  bool saw_active = false;
  for (const auto& r : probe.reads) saw_active = saw_active || (r.value & 0x01) == 0;
  EXPECT_TRUE(saw_active);
  EXPECT_EQ(probe.reads.back().value & 0x01, 0x01);
}

TEST(RetraceWaitTest, InterruptsAreOffForEachBurstAndOnAfterIt) {
  TestMachine m;
  Machine& pc = m.machine();
  testing::WaitForActiveDisplay(pc, 0x3DA);
  StatusProbe probe(pc);
  // Rows already filled at each read; at the first read of a row's wait
  // exactly the rows above it must be.
  std::vector<int> rows_done;
  // Runs at each status read and adds one entry, so rows_done has the same indexes as probe.reads.
  probe.on_read = [&](size_t) {
    int done = 0;
    for (int r = 10; r <= 12; ++r) done += m.Char(r, 5) == '@';
    rows_done.push_back(done);
  };
  FillArea(10, 5, 3, 6, '@', 0x2A);
  EXPECT_TRUE(pc.InterruptsEnabled());
  // Unlike PutCell, the row operations already have interrupts off while they wait.
  EXPECT_FALSE(probe.AnyWithInterrupts(true));
  bool complete = false;
  EXPECT_EQ(probe.Waits(&complete).size(), 3u);
  EXPECT_TRUE(complete);
  std::vector<int> at_wait_start;
  // Waits() gives the index of each wait's first read, which picks the matching row count. The
  // expected 0, 1, 2 means each row is written before the wait for the next one begins.
  for (size_t start : probe.Waits()) at_wait_start.push_back(rows_done[start]);
  EXPECT_EQ(at_wait_start, (std::vector<int>{0, 1, 2}));

  probe.reads.clear();
  PutStr(1, 1, "burst", 0x07);
  EXPECT_TRUE(pc.InterruptsEnabled());
  EXPECT_FALSE(probe.reads.empty());
  EXPECT_FALSE(probe.AnyWithInterrupts(true));
}

TEST(RetraceWaitTest, EachRowIsWrittenWhileInterruptsAreOff) {
  TestMachine m;
  Machine& pc = m.machine();
  // Rows filled when the flag went off (before the row's wait) and back on
  // (after its write).
  std::vector<int> at_off, at_on;
  // Called at each change of the flag, so the screen is sampled just before a burst and just after
  // it.
  pc.on_interrupt_flag = [&](bool enabled) {
    int done = 0;
    for (int r = 10; r <= 12; ++r) done += m.Char(r, 5) == '@';
    (enabled ? at_on : at_off).push_back(done);
  };
  FillArea(10, 5, 3, 6, '@', 0x2A);
  // The callback refers to local vectors, so it is removed before they go out of scope.
  pc.on_interrupt_flag = nullptr;
  // The flag goes off and on once for each row, not once for the rectangle: every off finds the
  // earlier rows done, and every on finds one more.
  EXPECT_EQ(at_off, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(at_on, (std::vector<int>{1, 2, 3}));
}

TEST(RetraceWaitTest, StringIsWrittenWhileInterruptsAreOff) {
  TestMachine m;
  Machine& pc = m.machine();
  std::vector<std::string> at_change;
  pc.on_interrupt_flag = [&](bool enabled) {
    at_change.push_back(std::string(enabled ? "on:" : "off:") + m.Text(1, 1, 5));
  };
  PutStr(1, 1, "burst", 0x07);
  pc.on_interrupt_flag = nullptr;
  // The first entry is the text the machine's screen starts with. Seeing it whole at "off" and
  // replaced whole at "on" puts the complete write between the two changes.
  EXPECT_EQ(at_change, (std::vector<std::string>{"off:C:\\>Q", "on:burst"}));
}

TEST(RetraceWaitTest, PutCellHoldsInterruptsOffAroundItsWriteOnly) {
  TestMachine m;
  Machine& pc = m.machine();
  std::vector<std::string> at_change;
  pc.on_interrupt_flag = [&](bool enabled) {
    at_change.push_back(std::string(enabled ? "on:" : "off:") + m.Text(1, 1, 1));
  };
  PutCell(0, 'Z', 0x07);
  pc.on_interrupt_flag = nullptr;
  // One off and on pair, with the old character before it and the new one after it.
  EXPECT_EQ(at_change, (std::vector<std::string>{"off:C", "on:Z"}));
}

// Even switching the flag off and straight on again would count as a change here, so the empty
// string must return before touching it.
TEST(RetraceWaitTest, EmptyStringLeavesTheInterruptFlagAlone) {
  TestMachine m;
  int changes = 0;
  m.machine().on_interrupt_flag = [&](bool) { ++changes; };
  PutStr(1, 1, "", 0x07);
  m.machine().on_interrupt_flag = nullptr;
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace qx415
