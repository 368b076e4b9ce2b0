/*
 * Drives the text console on an emulated PC and checks the result in video memory, the BIOS data
 * area, the speaker and the scripted keyboard. Console calls take no machine argument, so a
 * TestMachine has to exist first, and ConsoleStartup then runs before the rest of the console is
 * used. ConsoleTest does both and fills the screen with dots, so that cells the console wrote
 * stand out from cells it left alone. Fixtures derived from it add a window, an attribute or a
 * parameter. The window, ConsoleAttr and DirectOutput live outside the fixtures and carry over
 * from one console call to the next.
 */
#include <qx415/screen/console.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <qx415/screen/cells.h>
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TestMachine;

// --- Start-up ------------------------------------------------------------------

struct StartupCase {
  const char* name;
  Profile profile;
  // Expected StartupMode: the BIOS mode number, plus 256 in the cases that end up with more than
  // 25 rows. Mode 3 with 50 rows gives 3 + 256 = 259.
  int16_t startup_mode;
  // Rows expected after start-up, which can be fewer than the profile asks for: Cga50Rows requests
  // 50 and expects 25.
  int16_t rows;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failure would show the parameter as raw bytes.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class ConsoleStartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(ConsoleStartupTest, RecordsTheModeAndTakesTheWholeScreen) {
  const StartupCase c = GetParam();
  TestMachine m(c.profile);
  ConsoleStartup();
  EXPECT_EQ(StartupMode, c.startup_mode);
  const TextWindowRec w = TextWindow();
  EXPECT_EQ(w.Left, 1);
  EXPECT_EQ(w.Top, 1);
  // BIOS data byte 0x4A holds the column count, so the 40-column case needs no width field of its
  // own.
  EXPECT_EQ(w.Right, m.machine().Bda(0x4A));
  EXPECT_EQ(w.Bottom, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ConsoleStartupTest,
    ::testing::Values(
        StartupCase{"Vga", Profile::Vga(), 3, 25}, StartupCase{"Mono", Profile::Mono(), 7, 25},
        StartupCase{"Vga50Rows", Profile::Vga().WithRows(50), 259, 50},
        StartupCase{"Ega43Rows", Profile::Vga().WithAdapter(Adapter::kEgaColor).WithRows(43), 259, 43},
        // A CGA cannot show more than 25 rows.
        StartupCase{"Cga50Rows", Profile::Vga().WithAdapter(Adapter::kCga).WithRows(50), 3, 25},
        StartupCase{"Cga40Columns", Profile::Vga().WithAdapter(Adapter::kCga).WithMode(1), 1, 25}),
    [](const auto& info) { return std::string(info.param.name); });

class ModeReplacementTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(ModeReplacementTest, GraphicsModeIsReplacedByModeThree) {
  TestMachine m;
  // Byte 0x49 is the BIOS's current video mode. Planting a number there makes start-up believe the
  // machine was left in that mode.
  m.machine().SetBda(0x49, GetParam());
  ConsoleStartup();
  EXPECT_EQ(StartupMode, 3);
  EXPECT_EQ(m.machine().Bda(0x49), 3);
  EXPECT_EQ(m.machine().Bda(0x4A), 80);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeReplacementTest, ::testing::Values(4, 6, 0x0D, 0x12, 0x13));

TEST(ConsoleStartupAttr, IsTheAttributeUnderTheCursorWithoutBlink) {
  TestMachine m;
  // The DOS prompt left the cursor at row 2, column 1.
  m.machine().memory().SetByte(0xB800, 2 * 80 * 1 + 1, 0x9E);
  // Start-up samples the screen, so the attribute has to be planted before this call. Offset 161
  // is the second byte of the first cell in row 2, as a row takes 160 bytes and the character
  // comes first. Clearing blink, bit 7, turns 0x9E into 0x1E.
  ConsoleStartup();
  EXPECT_EQ(ConsoleAttr, 0x1E);
}

// --- Text window, cursor, clearing, lines ---------------------------------------

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    ConsoleStartup();
    FillArea(1, 1, 25, 80, '.', 0x07);
  }
  // The hardware cursor, 1-based screen row and column.
  std::pair<int, int> ScreenCursor() { return {m.machine().Bda(0x51) + 1, m.machine().Bda(0x50) + 1}; }
  // Relative to the window, and in the opposite order to ScreenCursor: column first, then row.
  // Mixing up the two pairs still compiles.
  std::pair<int, int> WindowCursor() const { return {CursorCol(), CursorRow()}; }

