/*
 * Plays scripted keys into the one-line field editor on a simulated machine, then checks the text
 * handed back, the exit code, the cells and their attributes, the cursor and the beeps. Most tests
 * go through the fixture's Edit, which loads the script and runs a single edit at a fixed place in
 * a text window. Hooks on the machine note each beep and, where a test asks for it, the field's
 * cells at each "screen". The editor reads and resets global modes, so the fixture sets them
 * before each test; the mouse test builds its own machine and puts its globals back itself.
 */
#include <qx415/entry/field_editor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <qx415/input/mouse.h>
#include <qx415/screen/console.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

// The two attributes differ from each other and from the console's 07h, so a cell's colour tells
// whether it was drawn during the edit, on leaving it, or not at all.
constexpr uint8_t kEdit = 0x70;
constexpr uint8_t kNormal = 0x1F;
// The text window is screen columns 11-50, rows 6-15; the field's first
// cell is window row 3, column 5, which is screen row 8, column 15.
constexpr int kRow = 8, kCol = 15;

struct Beep {
  uint32_t hz;
  uint64_t ms;
};

class FieldEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The startup comes first, as the window and attribute set below are meant to replace its
    // defaults.
    ConsoleStartup();
    SetTextWindow(11, 6, 50, 15);
    ConsoleAttr = 0x07;
    // Both modes are globals that the tests switch on; a test that stopped halfway would otherwise
    // pass them on.
    InsertMode = false;
    UpperCaseInput = false;
    // A tone is on from one wait to the next: the pause it spans is its length.
    m.frontend().on_time = [this](Machine& mc, WaitKind kind) {
      // The clock counts microseconds, so dividing by 1000 gives milliseconds.
      if (kind == WaitKind::kPause && mc.SpeakerOn())
        beeps.push_back({mc.SpeakerHz(), (mc.Now() - last_time) / 1000});
      // Updated on every kind of wait, not just pauses; otherwise a beep's length would take in
      // the time spent waiting for keys before it.
      last_time = mc.Now();
    };
  }
  int16_t Edit(const std::string& script, std::string& value, char type, int16_t width,
               int16_t decimals = 0) {
    m.Script(script);
    // No exit code is negative, so -1 in a result means that the editor never set it.
    int16_t code = -1;
    EditField(3, 5, value, type, width, decimals, code, kEdit, kNormal);
    return code;
  }
  // The field's cells as stored bytes, and their attributes.
  std::string Cells(int len) const {
    // Raw bytes are needed here: cells of the field that hold nothing yet contain FFh, which a
    // test has to tell from a blank.
    std::string s;
    for (int c = kCol; c < kCol + len; ++c) s += static_cast<char>(m.Char(kRow, c));
    return s;
  }
  bool AllAttr(int len, uint8_t attr) const {
    for (int c = kCol; c < kCol + len; ++c)
      if (m.Attr(kRow, c) != attr) return false;
    return true;
  }
  // Records the field's cells each time the script says "screen".
  void RecordScreens(int len) {
    m.frontend().on_screen = [this, len](Machine&) {
      shots.push_back(Cells(len));
      // Both lists grow together, so one index gives the cells and the cursor of the same moment.
      block_cursor.push_back(m.machine().Screen().IsCursorBlock());
    };
  }

  testing::TestMachine m;
  std::vector<Beep> beeps;
  uint64_t last_time = 0;
  std::vector<std::string> shots;
  std::vector<bool> block_cursor;
};

// Numeric limits: typed text, Enter, then (only reached when refused) "5"
// at the first position, which replaces the field, and Enter.
struct LimitCase {
  int16_t width, decimals;
  const char* typed;
  const char* value;  // handed back
  int beeps;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.width << "/" << c.decimals << " \"" << c.typed << '"';
}

class NumericLimitTest : public FieldEditorTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(NumericLimitTest, AcceptsInsideTheLimitsOnly) {
  const LimitCase& c = GetParam();
  std::string value;
  // If the first Enter is accepted, the edit returns and the rest of the script is never read. If
  // it is refused, there is a beep, "5" replaces the text and the second Enter leaves, so a
  // refused value shows up as 5.
  const int16_t code =
      Edit(std::string("\"") + c.typed + "\" Enter \"5\" Enter", value, 'N', c.width, c.decimals);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(value, c.value) << c.typed;
  EXPECT_EQ(static_cast<int>(beeps.size()), c.beeps) << c.typed;
}

