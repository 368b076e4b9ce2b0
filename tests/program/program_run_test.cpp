// Each run of a program starts as a freshly loaded program would, whatever
// an earlier run in the same process left behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/dosinfo/heap_mark.h>
#include <qx415/entry/calculator.h>
#include <qx415/entry/field_editor.h>
#include <qx415/entry/upper_case_input.h>
#include <qx415/frontends/headless/headless_run.h>
#include <qx415/input/getkey.h>
#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/menus/linking.h>
#include <qx415/program/program_run.h>
#include <qx415/screen/console.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>

#include "demo/demo.h"

namespace qx415 {
namespace {

// One piece of run state: how a run spoils it and whether the next run
// finds it at its start value.
struct StateCase {
  const char* name;
  std::function<void()> spoil;
  std::function<bool()> at_start;
};

const std::vector<StateCase>& StateCases() {
  static const std::vector<StateCase> cases = {
      {"WinCount", [] { WinCount = 5; }, [] { return WinCount == 0; }},
      {"WinRecs", [] { WinRecs[3] = reinterpret_cast<WindowRec*>(&WinCount); },
       [] { return WinRecs[3] == nullptr; }},
      {"ZoomDelay", [] { ZoomDelay = 1; }, [] { return ZoomDelay == 500; }},
      {"MousePresent", [] { MousePresent = true; }, [] { return !MousePresent; }},
      {"MouseDeadZoneX", [] { MouseDeadZoneX = 1; }, [] { return MouseDeadZoneX == 0; }},
      {"MousePointing", [] { MousePointing = true; }, [] { return !MousePointing; }},
      {"PopJump", [] { PopJump = 4; }, [] { return PopJump == 0; }},
      {"BarActive", [] { BarActive = true; }, [] { return !BarActive; }},
      {"PopOpen", [] { PopOpen = true; }, [] { return !PopOpen; }},
      {"PopStep", [] { PopStep = -1; }, [] { return PopStep == 0; }},
      {"UpperCaseInput", [] { UpperCaseInput = true; }, [] { return !UpperCaseInput; }},
      {"InsertMode", [] { InsertMode = true; }, [] { return !InsertMode; }},
      {"DosError", [] { DosError = 18; }, [] { return DosError == 0; }},
      {"HeapMark",
       [] {
         HeapMark = FarPtr{0x2000, 0x10};
       },
       [] { return HeapMark == FarPtr{}; }},
      {"CalcEntry", [] { CalcEntry = 123; }, [] { return CalcEntry == 0; }},
      {"CalcAccum", [] { CalcAccum = 4; }, [] { return CalcAccum == 0; }},
      {"CalcMemory", [] { CalcMemory = 9; }, [] { return CalcMemory == 0; }},
      {"CalcFactor", [] { CalcFactor = 0.01; }, [] { return CalcFactor == 1; }},
      {"CalcOp", [] { CalcOp = '+'; }, [] { return CalcOp == 0; }},
      {"CalcPoint", [] { CalcPoint = true; }, [] { return !CalcPoint; }},
      {"CalcDivZero", [] { CalcDivZero = true; }, [] { return !CalcDivZero; }},
      {"CalcNewNumber", [] { CalcNewNumber = true; }, [] { return !CalcNewNumber; }},
      {"ConsoleAttr", [] { ConsoleAttr = 0x4E; }, [] { return ConsoleAttr == 0x07; }},
      {"StartupMode", [] { StartupMode = 7; }, [] { return StartupMode == 3; }},
      {"DirectOutput", [] { DirectOutput = false; }, [] { return DirectOutput; }},
      {"SnowWait", [] { SnowWait = true; }, [] { return !SnowWait; }},
  };
  return cases;
}

std::vector<std::string> g_not_at_start;

void SpoilsEverythingAndHalts() {
  for (const StateCase& c : StateCases()) c.spoil();
  Machine::Current().Halt(3);
}

void RecordsWhatItFinds() {
  g_not_at_start.clear();
  for (const StateCase& c : StateCases())
    if (!c.at_start()) g_not_at_start.push_back(c.name);
}

TEST(ProgramRun, EveryVariableStartsAtItsStartValueWhateverTheRunBeforeLeft) {
  EXPECT_EQ(RunHeadless(SpoilsEverythingAndHalts, "").exit_code, 3);
  EXPECT_EQ(RunHeadless(RecordsWhatItFinds, "").exit_code, 0);
  EXPECT_EQ(g_not_at_start, std::vector<std::string>{});
}

// The text window and an extended key half read belong to the console:
// after a run that narrowed the window and read only the first half of
// F1, the next run's console has the whole screen and reads the next key
// whole.
void NarrowsTheWindowAndHalfReadsAKey() {
  ConsoleStartup();
  SetTextWindow(10, 5, 20, 8);
  (void)ReadKeyChar();  // the 00h of F1; its scan code waits
  Machine::Current().Halt(0);
}

TextWindowRec g_window{};
char g_key = 0;

void ReadsTheWindowAndAKey() {
  g_window = TextWindow();
  g_key = ReadKeyChar();
}

TEST(ProgramRun, TheConsoleStartsWithTheWholeScreenAndNoHalfReadKey) {
  RunHeadless(NarrowsTheWindowAndHalfReadsAKey, "F1");
  RunHeadless(ReadsTheWindowAndAKey, "\"a\"");
  EXPECT_EQ(g_key, 'a');
  EXPECT_EQ(g_window.Left, 1);
  EXPECT_EQ(g_window.Top, 1);
  EXPECT_EQ(g_window.Right, 80);
  EXPECT_EQ(g_window.Bottom, 25);
}

// The demonstration: the first run types 123 into the pop-up calculator
// of the payment calculator; the second opens the calculator afresh,
// which shows 0.0000 as it does the first time a program opens it.
constexpr const char* kToPopUpCalculator = "Space Right Right Right Down Up Enter F5 ";

TEST(ProgramRun, TheDemonstrationRunsTwiceWithTheSameScreens) {
  const HeadlessRun before = RunHeadless(DemoMain, std::string(kToPopUpCalculator) + "screen");
  const HeadlessRun typing = RunHeadless(DemoMain, std::string(kToPopUpCalculator) + "\"123\" screen");
  const HeadlessRun after = RunHeadless(DemoMain, std::string(kToPopUpCalculator) + "screen");
  ASSERT_FALSE(before.screens.empty());
  ASSERT_FALSE(typing.screens.empty());
  ASSERT_FALSE(after.screens.empty());
  EXPECT_NE(typing.screens[0].find("123.0000"), std::string::npos) << typing.screens[0];
  EXPECT_EQ(after.screens[0].find("123.0000"), std::string::npos) << after.screens[0];
  EXPECT_NE(after.screens[0].find(" 0.0000 "), std::string::npos) << after.screens[0];
  EXPECT_EQ(after.screens, before.screens);
}

}  // namespace
}  // namespace qx415