  // Constructed before the constructor body above runs, so ConsoleStartup already finds this
  // machine.
  TestMachine m;
};

TEST_F(ConsoleTest, TextWindowPutsTheCursorAtItsTopLeft) {
  SetTextWindow(5, 3, 60, 20);
  const TextWindowRec w = TextWindow();
  EXPECT_EQ(w.Left, 5);
  EXPECT_EQ(w.Top, 3);
  EXPECT_EQ(w.Right, 60);
  EXPECT_EQ(w.Bottom, 20);
  EXPECT_EQ(ScreenCursor(), std::make_pair(3, 5));
  EXPECT_EQ(WindowCursor(), std::make_pair(1, 1));
}

struct BadWindow {
  int16_t left, top, right, bottom;
};
void PrintTo(const BadWindow& c, std::ostream* os) {
  *os << "window " << c.left << "," << c.top << " to " << c.right << "," << c.bottom;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from ConsoleTest.
class BadTextWindowTest : public ConsoleTest, public ::testing::WithParamInterface<BadWindow> {};

TEST_P(BadTextWindowTest, IsIgnored) {
  SetTextWindow(5, 3, 60, 20);
  // Away from the corner, so a rejected window that still homed the cursor would be noticed.
  // Column 4, row 6 in a window starting at column 5, row 3 is screen row 3 + 6 - 1 = 8 and column
  // 5 + 4 - 1 = 8.
  SetCursor(4, 6);
  const BadWindow b = GetParam();
  SetTextWindow(b.left, b.top, b.right, b.bottom);
  const TextWindowRec w = TextWindow();
  EXPECT_EQ(w.Left, 5);
  EXPECT_EQ(w.Top, 3);
  EXPECT_EQ(w.Right, 60);
  EXPECT_EQ(w.Bottom, 20);
  EXPECT_EQ(ScreenCursor(), std::make_pair(8, 8));
}

// One broken limit per case: left 0, top 0, right past 80, bottom past 25, right before left,
// bottom above top, and a negative left.
INSTANTIATE_TEST_SUITE_P(Windows, BadTextWindowTest,
                         ::testing::Values(BadWindow{0, 1, 80, 25}, BadWindow{1, 0, 80, 25},
                                           BadWindow{1, 1, 81, 25}, BadWindow{1, 1, 80, 26},
                                           BadWindow{10, 5, 9, 6}, BadWindow{10, 5, 12, 4},
                                           BadWindow{-3, 1, 10, 10}));

TEST_F(ConsoleTest, CursorIsPlacedAndReadRelativeToTheWindow) {
  SetTextWindow(11, 6, 30, 15);  // 20 columns, 10 rows
  // The far corner is still a valid position: screen row 6 + 10 - 1 = 15, column 11 + 20 - 1 = 30.
  SetCursor(20, 10);
  EXPECT_EQ(ScreenCursor(), std::make_pair(15, 30));
  EXPECT_EQ(WindowCursor(), std::make_pair(20, 10));
  SetCursor(1, 1);
  EXPECT_EQ(ScreenCursor(), std::make_pair(6, 11));
}

struct Position {
  int16_t x, y;
};
void PrintTo(const Position& c, std::ostream* os) { *os << "x " << c.x << " y " << c.y; }

class OutsideCursorTest : public ConsoleTest, public ::testing::WithParamInterface<Position> {};

TEST_P(OutsideCursorTest, PositionOutsideTheWindowIsIgnored) {
  SetTextWindow(11, 6, 30, 15);
  SetCursor(7, 4);
  SetCursor(GetParam().x, GetParam().y);
  EXPECT_EQ(WindowCursor(), std::make_pair(7, 4));
}

// The window is 20 by 10, so column 21 and row 11 are just outside it although the screen has
// both. The limit is the window's size, not the screen's.
INSTANTIATE_TEST_SUITE_P(Positions, OutsideCursorTest,
                         ::testing::Values(Position{0, 1}, Position{1, 0}, Position{21, 1}, Position{1, 11},
                                           Position{-1, 5}, Position{21, 11}));

TEST_F(ConsoleTest, ClearWindowBlanksTheWindowInTheConsoleAttribute) {
  SetTextWindow(11, 6, 30, 15);
  // With the cursor in the middle, clearing from the cursor onward would leave dots behind, and
  // the final position 1,1 has to come from ClearWindow itself.
  SetCursor(5, 5);
  ConsoleAttr = 0x4F;
  ClearWindow();
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 6 && r <= 15 && c >= 11 && c <= 30;
      EXPECT_EQ(m.Char(r, c), inside ? ' ' : '.') << r << "," << c;
      EXPECT_EQ(m.Attr(r, c), inside ? 0x4F : 0x07) << r << "," << c;
    }
  EXPECT_EQ(WindowCursor(), std::make_pair(1, 1));
}