// For width w and d decimals the value has to be below 10^(w-d-1) and above -10^(w-d-2), which
// leaves a column for the minus: 6 and 2 give 1000 and -100. Inside these limits values are
// rounded, 2.5 to 3 and 12.346 to 12.35, and zero is handed back as an empty text. "-.9" is within
// the range for width 4, but as "-0.90" it needs five columns.
INSTANTIATE_TEST_SUITE_P(Cases, NumericLimitTest,
                         ::testing::Values(
                             // Width 4, no decimals: above -100 and below 1000.
                             LimitCase{4, 0, "999", " 999", 0}, LimitCase{4, 0, "-99", " -99", 0},
                             LimitCase{4, 0, "1000", "   5", 1}, LimitCase{4, 0, "-100", "   5", 1},
                             LimitCase{4, 0, "2.5", "   3", 0},
                             // Width 9, 2 decimals: above -10^5 and below 10^6.
                             LimitCase{9, 2, "999999.9", "999999.90", 0},
                             LimitCase{9, 2, "1000000", "     5.00", 1},
                             LimitCase{9, 2, "-99999.99", "-99999.99", 0},
                             LimitCase{9, 2, "-100000", "     5.00", 1},
                             // Width 6, 2 decimals: above -100 and below 1000.
                             LimitCase{6, 2, "999.99", "999.99", 0}, LimitCase{6, 2, "1000", "  5.00", 1},
                             LimitCase{6, 2, "-99.99", "-99.99", 0}, LimitCase{6, 2, "-100", "  5.00", 1},
                             LimitCase{6, 2, "12.346", " 12.35", 0}, LimitCase{6, 2, "-0", "", 0},
                             LimitCase{6, 2, "1e2", " 12.00", 1},  // "e" is refused as it is typed
                             // Texts that do not read; a lone point reads as zero.
                             LimitCase{6, 2, "/", "  5.00", 1}, LimitCase{6, 2, "1/2", "  5.00", 1},
                             LimitCase{6, 2, "-", "  5.00", 1}, LimitCase{6, 2, ".", "", 0},
                             // Found by fuzzing: a value whose formatted text is wider than the
                             // field is refused (-0.90 in four columns).
                             LimitCase{4, 2, ".9", "0.90", 0}, LimitCase{4, 2, "-.9", "5.00", 1},
                             LimitCase{5, 2, "-.9", "-0.90", 0}));

// Found by fuzzing: with fewer columns than its decimals need, a numeric
// field took a value wider than itself and wrote past its last cell.
TEST_F(FieldEditorTest, NarrowNumericFieldNeverWritesPastItsWidth) {
  std::string value;
  // 0.9 is below 10^(3 - 2 - 1) but needs four columns.
  const int16_t code = Edit("\"0.9\" Enter Del Del Del Enter", value, 'N', 3, 2);
  EXPECT_EQ(code, 1);
  // The one beep is for the first Enter. The three Dels then empty the field, and an empty field
  // may be left.
  EXPECT_EQ(beeps.size(), 1u);
  EXPECT_EQ(value, "");
  EXPECT_EQ(Cells(3), "0.0");  // the zero, as far as it fits
  // The cell after the field must still be the window's blank in the console's attribute.
  EXPECT_EQ(m.Char(kRow, kCol + 3), ' ');
  EXPECT_EQ(m.Attr(kRow, kCol + 3), 0x07);
}

TEST_F(FieldEditorTest, NumericFieldOfNoWidthWritesNothing) {
  std::string value = "12";
  const int16_t code = Edit("\"7\" Enter", value, 'N', 0, 2);
  EXPECT_EQ(code, 1);
  // With no column to show a value in, neither the old 12 nor the typed 7 comes back.
  EXPECT_EQ(value, "");
  EXPECT_EQ(m.Char(kRow, kCol), ' ');
  EXPECT_EQ(m.Attr(kRow, kCol), 0x07);
}

