// A click of each kind of element, with the mouse pointing: each must do
// exactly what a key does (the same result, screen and cursor), and with
// pointing off the same clicks must give the keys the mouse stands in for.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <qx415/entry/calculator.h>
#include <qx415/entry/field_editor.h>
#include <qx415/entry/form_input.h>
#include <qx415/input/mouse.h>
#include <qx415/lists/line_table.h>
#include <qx415/lists/list_window.h>
#include <qx415/lists/pick_file.h>
#include <qx415/menus/bar_menu.h>
#include <qx415/menus/linking.h>
#include <qx415/menus/pop_menu.h>
#include <qx415/program/program_run.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "input/pointer_steps.h"
#include "menus/menu_fixture.h"
#include "support/temp_tree.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

using testing::TestMachine;

// What a scene's toolkit function gave.
using Scene = std::string (*)();

void FullScreenWindow() { OpenWindow(1, 1, 25, 80, 0x70, 0x70, 0, 0, 0, 0); }

std::string BarScene() {
  FullScreenWindow();
  BarMenuRec bar = testing::MainBar();
  BarMenu(bar);
  return "bar " + std::to_string(bar.Current);
}

std::string Pop(PopMenuRec pop) {
  PopMenu(pop);
  return "pop " + std::to_string(pop.Current) + " last " + std::to_string(pop.Last);
}

// A pull-down under the bar: rows 4 to 11, interior columns 31 to 58.
std::string PullDownScene() {
  FullScreenWindow();
  testing::OpenPullDown();
  BarActive = true;
  return Pop(testing::DemosPop());
}

std::string ShadowsScene() {
  FullScreenWindow();
  testing::OpenPullDown();
  BarActive = true;
  return Pop(testing::ShadowsPop());
}

// A pop-up menu of its own over nothing but window 0: items on rows 15 to
// 19, the highlight over the text and a cell each side.
std::string PopUpScene() {
  OpenWindow(14, 45, 7, 22, 0x70, 0x71, 1, 0x08, 1, 0);
  PopMenuRec pop = testing::DemosPop();
  pop.HiStyle = 2;
  return Pop(pop);
}

// `count` lines in a window with 10 interior rows, 6 to 15, and columns
// 11 to 48.
std::string Browse(uint16_t count) {
  LineTable lines{};
  uint16_t added = 0;
  while (added < count) AddLine(lines, added, "Line " + std::to_string(added + 1));
  OpenWindow(5, 10, 12, 40, 0x70, 0x71, 1, 0, 0, 0);
  return "list " + std::to_string(ListWindow(lines, count, 1, 0x07));
}

std::string ListScene() { return Browse(25); }
std::string ShortListScene() { return Browse(5); }

// Entries from row 6 of a window at row 5, column 10.
std::string PickerScene() { return "picked " + PickFile("*.*", 5, 10, 17, 0x71, 0x71, 2, 0x07, 1, 0, 0x17); }

// The payment calculator's three fields: rows 2 to 4 of the window's
// interior (screen rows 7 to 9), from column 21 (screen column 28).
std::string FormScene() {
  static const std::array<FieldSpec, 3> specs = {"N0221092", "N0324062", "N0426040"};
  std::array<std::string, 3> values = {"15000", "7.5", "36"};
  OpenWindow(5, 7, 14, 32, 0x30, 0x30, 2, 0x08, 1, 0);
  int16_t exit_code = -1, current = 1;
  InputForm(specs, values, 3, exit_code, current, true, 0x03, 0x30);
  return "form " + values[0] + "|" + values[1] + "|" + values[2] + " exit " + std::to_string(exit_code) +
         " field " + std::to_string(current);
}

// A text field of its own, as the file viewer asks for a name: 20 cells
// from screen column 30 on screen row 14.
std::string FieldScene() {
  OpenWindow(10, 20, 7, 41, 0x70, 0x71, 2, 0x07, 1, 0);
  std::string name = "HELLO";
  int16_t exit_code = -1;
  EditField(4, 10, name, 'S', 20, 0, exit_code, 0x1F, 0x70);
  return "field '" + name + "' exit " + std::to_string(exit_code);
}

// The calculator at row 5, column 49: its legend on rows 10 to 16 from
// column 53, "[ Esc - Exit ]" on row 18 from column 55.
std::string CalculatorScene() {
  PopCalc(5, 49, 0x5F, 1);
  char entry[32];
  std::snprintf(entry, sizeof entry, "%g", CalcEntry);
  return std::string("calc ") + entry + " op " + (CalcOp ? std::string(1, CalcOp) : "none");
}

