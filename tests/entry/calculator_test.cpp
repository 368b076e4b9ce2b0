/*
 * Plays scripted keys into the pop-up calculator on a simulated machine, then compares the cells
 * it drew and the registers it left. At each "screen" in a script the fixture's hook adds the 16
 * display cells to one list and the memory indicator to another, and the tests read both by index
 * afterwards. The registers are globals that outlive a call, so they are cleared before each test.
 * A test that wants other cells has to put in its own hook before the script runs, since the whole
 * script is played before control returns.
 */
#include <qx415/entry/calculator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qx415/input/mouse.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

// The calculator at screen row 5, column 49, as the payment calculator
// opens it: the display's 16 cells are screen row 7, columns 55-70; the
// memory indicator is row 7, column 53.
constexpr int16_t kTop = 5, kLeft = 49;
constexpr uint8_t kAttr = 0x5F;
constexpr int kDisplayRow = 7, kDisplayCol = 55, kMemoryCol = 53;

// What the display shows: the text right-aligned in 15 cells and the
// pending operator (00h for none) in the 16th.
std::string Display(const std::string& text, char op = '\0') {
  // The text may have at most 15 characters, as the subtraction is unsigned. "3.0000" with '+'
  // gives 9 blanks, the text and the sign; without an operator the 16th character is a real zero
  // byte, as in the cell.
  return std::string(15 - text.size(), ' ') + text + op;
}

class CalculatorTest : public testing::ToolkitTest {
 protected:
  explicit CalculatorTest(const Profile& profile = Profile::Vga()) : ToolkitTest(profile) {}
  void SetUp() override {
    // Entry, accumulator, pending operator and memory would otherwise come over from the test
    // before.
    ResetCalc();
    // The cells are kept as raw bytes, so that a zero byte in the operator cell stays distinct
    // from a blank.
    m.frontend().on_screen = [this](Machine&) {
      std::string d;
      for (int c = kDisplayCol; c < kDisplayCol + 16; ++c) d += static_cast<char>(m.Char(kDisplayRow, c));
      shown.push_back(d);
      marks.push_back(static_cast<char>(m.Char(kDisplayRow, kMemoryCol)));
    };
  }
  // Runs the calculator over the keys; "screen" records the display.
  void Run(const std::string& keys) {
    // The closing Esc makes the calculator return; without it, it would ask for keys beyond the
    // script's end.
    m.Script(keys + " Esc");
    PopCalc(kTop, kLeft, kAttr, 1);
  }

  std::vector<std::string> shown;
  std::vector<char> marks;
};