TEST_F(FieldEditorTest, BeepsAt880HzFor150Ms) {
  std::string value;
  // Backspace in the first position has nothing to delete, which is the simplest way to get a
  // beep.
  Edit("Backspace Enter", value, 'S', 4);
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_NEAR(beeps[0].hz, 880, 1);
  EXPECT_EQ(beeps[0].ms, 150u);
  EXPECT_FALSE(m.machine().SpeakerOn());
}

TEST_F(FieldEditorTest, EscapeDoesNotSkipTheRangeCheck) {
  std::string value;
  // Refused on Esc and on F1; emptied with Del, the field may be left.
  const int16_t code = Edit("\"1000\" Esc F1 Del Del Del Del Esc", value, 'N', 4);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(value, "");
  // One beep for the refused Esc and one for the refused F1; the last Esc finds an empty field and
  // gives code 0.
  EXPECT_EQ(beeps.size(), 2u);
  EXPECT_EQ(Cells(4), "   0");
  EXPECT_TRUE(AllAttr(4, kNormal));
}

TEST_F(FieldEditorTest, RefusedValueWaitsForMoreKeys) {
  std::string value;
  // The edit does not return after the refusal but asks for another key. The script has none left,
  // so the exception is the proof that the editor is still waiting.
  EXPECT_THROW(Edit("\"1000\" Enter", value, 'N', 4), ScriptEnded);
  EXPECT_EQ(beeps.size(), 1u);
  EXPECT_TRUE(AllAttr(4, kEdit));  // still being edited
}

TEST_F(FieldEditorTest, RefusedValueIsRedrawnForEditingAsTyped) {
  std::string value;
  RecordScreens(6);
  Edit("\"1/2\" Enter screen \"7\" Enter", value, 'N', 6, 2);
  ASSERT_EQ(shots.size(), 1u);
  // The text stands on the left as it was typed, neither formatted nor cut, and the unused cells
  // are filled with FFh again. The cursor is back in the first position, so the "7" below replaces
  // all of it.
  EXPECT_EQ(shots[0], "1/2\xFF\xFF\xFF");
  EXPECT_EQ(value, "  7.00");
}

TEST_F(FieldEditorTest, EmptyNumericFieldShowsZeroAndHandsBackEmpty) {
  std::string value = "0.00";
  RecordScreens(6);
  const int16_t code = Edit("screen Enter", value, 'N', 6, 2);
  EXPECT_EQ(code, 1);
  // A start value of zero is treated as no value, so the user does not have to delete it before
  // typing.
  EXPECT_EQ(shots[0], std::string(6, '\xFF'));  // started empty
  EXPECT_EQ(value, "");
  // The screen and the result differ on purpose here: the field shows a formatted zero while the
  // caller gets an empty text.
  EXPECT_EQ(Cells(6), "  0.00");
  EXPECT_TRUE(AllAttr(6, kNormal));
}

TEST_F(FieldEditorTest, UnreadableStartValueStartsEmpty) {
  std::string value = "abc";
  RecordScreens(6);
  Edit("screen Enter", value, 'N', 6, 2);
  // "abc" is not a number, so the field opens as if it had been given nothing.
  EXPECT_EQ(shots[0], std::string(6, '\xFF'));
  EXPECT_EQ(value, "");
}

TEST_F(FieldEditorTest, NumberIsEditedLeftAlignedInTheEditAttribute) {
  std::string value = "   12.5";
  RecordScreens(9);
  // Ctrl+Right goes after "12.50"; Backspace twice leaves "12.".
  Edit("screen CtrlRight Backspace Backspace \"75\" screen Enter", value, 'N', 9, 2);
  // The start value is read and formatted anew, so 12.5 appears as 12.50 without its leading
  // blanks; four empty cells fill up the nine columns.
  EXPECT_EQ(shots[0], "12.50\xFF\xFF\xFF\xFF");
  EXPECT_EQ(shots[1], "12.75\xFF\xFF\xFF\xFF");
  // On leaving, the number is formatted again and moved to the right edge, in the result as well
  // as on the screen.
  EXPECT_EQ(value, "    12.75");
  EXPECT_EQ(Cells(9), "    12.75");
  EXPECT_TRUE(AllAttr(9, kNormal));
  EXPECT_EQ(ConsoleAttr, 0x07);  // the caller's attribute is back
}

