/*
 * Drives InputForm with scripted keys and checks the screen cells, the stored values, the field it
 * stops in and its exit code. The fixture prepares the console's global state, and Run loads a
 * script and calls InputForm on the fixture's own specs, values, exit_code and current. Because
 * the form writes its results back into those members, a second Run in the same test goes on from
 * where the first one stopped.
 */
#include <qx415/entry/form_input.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include <qx415/entry/field_editor.h>
#include <qx415/screen/console.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

constexpr uint8_t kEdit = 0x03;
constexpr uint8_t kNormal = 0x30;

// The text window is screen columns 11-50, rows 6-15: window row r,
// column c is screen row 5 + r, column 10 + c.
class FormTest : public ::testing::Test {
 protected:
  // The text window, ConsoleAttr and UpperCaseInput are global, so what one test leaves behind
  // would reach the next; a form with a capitals field, for one, leaves UpperCaseInput set. The
  // machine is a member, so it already exists here.
  void SetUp() override {
    ConsoleStartup();
    SetTextWindow(11, 6, 50, 15);
    ConsoleAttr = 0x07;
    UpperCaseInput = false;
  }
  void Run(const std::string& script, bool edit = true) {
    m.Script(script);
    InputForm(specs, values, 3, exit_code, current, edit, kEdit, kNormal);
  }

  testing::TestMachine m;
  // Numeric at row 2, column 21, 9 wide, 2 decimals; text at row 3,
  // column 5, 6 wide; numeric at row 4, column 26, 4 wide, no decimals.
  std::array<FieldSpec, 3> specs{"N0221092", "S0305060", "N0426040"};
  std::array<std::string, 3> values{};
  // None of the expected exits gives -1, so a test can tell a form that left the code alone from
  // one ended by Esc, which stores 0.
  int16_t exit_code = -1;
  int16_t current = 1;
};

TEST_F(FormTest, DrawingOnlyShowsEveryFieldAndTouchesNothingElse) {
  values = {"", "ab", "xyz"};
  current = 2;
  Run("", false);
  EXPECT_EQ(m.Text(7, 31, 9), "     0.00");
  EXPECT_EQ(m.Text(8, 15, 2), "ab");
  EXPECT_NE(m.Attr(8, 17), kNormal);    // a text value is drawn as stored, not widened
  EXPECT_EQ(m.Text(9, 36, 4), "   0");  // unreadable counts as zero
  EXPECT_EQ(m.Attr(7, 31), kNormal);
  EXPECT_EQ(exit_code, -1);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(ConsoleAttr, kNormal);
  EXPECT_EQ(values[2], "xyz");
}

TEST_F(FormTest, DrawingFormatsNumericValues) {
  values = {"12.5", "", "  7"};
  Run("", false);
  EXPECT_EQ(m.Text(7, 31, 9), "    12.50");
  EXPECT_EQ(m.Text(9, 36, 4), "   7");
}

struct MoveCase {
  const char* name;
  int16_t start;
  const char* keys;
  int16_t current;  // where the form was left
  int16_t exit_code;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class FormMoveTest : public FormTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FormMoveTest, MovesAsTheKeysSay) {
  current = GetParam().start;
  Run(GetParam().keys);
  EXPECT_EQ(current, GetParam().current);
  EXPECT_EQ(exit_code, GetParam().exit_code);
  EXPECT_TRUE(m.frontend().Empty());
}