struct KeysCase {
  const char* name;
  const char* keys;  // typed, then the display is read
  const char* text;
  char op;
};
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class CalculatorKeysTest : public CalculatorTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(CalculatorKeysTest, ShowsWhatTheKeysGive) {
  // The keys go inside quotes, which type characters; named keys such as F2 need a test of their
  // own.
  Run(std::string("\"") + GetParam().keys + "\" screen");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], Display(GetParam().text, GetParam().op));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorKeysTest,
    ::testing::Values(
        KeysCase{"NoPrecedence", "2+3*4=", "20.0000", 0}, KeysCase{"DivisionByZero", "8/0=", "DIV BY 0 !", 0},
        KeysCase{"DigitAfterDivisionByZero", "8/0=2", "2.0000", 0},
        KeysCase{"NonZeroDivisionClearsTheMessage", "8/0/4=", "2.0000", 0},
        KeysCase{"DecimalsAfterThePoint", "1.25", "1.2500", 0},
        KeysCase{"SecondPointChangesNothing", "1..2.5", "1.2500", 0},
        KeysCase{"OperatorShowsTheAccumulator", "12+", "12.0000", 0},
        KeysCase{"PendingOperatorInTheLastCell", "12+3", "3.0000", '+'},
        KeysCase{"Equals", "12+3=", "15.0000", 0},
        KeysCase{"DigitAfterEqualsStartsANewNumber", "12+3=7", "7.0000", 0},
        KeysCase{"OperatorAfterEqualsContinuesTheChain", "2+3=*4=", "20.0000", 0},
        KeysCase{"PlusThenTimesKeepsTheValue", "5+*", "5.0000", 0},
        KeysCase{"TimesThenPlusGivesZero", "5*+", "0.0000", 0},
        KeysCase{"DivideThenPlusDividesByZero", "5/+", "DIV BY 0 !", 0},
        KeysCase{"Negative", "3-5=", "-2.0000", 0},
        KeysCase{"SevenIntegerDigitsLoseADecimal", "1234567.8912", "1234567.891", 0},
        KeysCase{"TwelveIntegerDigitsLoseThePoint", "123456789012", "12345678901", 0},
        KeysCase{"SmallLettersAct", "5s+r=", "10.0000", 0},
        KeysCase{"RecalledNumberContinues", "5S+R2", "52.0000", '+'},
        KeysCase{"OtherKeysDoNothing", "4x?", "4.0000", 0},
        // Beyond the real range: a message like the zero divisor's.
        KeysCase{"EntryTooLarge", "999999999999999999999999999999999999999", "OVERFLOW !", 0},
        KeysCase{"DigitAfterOverflow",
                 "999999999999999999999999999999999999999"
                 "2",
                 "2.0000", 0},
        KeysCase{"ProductTooLarge", "100000000000000000000*100000000000000000000=", "OVERFLOW !", 0},
        KeysCase{"SumTooLarge",
                 "99999999999999999999999999999999999999+99999999999999999999999999999999999999=",
                 "OVERFLOW !", 0}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

TEST_F(CalculatorTest, OpensWithZeroAndABlankMemoryIndicator) {
  bool in_attr = true;
  // This hook takes the place of the fixture's and adds one string per cell, so the list holds 16
  // pieces of a single display, joined below. Read as text, the operator cell's zero byte comes
  // out as a blank.
  m.frontend().on_screen = [&](Machine&) {
    for (int c = kDisplayCol; c < kDisplayCol + 16; ++c) shown.push_back(m.Text(kDisplayRow, c, 1));
    for (int c = kMemoryCol; c < kDisplayCol + 16; ++c) in_attr = in_attr && m.Attr(kDisplayRow, c) == kAttr;
    marks.push_back(static_cast<char>(m.Char(kDisplayRow, kMemoryCol)));
  };
  Run("screen");
  std::string text;
  for (const std::string& cell : shown) text += cell;
  EXPECT_EQ(text, "         0.0000 ");
  EXPECT_EQ(marks.at(0), ' ');
  EXPECT_TRUE(in_attr);
}

TEST_F(CalculatorTest, DrawsItsWindowBoxTitlesAndLegend) {
  std::vector<std::string> rows;
  m.frontend().on_screen = [&](Machine&) {
    // The window is 14 rows by 26 columns, from column 49 to 74; index 2 is screen row 7, the
    // display.
    for (int r = 5; r <= 18; ++r) rows.push_back(m.Text(r, 49, 26));
  };
  Run("screen");
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[0], "╔═════[ Calculator ]═════╗");
  EXPECT_EQ(rows[1], "║ ┌────────────────────┐ ║");
  EXPECT_EQ(rows[2], "║ │            0.0000  │ ║");
  EXPECT_EQ(rows[3], "║ └────────────────────┘ ║");
  EXPECT_EQ(rows[5], "║   7 8 9   +  Add       ║");
  EXPECT_EQ(rows[6], "║   4 5 6   -  Subtract  ║");
  EXPECT_EQ(rows[7], "║   1 2 3   *  Multiply  ║");
  EXPECT_EQ(rows[8], "║   0       /  Divide    ║");
  EXPECT_EQ(rows[9], "║   = -Calc   F1-ClrAll  ║");
  EXPECT_EQ(rows[10], "║   F2-ClrEnt F3-ClrMem  ║");
  EXPECT_EQ(rows[11], "║   S -Store  R -Recall  ║");
  EXPECT_EQ(rows[13], "╚═════[ Esc - Exit ]═════╝");
}

TEST_F(CalculatorTest, EscRestoresTheScreen) {
  const std::string before = m.Cells();
  Run("\"12+3=\"");
  EXPECT_EQ(m.Cells(), before);
  // The window count shows that the window was really taken off the stack, not just painted over.
  EXPECT_EQ(WinCount, 0);
}

TEST_F(CalculatorTest, DivisionByZeroLeavesTheDividendInTheEntry) {
  Run("\"8/0=\"");
  // The division is not carried out, so the 8 stays for a following operator to use.
  EXPECT_EQ(CalcEntry, 8);
  EXPECT_TRUE(CalcDivZero);
}

TEST_F(CalculatorTest, ClearEntryStartsTheDecimalsAgain) {
  // F2 must also forget that a point was typed: the 3 of the second number has to count as a whole
  // digit, not as another decimal.
  Run("\"1.5\" F2 screen \"3.7\" screen");
  EXPECT_EQ(shown.at(0), Display("0.0000"));
  EXPECT_EQ(shown.at(1), Display("3.7000"));
}