class ConsoleLinesTest : public ConsoleTest {
 protected:
  ConsoleLinesTest() {
    // PutStr takes screen coordinates, so window rows 1 to 5 get the labels L1 to L5 before the
    // window is set.
    for (int r = 6; r <= 10; ++r) PutStr(static_cast<int16_t>(r), 11, "L" + std::to_string(r - 5), 0x07);
    SetTextWindow(11, 6, 30, 10);
    ConsoleAttr = 0x1E;
    // Column 3 rather than 1, to show that inserting and deleting affect the whole row and leave
    // the cursor's column alone.
    SetCursor(3, 2);
  }
  // Window row y with one column to its left: in ".L1." the first dot lies outside the window and
  // must survive, the last is fill inside it.
  std::string Line(int y) const { return m.Text(5 + y, 10, 4); }
};

TEST_F(ConsoleLinesTest, InsertLineOpensABlankRowAtTheCursorRow) {
  InsertLine();
  EXPECT_EQ(Line(1), ".L1.");
  EXPECT_EQ(Line(2), ".   ");
  EXPECT_EQ(Line(3), ".L2.");
  EXPECT_EQ(Line(4), ".L3.");
  // L5 has been pushed off the bottom of the window.
  EXPECT_EQ(Line(5), ".L4.");
  // Screen row 7 is window row 2. Columns 11 and 30 are the window's edges, and column 31 is the
  // first cell beyond it.
  EXPECT_EQ(m.Attr(7, 11), 0x1E);
  EXPECT_EQ(m.Attr(7, 30), 0x1E);
  EXPECT_EQ(m.Char(7, 31), '.');
  EXPECT_EQ(WindowCursor(), std::make_pair(3, 2));
}

TEST_F(ConsoleLinesTest, DeleteLineClosesTheCursorRowAndBlanksTheBottom) {
  DeleteLine();
  EXPECT_EQ(Line(1), ".L1.");
  EXPECT_EQ(Line(2), ".L3.");
  EXPECT_EQ(Line(3), ".L4.");
  EXPECT_EQ(Line(4), ".L5.");
  EXPECT_EQ(Line(5), ".   ");
  EXPECT_EQ(m.Attr(10, 20), 0x1E);
  // The row just below the window must not be pulled up into it.
  EXPECT_EQ(m.Text(11, 11, 3), "...");
  EXPECT_EQ(WindowCursor(), std::make_pair(3, 2));
}

// --- Output ----------------------------------------------------------------------

class ConsoleWriteTest : public ConsoleTest {
 protected:
  ConsoleWriteTest() {
    SetTextWindow(10, 5, 20, 8);  // 11 columns, 4 rows
    ConsoleAttr = 0x2F;
  }
};

TEST_F(ConsoleWriteTest, WrapsToTheNextRowAtTheRightEdge) {
  // A to K fill the 11 columns, and L and M go on to the next row, leaving the cursor in column 3.
  // The reads below start at column 9 to include the dots beside the window.
  ConsoleWrite("ABCDEFGHIJKLM");
  EXPECT_EQ(m.Text(5, 9, 13), ".ABCDEFGHIJK.");
  EXPECT_EQ(m.Text(6, 9, 4), ".LM.");
  EXPECT_EQ(m.Attr(6, 11), 0x2F);
  EXPECT_EQ(WindowCursor(), std::make_pair(3, 2));
}

TEST_F(ConsoleWriteTest, ScrollsTheWindowUpBelowItsBottom) {
  // Five lines for four rows: the last line feed comes on the bottom row and scrolls once, so
  // "one" is lost.
  ConsoleWrite("one\r\ntwo\r\nthree\r\nfour\r\nfive");
  // Rows move whole: what stood beside the text moves with it.
  EXPECT_EQ(m.Text(5, 9, 7), ".two...");
  EXPECT_EQ(m.Text(6, 9, 7), ".three.");
  EXPECT_EQ(m.Text(7, 9, 7), ".four..");
  EXPECT_EQ(m.Text(8, 9, 7), ".five  ");
  EXPECT_EQ(m.Attr(8, 20), 0x2F);  // the row scrolled in is blank in ConsoleAttr
  EXPECT_EQ(m.Text(9, 10, 11), "...........");
  EXPECT_EQ(m.Text(4, 10, 11), "...........");
  EXPECT_EQ(WindowCursor(), std::make_pair(5, 4));
}