struct ClickCase {
  const char* name;
  Scene scene;
  int row, col;          // the cell clicked
  const char* keys;      // what the click must do, as keys
  const char* off_keys;  // the keys the same point and click give with pointing off
  const char* after;     // keys both runs end with
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

// With pointing off, the mouse is put home (cell row 13, column 40 from
// 0) before each key: a point two or more rows away is Up or Down, else
// two or more columns away Left or Right, and the button then Enter.
const ClickCase kClickCases[] = {
    {"BarItem", BarScene, 1, 53, "\"d\"", "Up Enter", ""},
    {"PullDownItem", PullDownScene, 6, 40, "\"l\"", "Up Enter", ""},
    {"PopUpItem", PopUpScene, 18, 56, "\"d\"", "Down Enter", ""},
    {"PopUpItemBesideItsText", PopUpScene, 17, 47, "\"l\"", "Down Enter", ""},
    {"ListLine", ListScene, 9, 20, "Down Down Down Enter", "Up Enter", ""},
    {"ListLineEnd", ListScene, 15, 48, "PgDn Enter", "Right Enter", ""},
    {"PickerEntry", PickerScene, 7, 14, "Down Enter", "Up Enter", ""},
    {"FormField", FormScene, 8, 33, "Down Right Right", "Up Enter", "\"9\" Esc"},
    {"FormFieldPastItsText", FormScene, 9, 36, "End Right Right", "Up Enter", "\"4\" Esc"},
    {"FieldBeingEdited", FormScene, 7, 31, "Right Right Right", "Up Enter", "\"9\" Esc"},
    {"FieldOfItsOwn", FieldScene, 14, 32, "Right Right", "Left Enter", "\"x\" Enter"},
    {"BesideAFieldOfItsOwn", FieldScene, 14, 27, "", "Left Enter", "\"x\" Enter"},
    {"CalculatorDigit", CalculatorScene, 10, 53, "\"7\"", "Up Enter", "\"2\" Esc"},
    {"CalculatorOperatorWord", CalculatorScene, 10, 64, "\"+\"", "Up Enter", "\"2\" Esc"},
    {"CalculatorFunctionKey", CalculatorScene, 14, 65, "F1", "Right Enter", "Esc"},
    {"CalculatorExit", CalculatorScene, 18, 60, "Esc", "Down Enter", "Esc"},
    {"DisabledItem", ShadowsScene, 6, 40, "", "Up Enter", "Esc"},
    {"Frame", PullDownScene, 5, 30, "", "Up Enter", "Esc"},
    {"ListFrame", ListScene, 16, 20, "", "Down Enter", "Esc"},
    {"ListBlankRow", ShortListScene, 13, 20, "", "Left Enter", "Esc"},
    {"CalculatorBlank", CalculatorScene, 9, 60, "", "Up Enter", "\"2\" Esc"},
    {"OutsideEveryWindow", PopUpScene, 24, 3, "", "Down Enter", "Esc"},
};

// The scene's result, the screen and the cursor after `steps` of the
// mouse and then `script`.
std::string Outcome(Scene scene, bool mouse, bool pointing, const std::string& script,
                    const std::vector<testing::PointerStep>& steps = {}) {
  testing::TempTree tree;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) tree.File(name, "text\r\n");
  Profile profile = Profile::Vga().WithDrive(tree.root());
  if (mouse) profile.WithMouse();
  TestMachine m(profile);
  ResetProgramState();
  testing::StartToolkit();
  MousePointing = pointing;
  m.Script(script);
  testing::PointerSteps stepper(m.machine(), steps);
  std::string result;
  try {
    result = scene();
  } catch (const ScriptEnded&) {
    result = "still waiting";
  }
  const testing::ScreenView v = m.View();
  std::string out =
      result + " cursor " + std::to_string(v.cursor_row()) + "," + std::to_string(v.cursor_col());
  for (int r = 1; r <= v.Height(); ++r) out += "\n" + v.Row(r) + "\n" + v.Attrs(r);
  return out;
}

std::string Click(const ClickCase& c) {
  return "point:" + std::to_string(c.row) + "," + std::to_string(c.col) + " click:left " + c.after;
}

class Clicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(Clicks, DoWhatTheirKeysDoWhenTheMousePoints) {
  const ClickCase& c = GetParam();
  EXPECT_EQ(Outcome(c.scene, true, true, Click(c)),
            Outcome(c.scene, false, false, std::string(c.keys) + " " + c.after));
}

TEST_P(Clicks, GiveTheKeysTheMouseStandsInForWhenItDoesNotPoint) {
  const ClickCase& c = GetParam();
  EXPECT_EQ(Outcome(c.scene, true, false, Click(c)),
            Outcome(c.scene, false, false, std::string(c.off_keys) + " " + c.after));
}

INSTANTIATE_TEST_SUITE_P(Table, Clicks, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

// A button pressed on one element and released on another, or held and
// never released: no choice. Moves on the way do what they do (in a menu
// they take the highlight along, as `keys` does).
struct DragCase {
  const char* name;
  Scene scene;
  int press_row, press_col, row, col;  // release at row, col; 0 for never
  const char* keys;                    // what the drag and `after` must do
  const char* after;
  friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

const DragCase kDragCases[] = {
    {"BarItemToAnother", BarScene, 1, 10, 1, 53, "Esc", "Esc"},
    {"PullDownItemToAnother", PullDownScene, 4, 40, 5, 40, "Down Esc", "Esc"},
    {"PullDownItemToItsFrame", PullDownScene, 5, 40, 5, 59, "Esc", "Esc"},
    {"ListLineToAnother", ListScene, 7, 20, 9, 20, "Esc", "Esc"},
    {"PickerEntryToAnother", PickerScene, 6, 14, 7, 14, "Esc", "Esc"},
    {"FormFieldToAnother", FormScene, 8, 33, 9, 34, "Esc", "Esc"},
    {"CalculatorKeyToAnother", CalculatorScene, 10, 53, 10, 55, "Esc", "Esc"},
    {"HeldOnABarItem", BarScene, 1, 53, 0, 0, "wait:2000 Esc", "wait:2000 Esc"},
    {"HeldOnACalculatorKey", CalculatorScene, 10, 53, 0, 0, "wait:2000 Esc", "wait:2000 Esc"},
};

class Drags : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drags, ChooseNothing) {
  const DragCase& c = GetParam();
  std::vector<testing::PointerStep> steps = {{c.press_row, c.press_col, 0}, {c.press_row, c.press_col, 1}};
  if (c.row != 0) steps.push_back({c.row, c.col, 0});
  EXPECT_EQ(Outcome(c.scene, true, true, c.after, steps), Outcome(c.scene, false, false, c.keys));
}

INSTANTIATE_TEST_SUITE_P(Table, Drags, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qx415