TEST_F(CalculatorTest, MemoryIndicatorFollowsStoreAndClear) {
  // S stores even a zero entry; F3 clears; F1 clears the memory too.
  Run("\"S\" screen F3 screen \"5S\" screen F1 screen \"R\" screen");
  // One mark for each "screen": set by S, blank after F3, set by the second S, blank after F1, and
  // still blank after recalling an empty memory.
  EXPECT_EQ(std::string(marks.begin(), marks.end()), "M M  ");
  EXPECT_EQ(shown.at(0), Display("0.0000"));
  EXPECT_EQ(shown.at(3), Display("0.0000"));
  EXPECT_EQ(shown.at(4), Display("0.0000"));  // the memory went with F1
}

TEST_F(CalculatorTest, ClearAllEndsAnOverflowMessage) {
  Run("\"999999999999999999999999999999999999999\" F1 screen");
  EXPECT_EQ(shown.at(0), Display("0.0000"));
  EXPECT_FALSE(CalcOverflow);
}

TEST_F(CalculatorTest, OverflowKeepsTheAccumulator) {
  Run("\"100000000000000000000*100000000000000000000=\"");
  // The product would be 1e40, so it is refused and the first factor stays. The comparison allows
  // for rounding while the digits are gathered.
  EXPECT_DOUBLE_EQ(CalcEntry, 1e20);
}

TEST_F(CalculatorTest, RegistersOutliveThePopUp) {
  // This leaves 7 in the memory, and 12 with a pending "+" over an entry of 0.
  Run("\"7S\" F2 \"12+\"");
  // Reopened: the entry (0 after "+"), the pending "+" and the memory are
  // kept; the memory indicator starts blank all the same.
  Run("screen \"3=\" screen \"R\" screen");
  EXPECT_EQ(shown.at(0), Display("0.0000", '+'));
  EXPECT_EQ(marks.at(0), ' ');
  EXPECT_EQ(shown.at(1), Display("15.0000"));
  EXPECT_EQ(shown.at(2), Display("7.0000"));
}

TEST_F(CalculatorTest, ForcesNumLockAndPutsTheLockStatesBack) {
  m.machine().SetBda(0x17, 0x43);  // Caps Lock and both shifts, Num Lock off
  m.machine().SetBda(0x18, 0x02);
  uint8_t while_open = 0;
  m.frontend().on_screen = [&](Machine& mc) {
    // The hook runs while the calculator is open: 43h with the Num Lock bit 20h added is 63h.
    while_open = mc.Bda(0x17);
    mc.SetBda(0x17, mc.Bda(0x17) & ~0x40);  // Caps Lock switched off meanwhile
  };
  Run("screen");
  EXPECT_EQ(while_open, 0x63);
  // Caps Lock is as it was before opening, although the hook switched it off, and Num Lock is off
  // again. The two shift bits are not put back.
  EXPECT_EQ(m.machine().Bda(0x17), 0x40);
  EXPECT_EQ(m.machine().Bda(0x18), 0x00);
}

TEST_F(CalculatorTest, NumLockOnStaysOn) {
  m.machine().SetBda(0x17, 0x20);
  Run("");
  // The counterpart of the test above: Num Lock is switched off on leaving only if it was off on
  // entering.
  EXPECT_EQ(m.machine().Bda(0x17), 0x20);
}

class CalculatorMouseTest : public CalculatorTest {
 protected:
  CalculatorMouseTest() : CalculatorTest(Profile::Vga().WithMouse()) {}
  // Both are globals, so later tests without a mouse would still see these values.
  void TearDown() override {
    MousePresent = false;
    MouseDeadZoneX = 0;
  }
};

TEST_F(CalculatorMouseTest, LeftButtonIsEqualsRightButtonIsEsc) {
  ASSERT_TRUE(MousePresent);
  // Run is not used, as it would add an Esc, and here the right button has to close the
  // calculator. The display after the two moves still shows 3 and "+", so moving the mouse types
  // nothing; the left button then gives 2+3 = 5.
  m.Script("\"2+3\" move:down:2 move:left:3 screen click:left screen click:right");
  PopCalc(kTop, kLeft, kAttr, 1);
  EXPECT_EQ(shown.at(0), Display("3.0000", '+'));
  EXPECT_EQ(shown.at(1), Display("5.0000"));
  EXPECT_EQ(WinCount, 0);
}

}  // namespace
}  // namespace qx415