TEST_F(FieldEditorTest, DrawsInTheEditAttributeWhileEditing) {
  std::string value = "ab";
  bool edit_attr = false;
  // The colour has to be read during the edit, as the field is redrawn in the normal attribute on
  // leaving.
  m.frontend().on_screen = [&](Machine&) { edit_attr = AllAttr(6, kEdit); };
  Edit("screen Enter", value, 'S', 6);
  EXPECT_TRUE(edit_attr);
  EXPECT_TRUE(AllAttr(6, kNormal));
}

struct TextCase {
  const char* name;
  const char* start;
  const char* keys;
  std::string value;  // handed back
  int beeps;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextEditTest : public FieldEditorTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextEditTest, GivesTheEditedText) {
  const TextCase& c = GetParam();
  std::string value = c.start;
  const int16_t code = Edit(c.keys, value, 'S', 5);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(static_cast<int>(beeps.size()), c.beeps);
  // A text field shows just what it hands back: both are filled with blanks to the full width of
  // 5.
  EXPECT_EQ(Cells(5), c.value);
}

// What counts is the position, not which key came first: a character typed in the first cell in
// overwrite mode replaces everything, even after Right Right CtrlLeft. With Ins on, the text is
// pushed right instead, and what passes the last cell is lost. The cursor may stand one place
// after the last cell, so five Rights are accepted in a field of 5, the sixth beeps, and Backspace
// then deletes the "e". Cells skipped before typed text come back as FFh, those after it as
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEditTest,
    ::testing::Values(
        TextCase{"FirstCharacterReplacesAll", "abcde", "\"x\" Enter", "x    ", 0},
        TextCase{"OverwritesInPlaceAfterRight", "abcde", "Right \"x\" Enter", "axcde", 0},
        TextCase{"InsertPushesTheRestRight", "abcde", "Right Ins \"x\" Enter", "axbcd", 0},
        TextCase{"InsertAtTheFirstPositionKeepsTheText", "abc", "Ins \"x\" Enter", "xabc ", 0},
        TextCase{"BackspaceShiftsLeft", "abcde", "Right Right Backspace Enter", "acde ", 0},
        TextCase{"BackspaceAtTheStartBeeps", "abc", "Backspace Enter", "abc  ", 1},
        TextCase{"DelShiftsLeft", "abcde", "Right Del Enter", "acde ", 0},
        TextCase{"DelAfterTheLastCellDoesNothing", "abcde", "CtrlRight Del Enter", "abcde", 0},
        TextCase{"LeftAtTheStartBeeps", "abc", "Left \"x\" Enter", "x    ", 1},
        TextCase{"RightPastTheEndBeeps", "abcde", "Right Right Right Right Right Right Backspace Enter",
                 "abcd ", 1},
        TextCase{"TypingAfterTheLastCellBeeps", "abcde", "CtrlRight \"x\" Enter", "abcde", 1},
        TextCase{"CtrlLeftGoesToTheStart", "abc", "Right Right CtrlLeft \"y\" Enter", "y    ", 0},
        TextCase{"CtrlLeftAtTheStartBeeps", "abc", "CtrlLeft Right \"y\" Enter", "ayc  ", 1},
        TextCase{"CtrlRightGoesAfterTheText", "ab", "CtrlRight \"c\" Enter", "abc  ", 0},
        TextCase{"LeadingBlanksAreDroppedAtTheStart", "  ab", "CtrlRight \"c\" Enter", "abc  ", 0},
        TextCase{"AllBlankStartsEmpty", "     ", "CtrlRight \"c\" Enter", "c    ", 0},
        TextCase{"EmptyCellsBeforeTypedTextStay", "", "Right Right \"x\" Enter", "\xFF\xFFx  ", 0},
        TextCase{"LeadingBlanksTypedAreDroppedOnLeaving", "", "\"  ab\" Enter", "ab   ", 0},
        TextCase{"LongValueIsCut", "abcdefgh", "Enter", "abcde", 0},
        TextCase{"ControlCharactersStayInTheirCells", "", "0x07 0x0A \"x\" Enter", "\x07\x0Ax  ", 0}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(FieldEditorTest, RefusedCharacterAtTheFirstPositionStillEmptiesTheField) {
  std::string value = "12";
  // The field is emptied before the character is checked, so the 12 is gone although the "a" was
  // refused.
  Edit("\"a\" Enter", value, 'N', 6);
  EXPECT_EQ(beeps.size(), 1u);
  EXPECT_EQ(value, "");
  EXPECT_EQ(Cells(6), "     0");
}

TEST_F(FieldEditorTest, RefusedCharacterLaterLeavesTheFieldAlone) {
  std::string value = "12";
  // After Right the cursor has left the first position, so the refused "a" costs nothing but a
  // beep.
  Edit("Right \"a\" Enter", value, 'N', 6);
  EXPECT_EQ(beeps.size(), 1u);
  EXPECT_EQ(value, "    12");
}

TEST_F(FieldEditorTest, InsertModeShowsTheBlockCursorAndEndsWithTheEdit) {
  std::string value = "ab";
  RecordScreens(5);
  Edit("Ins screen \"x\" Enter", value, 'S', 5);
  // While inserting, the cursor is a block; the checks below want it back in its normal shape and
  // visible, and the global mode off.
  EXPECT_TRUE(block_cursor.at(0));
  EXPECT_FALSE(InsertMode);
  EXPECT_FALSE(m.machine().Screen().IsCursorBlock());
  EXPECT_FALSE(m.machine().Screen().IsCursorHidden());
  // The next edit starts in overwrite mode.
  std::string next = "ab";
  // Overwriting gives "ax"; if insert mode had lasted, the result would be "axb".
  Edit("Right \"x\" Enter", next, 'S', 5);
  EXPECT_EQ(next, "ax   ");
}

TEST_F(FieldEditorTest, InsTwiceIsOverwriteAgain) {
  std::string value = "abc";
  RecordScreens(5);
  Edit("Ins Ins screen Right \"x\" Enter", value, 'S', 5);
  EXPECT_FALSE(block_cursor.at(0));
  // The "x" took the place of the "b", so the second Ins changed the mode as well as the cursor.
  EXPECT_EQ(value, "axc  ");
}

TEST_F(FieldEditorTest, UpperCaseInputLastsOneEdit) {
  // The caller has to switch this on again before each edit that wants capitals, because the
  // editor clears it on leaving. Digits and signs pass unchanged.
  UpperCaseInput = true;
  std::string value;
  Edit("\"ab1;z\" Enter", value, 'S', 6);
  EXPECT_EQ(value, "AB1;Z ");
  EXPECT_FALSE(UpperCaseInput);
  std::string next;
  Edit("\"ab\" Enter", next, 'S', 6);
  EXPECT_EQ(next, "ab    ");
}

TEST_F(FieldEditorTest, UnknownTypeLetterIgnoresTypingWithoutABeep) {
  std::string value;
  const int16_t code = Edit("\"abc\" Enter", value, 'X', 6);
  EXPECT_EQ(code, 1);
  // Enter still works, and the result is filled with blanks as for a text field, not handed back
  // empty as for a number.
  EXPECT_EQ(value, "      ");
  EXPECT_TRUE(beeps.empty());
}

TEST_F(FieldEditorTest, TypeLetterMayBeSmall) {
  std::string value;
  // The small letter brings the full numeric treatment: the "x" is refused, and 12 gets its one
  // decimal and is moved to the right.
  Edit("\"12x\" Enter", value, 'n', 6, 1);
  EXPECT_EQ(beeps.size(), 1u);  // the "x"
  EXPECT_EQ(value, "  12.0");
}

TEST_F(FieldEditorTest, EscKeepsWhatWasTyped) {
  std::string value;
  // Esc does not bring the old value back. The text is handed over as with Enter, so a caller that
  // wants to cancel has to look at the code 0 and keep its own copy.
  EXPECT_EQ(Edit("\"ab\" Esc", value, 'S', 4), 0);
  EXPECT_EQ(value, "ab  ");
}

// For the extended keys the code is the key's scan code, such as 72 for Up; Enter and Esc have the
// codes 1 and 0.
struct ExitCase {
  const char* key;
  int16_t code;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.key; }

class ExitCodeTest : public FieldEditorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodeTest, ExtendedKeysThatDoNotEditLeaveTheField) {
  std::string value;
  // The numeric type shows that each of these keys also finishes the value: the 7 is moved to the
  // right whichever key ends the edit.
  EXPECT_EQ(Edit(std::string("\"7\" ") + GetParam().key, value, 'N', 4), GetParam().code);
  EXPECT_EQ(value, "   7");
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitCodeTest,
                         ::testing::Values(ExitCase{"Enter", 1}, ExitCase{"Esc", 0}, ExitCase{"Up", 72},
                                           ExitCase{"Down", 80}, ExitCase{"Home", 71}, ExitCase{"End", 79},
                                           ExitCase{"PgUp", 73}, ExitCase{"PgDn", 81},
                                           ExitCase{"ShiftTab", 15}, ExitCase{"F1", 59},
                                           ExitCase{"F10", 68}));