TEST_F(ConsoleWriteTest, FullLastRowScrollsAtOnce) {
  SetCursor(1, 4);
  // The eleventh character itself causes the scroll, without waiting for a twelfth. Text that
  // fills the bottom right cell therefore always ends up one row higher.
  ConsoleWrite("12345678901");
  EXPECT_EQ(m.Text(7, 10, 11), "12345678901");
  EXPECT_EQ(m.Text(8, 10, 11), "           ");
  EXPECT_EQ(WindowCursor(), std::make_pair(1, 4));
}

struct ControlCase {
  const char* name;
  const char* text;
  const char* row1;  // window columns 1-6 of the first two rows
  const char* row2;
  int x, y;  // cursor afterwards
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ControlCharTest : public ConsoleWriteTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCharTest, MovesTheCursorAsTheConsoleDoes) {
  const ControlCase c = GetParam();
  ConsoleWrite(c.text);
  EXPECT_EQ(m.Text(5, 10, 6), c.row1);
  EXPECT_EQ(m.Text(6, 10, 6), c.row2);
  EXPECT_EQ(WindowCursor(), std::make_pair(c.x, c.y));
}

// A line feed keeps the column, so in "ab\nc" the c lands in column 3. Backspace moves without
// erasing and stops at column 1: in the last case a to k fill row 1, l starts row 2, the first
// backspace returns to column 1, the other two do nothing, and Q replaces l.
INSTANTIATE_TEST_SUITE_P(
    Characters, ControlCharTest,
    ::testing::Values(ControlCase{"CarriageReturn", "abc\rX", "Xbc...", "......", 2, 1},
                      ControlCase{"LineFeed", "ab\nc", "ab....", "..c...", 4, 2},
                      ControlCase{"LineEnd", "ab\r\nc", "ab....", "c.....", 2, 2},
                      ControlCase{"Backspace", "ab\b\bc", "cb....", "......", 2, 1},
                      ControlCase{"BackspaceAtTheEdge", "\b\bZ", "Z.....", "......", 2, 1},
                      ControlCase{"BackspaceDoesNotGoUp", "abcdefghijkl\b\b\bQ", "abcdef", "Q.....", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleWriteTest, BellSoundsAndWritesNothing) {
  const std::string before = m.Cells();
  ConsoleWrite("\a");
  EXPECT_EQ(m.frontend().tones(), 1);
  // The speaker is already silent when ConsoleWrite returns, so the caller has no tone to switch
  // off.
  EXPECT_FALSE(m.machine().SpeakerOn());
  EXPECT_EQ(m.Cells(), before);
  EXPECT_EQ(WindowCursor(), std::make_pair(1, 1));
}

struct NumberCase {
  const char* name;
  double value;
  int16_t width, decimals;
  bool integer;
  const char* text;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class ConsoleNumberTest : public ConsoleTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ConsoleNumberTest, WritesTheFormattedNumberAtTheCursor) {
  const NumberCase c = GetParam();
  SetTextWindow(1, 3, 80, 25);
  // The cast selects the integer overload, which takes a width but no decimals.
  if (c.integer)
    ConsoleWrite(static_cast<int32_t>(c.value), c.width);
  else
    ConsoleWrite(c.value, c.width, c.decimals);
  const std::string want = c.text;
  // Reads one cell more than the number needs; the dot there shows that nothing was written after
  // it.
  EXPECT_EQ(m.Text(3, 1, static_cast<int>(want.size()) + 1), want + ".");
  EXPECT_EQ(CursorCol(), want.size() + 1);
}

// Width is a minimum that pads on the left: 3.14 gets four spaces to reach 8, while 12345.7 keeps
// its 7 characters at width 3. The value -2.5 tells the rounding rules apart, since rounding half
// to even would give -2.
INSTANTIATE_TEST_SUITE_P(Numbers, ConsoleNumberTest,
                         ::testing::Values(NumberCase{"Decimals", 3.14159, 8, 2, false, "    3.14"},
                                           NumberCase{"RoundsHalfAway", -2.5, 0, 0, false, "-3"},
                                           NumberCase{"NeverCut", 12345.678, 3, 1, false, "12345.7"},
                                           NumberCase{"Integer", 42, 5, 0, true, "   42"},
                                           NumberCase{"NegativeInteger", -7, 1, 0, true, "-7"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, NewLineEndsTheLine) {
  SetTextWindow(1, 3, 80, 25);
  ConsoleWrite("abc");
  ConsoleNewLine();
  EXPECT_EQ(WindowCursor(), std::make_pair(1, 2));
}

TEST_F(ConsoleTest, OutputThroughTheBiosLooksTheSame) {
  SetTextWindow(10, 5, 20, 8);
  ConsoleAttr = 0x3A;
  // The fixture does not manage DirectOutput, so the test sets it back itself, before the checks.
  // Window and text match the wrapping test above, and so must the result.
  DirectOutput = false;
  ConsoleWrite("ABCDEFGHIJKLM");
  DirectOutput = true;
  EXPECT_EQ(m.Text(5, 10, 11), "ABCDEFGHIJK");
  EXPECT_EQ(m.Text(6, 10, 3), "LM.");
  EXPECT_EQ(m.Attr(6, 11), 0x3A);
  EXPECT_EQ(WindowCursor(), std::make_pair(3, 2));
}

TEST(ConsoleMono, WritesIntoTheMonochromeSegment) {
  TestMachine m(Profile::Mono());
  ConsoleStartup();
  SetTextWindow(1, 10, 80, 25);
  ConsoleAttr = 0x70;
  ConsoleWrite("mono");
  // Monochrome text memory starts at segment 0xB000, not 0xB800. Row 10 begins 9 * 160 bytes in,
  // with the character in the even byte and the attribute in the odd one.
  EXPECT_EQ(m.machine().memory().Byte(0xB000, 9 * 160), 'm');
  EXPECT_EQ(m.machine().memory().Byte(0xB000, 9 * 160 + 1), 0x70);
  EXPECT_EQ(m.Text(10, 1, 4), "mono");
}

// --- Time, sound, keys -----------------------------------------------------------

TEST_F(ConsoleTest, PauseAdvancesMachineTimeByTheMilliseconds) {
  const uint64_t t = m.machine().Now();
  Pause(3000);
  // Now counts microseconds, so 3000 ms is 3,000,000. The comparison is exact because the clock is
  // the emulated one, not the host's.
  EXPECT_EQ(m.machine().Now() - t, 3'000'000u);
  Pause(0);
  EXPECT_EQ(m.machine().Now() - t, 3'000'000u);
}

TEST_F(ConsoleTest, ToneReachesTheSpeaker) {
  ToneOn(880);
  EXPECT_TRUE(m.machine().SpeakerOn());
  EXPECT_EQ(m.machine().SpeakerHz(), 880u);
  EXPECT_EQ(m.frontend().tones(), 1);
  ToneOff();
  EXPECT_FALSE(m.machine().SpeakerOn());
  ToneOn(440);
  EXPECT_EQ(m.machine().SpeakerHz(), 440u);
  EXPECT_EQ(m.frontend().tones(), 2);
  ToneOff();
}

TEST_F(ConsoleTest, KeyWaitingDoesNotConsumeTheKey) {
  m.Script("\"q\"");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 'q');
  // Once the script is used up, asking throws instead of answering false. This also shows that the
  // single key was delivered just once.
  EXPECT_THROW(KeyWaiting(), ScriptEnded);  // nothing left to deliver
}

TEST_F(ConsoleTest, KeyWaitingIsFalseWhileNoKeyCame) {
  m.Script("wait:50 \"z\"");
  // The key is still held back by the wait, so the answer is false; ReadKeyChar then waits until
  // it arrives.
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 'z');
}

TEST_F(ConsoleTest, ExtendedKeyGivesZeroThenItsScanCode) {
  // F1 and Down have no character, so they take two reads: 0, then the scan code, 0x3B or 0x50.
  // The plain "a" between them shows that the pending scan code is handed out once and then
  // forgotten.
  m.Script("F1 \"a\" Down");
  EXPECT_EQ(ReadKeyChar(), '\0');
  EXPECT_TRUE(KeyWaiting());  // the scan code is still to come
  EXPECT_EQ(ReadKeyChar(), '\x3B');
  EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_EQ(ReadKeyChar(), '\0');
  EXPECT_EQ(ReadKeyChar(), '\x50');
}

}  // namespace
}  // namespace qx415
