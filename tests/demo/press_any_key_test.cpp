/*
 * Checks the prompt that takes over the middle of row 25 until a character or a mouse button ends
 * it. The fixture writes a help line first, the "screen" step takes a snapshot while the prompt
 * waits, and the row is read again afterwards to see whether the help line is back.
 */
#include <gtest/gtest.h>

#include <string>

#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/press_any_key.h"
#include "demo_run.h"
#include "frontends/scripted/scripted_frontend.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

// Both rows must be 80 wide for the whole-row comparisons: 13 + 53 + 14 here, and 13 + (13 + 28 +
// 12) + 14 for the prompt.
const std::string kHelpLine =
    std::string(13, ' ') + "Use arrow keys to change selection - Return to select" + std::string(14, ' ');
// The 53-character prompt over columns 14 to 66 of the help line.
const std::string kPromptRow = std::string(13, ' ') + std::string(13, ' ') + "Press any key to continue..." +
                               std::string(12, ' ') + std::string(14, ' ');

class PressAnyKeyTest : public testing::ToolkitTest {
 protected:
  // The default profile includes a mouse, which the click and move steps below rely on.
  explicit PressAnyKeyTest(const Profile& profile = Profile::Vga().WithMouse()) : ToolkitTest(profile) {
    PutStr(25, 1, kHelpLine, 0x30);
    m.frontend().on_screen = [this](Machine&) { at_screen = testing::TakeSnapshot(m); };
  }
  testing::Snapshot at_screen;
};

struct EndingCase {
  const char* name;
  const char* ignored;  // keys the prompt passes over
  const char* ending;   // the key that ends it
  friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class PressAnyKeyEnds : public PressAnyKeyTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(PressAnyKeyEnds, OnACharacterOrAButtonAndPutsTheHelpLineBack) {
  const EndingCase& c = GetParam();
  m.Script(std::string(c.ignored) + " screen " + c.ending);
  PressAnyKey();
  EXPECT_TRUE(m.frontend().Empty());  // every key was read, the last ended it
  EXPECT_EQ(at_screen.Row(25), kPromptRow);
  EXPECT_TRUE(at_screen.AllAttr(25, 14, 1, 53, 0x3F));
  // Columns 13 and 67 border the prompt, so their old attribute shows that it did not spill over.
  EXPECT_EQ(at_screen.Attr(25, 13), 0x30);
  EXPECT_EQ(at_screen.Attr(25, 67), 0x30);
  EXPECT_EQ(m.Row(25), kHelpLine);
  EXPECT_EQ(m.Attrs(25), testing::Repeat("30", 80));
}

const EndingCase kEndings[] = {
    {"Space", "", "Space"},
    {"Letter", "", "\"a\""},
    {"Enter", "", "Enter"},
    {"Esc", "", "Esc"},
    {"AfterCursorAndFunctionKeys", "F1 Up Down Left Right PgDn Home F10", "\"z\""},
    {"AfterMousePushes", "move:down:3 move:left:3", "Space"},
    {"LeftButton", "F1", "click:left"},
    {"RightButton", "move:up:2", "click:right"},
};

INSTANTIATE_TEST_SUITE_P(Keys, PressAnyKeyEnds, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PressAnyKeyTest, ExtendedKeysAndMousePushesAloneKeepItWaiting) {
  m.Script("F1 Up Ins move:right:4 move:down:2");
  // Nothing in the script ends the wait, so it throws from inside the prompt, and the prompt text
  // is still on the row.
  EXPECT_THROW(PressAnyKey(), ScriptEnded);
  EXPECT_EQ(m.Row(25), kPromptRow);
}

}  // namespace
}  // namespace qx415