TEST(FieldEditorMouse, MouseStandsInForKeys) {
  // The fixture's machine is not used, as this test needs a profile with a mouse. The machine has
  // to exist before the mouse is reset.
  testing::TestMachine m(Profile::Vga().WithMouse());
  ConsoleStartup();
  MousePresent = MouseReset();
  MouseDeadZoneX = 1;
  ASSERT_TRUE(MousePresent);
  std::string value;
  int16_t code[3];
  // One script serves all three edits: each takes the events up to the one that ends it and leaves
  // the rest. The left button ends the first like Enter, the right button the second like Esc, and
  // the upward move the third like Up.
  m.Script("\"ab\" click:left click:right move:up:2");
  EditField(1, 1, value, 'S', 4, 0, code[0], kEdit, kNormal);
  EditField(1, 1, value, 'S', 4, 0, code[1], kEdit, kNormal);
  EditField(1, 1, value, 'S', 4, 0, code[2], kEdit, kNormal);
  // No fixture cleans up here, so the globals are put back by hand, and before the checks.
  MousePresent = false;
  MouseDeadZoneX = 0;
  EXPECT_EQ(code[0], 1);
  EXPECT_EQ(code[1], 0);
  EXPECT_EQ(code[2], 72);
  EXPECT_EQ(value, "ab  ");
}