// Esc ends the form with code 0, the other ending keys with their scan code: F1 is 0x3B, so 59,
// and PgUp is 0x49, so 73. In the first case three Enters go from 1 to 2, 3 and back to 1, where
// Esc stops.
INSTANTIATE_TEST_SUITE_P(Cases, FormMoveTest,
                         ::testing::Values(MoveCase{"EnterWrapsToTheFirst", 1, "Enter Enter Enter Esc", 1, 0},
                                           MoveCase{"EnterGoesOn", 1, "Enter Enter Esc", 3, 0},
                                           MoveCase{"DownWrapsToTheFirst", 3, "Down Esc", 1, 0},
                                           MoveCase{"UpGoesBack", 3, "Up Esc", 2, 0},
                                           MoveCase{"UpWrapsToTheLast", 1, "Up Esc", 3, 0},
                                           MoveCase{"HomeGoesToTheFirst", 3, "Home Esc", 1, 0},
                                           MoveCase{"EndGoesToTheLast", 1, "End F2", 3, 60},
                                           MoveCase{"F1InTheSecondField", 1, "Enter F1", 2, 59},
                                           MoveCase{"PgUpEndsTheForm", 2, "PgUp", 2, 73},
                                           MoveCase{"ShiftTabEndsTheForm", 3, "ShiftTab", 3, 15}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// F1 ends the first run in field 2, after its text is stored padded to 6 characters. The second
// run starts there, and typing "cd" replaces the old text instead of adding to it; Enter then
// leads to field 3, where "7" is stored right-aligned in 4.
TEST_F(FormTest, StoresEachFieldAndResumesWhereItWasLeft) {
  Run("\"12\" Enter \"ab\" F1");
  EXPECT_EQ(exit_code, 59);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(values[0], "    12.00");
  EXPECT_EQ(values[1], "ab    ");
  Run("\"cd\" Enter \"7\" Esc");
  EXPECT_EQ(values[1], "cd    ");
  EXPECT_EQ(values[2], "   7");
  EXPECT_EQ(current, 3);
  EXPECT_EQ(exit_code, 0);
}

TEST_F(FormTest, EscKeepsWhatWasTyped) {
  current = 3;
  Run("\"42\" Esc");
  EXPECT_EQ(values[2], "  42");
  EXPECT_EQ(exit_code, 0);
}

TEST_F(FormTest, EditsInTheEditAttributeAndDrawsTheOthersNormally) {
  current = 2;
  values = {"1", "", ""};
  bool first_normal = false, second_edit = false;
  // The flags are taken while the form still waits for a key, as the editing state is gone after
  // Esc. Columns 15 and 20 are the first and last cells of the 6-wide field, so the edit bar must
  // cover its full width although the value is empty.
  m.frontend().on_screen = [&](Machine&) {
    first_normal = m.Attr(7, 31) == kNormal && m.Text(7, 31, 9) == "     1.00";
    second_edit = m.Attr(8, 15) == kEdit && m.Attr(8, 20) == kEdit;
  };
  Run("screen Esc");
  EXPECT_TRUE(first_normal);
  EXPECT_TRUE(second_edit);
  EXPECT_EQ(ConsoleAttr, kNormal);
}

TEST_F(FormTest, EnteredNumericFieldStartsEmpty) {
  std::string cells;
  m.frontend().on_screen = [&](Machine&) {
    for (int c = 31; c < 40; ++c) cells += static_cast<char>(m.Char(7, c));
  };
  Run("screen Esc");
  EXPECT_EQ(cells, std::string(9, '\xFF'));  // empty cells: a bar in the edit attribute
  EXPECT_EQ(m.Text(7, 31, 9), "     0.00");
}

TEST_F(FormTest, SmallCInTheSpecificationAsksForCapitals) {
  specs[1] = "S030506c";
  current = 2;
  Run("\"ab\" Esc");
  EXPECT_EQ(values[1], "AB    ");
  specs[1] = "S030506x";
  Run("\"ab\" Esc");
  EXPECT_EQ(values[1], "ab    ");
}

TEST_F(FormTest, DrawingLeavesCapitalsAsTheLastTextFieldSays) {
  specs[1] = "S030506C";
  Run("", false);
  EXPECT_TRUE(UpperCaseInput);
}

TEST_F(FormTest, CurrentFieldAboveTheCountOnlyDraws) {
  current = 4;
  Run("", true);
  EXPECT_EQ(current, 4);
  EXPECT_EQ(exit_code, -1);
  EXPECT_EQ(m.Text(7, 31, 9), "     0.00");
}

TEST_F(FormTest, RefusedValueKeepsTheFormInItsField) {
  current = 3;
  // 1000 does not fit the 4-wide field: Down and Esc are refused until
  // the field is emptied by a new first character.
  Run("\"1000\" Down Esc \"9\" Down Esc");
  // The 9 starts the field afresh, Down stores it and wraps from field 3 to field 1, and the last
  // Esc ends the form there.
  EXPECT_EQ(values[2], "   9");
  EXPECT_EQ(current, 1);
  EXPECT_EQ(exit_code, 0);
}

TEST_F(FormTest, FormOutsideItsRangeIsLeftAlone) {
  // The first specification is valid, so unchanged cells show that the whole form is checked
  // before field 1 is drawn.
  const std::string before = m.Cells();
  specs[1] = "S0305";  // too short
  values = {"1", "two", "3"};
  Run("", true);
  EXPECT_EQ(m.Cells(), before);
  EXPECT_EQ(values[1], "two");
  EXPECT_EQ(current, 1);
  specs[1] = "S030581";  // 81 wide
  Run("", true);
  EXPECT_EQ(m.Cells(), before);
  std::array<std::string, 2> two{};
  InputForm(specs, two, 3, exit_code, current, true, kEdit, kNormal);  // fewer values than fields
  EXPECT_EQ(m.Cells(), before);
}

}  // namespace
}  // namespace qx415