TEST_F(FieldEditorTest, FieldInTheWindowsLastCellDoesNotScrollIt) {
  // A marker in the window's top row: if the window scrolled by one line, it would be gone.
  ConsoleWrite(std::string("TOP"));
  std::string value;
  m.Script("\"abcd\" Enter");
  int16_t code;
  // Window row 10 is its last; columns 37-40 end at its right edge.
  EditField(10, 37, value, 'S', 4, 0, code, kEdit, kNormal);
  EXPECT_EQ(m.Text(6, 11, 3), "TOP");
  // Window column 37 is screen column 11 + 37 - 1 = 47, so the "d" lies in column 50, the window's
  // last cell.
  EXPECT_EQ(m.Text(15, 47, 4), "abcd");
}

TEST_F(FieldEditorTest, ControlCharactersDoNotMoveOrSound) {
  std::string value;
  // On a console these bytes would ring the bell and move down a line; in the field they have to
  // be stored and drawn as plain characters.
  Edit("0x07 0x0A Enter", value, 'S', 4);
  EXPECT_EQ(m.Char(kRow, kCol), 0x07);
  EXPECT_EQ(m.Char(kRow, kCol + 1), 0x0A);
  EXPECT_EQ(m.frontend().tones(), 0);
}

TEST(Power, RaisesThroughTheLogarithm) {
  // The tolerances shrink with the size of the result and leave room for rounding; an exponent of
  // 0 has to give 1.
  EXPECT_NEAR(Power(10, 3), 1000, 1e-9);
  EXPECT_NEAR(Power(10, -2), 0.01, 1e-15);
  EXPECT_DOUBLE_EQ(Power(2, 0), 1);
  EXPECT_NEAR(Power(1.01, 12), 1.1268250301319698, 1e-12);
}

TEST(RepeatChar, RepeatsCountTimes) {
  EXPECT_EQ(RepeatChar(3, '*'), "***");
  EXPECT_EQ(RepeatChar(0, '*'), "");
  EXPECT_EQ(RepeatChar(255, '-').size(), 255u);
}

}  // namespace
}  // namespace qx415
