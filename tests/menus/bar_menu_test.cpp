/*
 * Drives BarMenu with scripted keys and mouse events, then checks the record, the linking globals
 * and the cells on the top row. Each table case loads a fresh MainBar record with its start
 * values, queues one script and makes one call, so the script must hold just the events that call
 * needs. The key table covers where the highlight starts, how it moves and what ends the call, and
 * the mouse table maps clicks and pushes to the same results. The single tests between them cover
 * layout, colours, redrawing and a bar in a second window.
 */
#include <qx415/menus/bar_menu.h>

#include <gtest/gtest.h>

#include <qx415/screen/cells.h>
#include "menus/menu_fixture.h"

namespace qx415 {
namespace {

using testing::kBarCol;
using testing::kBarLen;
using testing::kHiAttr;
using testing::kHotAttr;
using testing::kWinAttr;
using testing::MainBar;
using testing::MenuTest;

struct BarCase {
  // This also becomes the suffix of the test's name, so it must be unique in the table and hold
  // only letters, digits or underscores.
  const char* name;
  int16_t current, default_item;
  bool pop_open;
  // An open start applies this step first: 1 from item 2 lands on 3, and -1 from item 1 wraps to
  // 5. With pop_open false it moves nothing.
  int16_t pop_step;
  const char* script;
  int16_t result;   // Current on return
  int highlighted;  // item left highlighted
};
// GoogleTest finds this by argument-dependent lookup and prints a failing case by name instead of
// dumping its bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

// MenuTest is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class BarResults : public MenuTest, public ::testing::WithParamInterface<BarCase> {};

// Every case uses up its keys exactly: a bar that returns early leaves
// some, one that waits for more than it was given throws ScriptEnded.
TEST_P(BarResults, EndAsTheKeysSay) {
  const BarCase& c = GetParam();
  BarMenuRec bar = MainBar();
  bar.Current = c.current;
  bar.Default = c.default_item;
  PopOpen = c.pop_open;
  PopStep = c.pop_step;
  m.Script(c.script);
  BarMenu(bar);
  EXPECT_EQ(bar.Current, c.result);
  EXPECT_EQ(HighlightedBarItem(), c.highlighted);
  EXPECT_TRUE(m.frontend().Empty()) << "keys left over";
  // An item returned leaves BarActive true, whatever key chose it; Esc, with result 0, leaves it
  // false.
  EXPECT_EQ(BarActive, c.result != 0);
  EXPECT_EQ(PopOpen, c.pop_open) << "the bar never changes PopOpen";
  // The step is cleared even when it was not used, as in ClosedIgnoresAStaleStep, which starts
  // with 1.
  EXPECT_EQ(PopStep, 0);
  EXPECT_EQ(bar.Default, c.default_item) << "only Current is written";
}

// MainBar's PullDown is "00110", so items 3 and 4 own pull-downs. Down returns there and is
// ignored elsewhere. With PopOpen set, landing on an owner returns without a key: in
// OpenReturnsWhenAMoveLandsOnAnOwner the first Right reaches 2, where the bar keeps waiting, and
// the second reaches 3 and ends the call with no Enter queued.
INSTANTIATE_TEST_SUITE_P(
    Table, BarResults,
    ::testing::Values(BarCase{"NoCurrentNoDefaultStartsOnOne", 0, 0, false, 0, "Enter", 1, 1},
                      BarCase{"NoCurrentStartsOnDefault", 0, 3, false, 0, "Enter", 3, 3},
                      BarCase{"CurrentBeatsDefault", 2, 3, false, 0, "Enter", 2, 2},
                      BarCase{"LeftOnFirstWrapsToLast", 1, 1, false, 0, "Left Enter", 5, 5},
                      BarCase{"RightOnLastWrapsToFirst", 5, 1, false, 0, "Right Enter", 1, 1},
                      BarCase{"RightTwice", 1, 1, false, 0, "Right Right Enter", 3, 3},
                      BarCase{"Home", 4, 1, false, 0, "Home Enter", 1, 1},
                      BarCase{"End", 2, 1, false, 0, "End Enter", 5, 5},
                      BarCase{"UpPgUpAndF1DoNothing", 2, 1, false, 0, "Up PgUp F1 Enter", 2, 2},
                      BarCase{"DownWithoutPullDownDoesNothing", 1, 1, false, 0, "Down Right Enter", 2, 2},
                      BarCase{"DownOnAPullDownOwnerReturns", 3, 1, false, 0, "Down", 3, 3},
                      BarCase{"DownAfterMovingOntoDemos", 5, 1, false, 0, "Left Down", 4, 4},
                      BarCase{"HotLetterLowerCase", 1, 1, false, 0, "\"t\"", 2, 2},
                      BarCase{"HotLetterUpperCase", 1, 1, false, 0, "\"Q\"", 5, 5},
                      BarCase{"HotLetterOfTheCurrentItem", 3, 1, false, 0, "\"s\"", 3, 3},
                      BarCase{"LetterOfNoItemDoesNothing", 1, 1, false, 0, "\"x\" \"1\" Enter", 1, 1},
                      BarCase{"EscGivesZeroAndKeepsTheHighlight", 2, 1, false, 0, "Esc", 0, 2},
                      BarCase{"EscAfterMoving", 1, 1, false, 0, "Right Right Esc", 0, 3},
                      BarCase{"EscWhilePopOpenLeavesItSet", 1, 1, true, 0, "Esc", 0, 1},
                      BarCase{"OpenStepRightFromLastLandsOnFirstAndWaits", 5, 1, true, 1, "Enter", 1, 1},
                      BarCase{"OpenStepRightOntoAnOwnerReturnsAtOnce", 2, 1, true, 1, "", 3, 3},
                      BarCase{"OpenStepLeftFromFirstLandsOnLast", 1, 1, true, -1, "Enter", 5, 5},
                      BarCase{"OpenStepLeftOntoAnOwner", 5, 1, true, -1, "", 4, 4},
                      BarCase{"OpenStepFromDefault", 0, 3, true, 1, "", 4, 4},
                      BarCase{"OpenOnAnOwnerReturnsAtOnce", 4, 1, true, 0, "", 4, 4},
                      BarCase{"OpenReturnsWhenAMoveLandsOnAnOwner", 1, 1, true, 0, "Right Right", 3, 3},
                      BarCase{"OpenEndOnQuitWaits", 1, 1, true, 0, "End Enter", 5, 5},
                      BarCase{"ClosedIgnoresAStaleStep", 1, 1, false, 1, "Enter", 1, 1},
                      BarCase{"ClosedWaitsOnAnOwner", 3, 1, false, 0, "Enter", 3, 3}),
    [](const auto& info) { return info.param.name; });

// Eight blanks go before each item: 1 + 8 = 9, 9 + 6 + 8 = 23, 23 + 6 + 8 = 37, 37 + 7 + 8 = 52
// and 52 + 5 + 8 = 65. Quit ends in column 68, which leaves 12 blanks up to column 80.
TEST_F(MenuTest, BarOfTheMainMenuStandsOnTheTopFrameRow) {
  BarMenuRec bar = MainBar();
  m.Script("Esc");
  BarMenu(bar);
  EXPECT_EQ(m.Text(1, 9, 6), "Frames");
  EXPECT_EQ(m.Text(1, 23, 6), "Titles");
  EXPECT_EQ(m.Text(1, 37, 7), "Shadows");
  EXPECT_EQ(m.Text(1, 52, 5), "Demos");
  EXPECT_EQ(m.Text(1, 65, 4), "Quit");
  EXPECT_EQ(m.Text(1, 1, 8), "        ");
  EXPECT_EQ(m.Text(1, 15, 8), "        ");
  EXPECT_EQ(m.Text(1, 69, 12), "            ");
}

TEST_F(MenuTest, BarItemsAreWindowColourWithHotFirstLetters) {
  BarMenuRec bar = MainBar();
  m.Script("Right Right Enter");
  BarMenu(bar);
  ASSERT_EQ(bar.Current, 3);
  EXPECT_TRUE(AllAttr(1, 37, 7, kHiAttr)) << "the highlight covers the hot letter too";
  for (int k : {1, 2, 4, 5}) {
    // Item 1 is included because the highlight started there: moving off an item must put its hot
    // letter back.
    EXPECT_EQ(m.Attr(1, kBarCol[k]), kHotAttr) << "item " << k;
    EXPECT_TRUE(AllAttr(1, kBarCol[k] + 1, kBarLen[k] - 1, kWinAttr)) << "item " << k;
  }
  EXPECT_TRUE(AllAttr(1, 44, 8, kWinAttr)) << "the gap between items is untouched";
}

TEST_F(MenuTest, BarIsDrawnAgainOnEveryCall) {
  BarMenuRec bar = MainBar();
  bar.Current = 4;
  m.Script("Enter");
  BarMenu(bar);
  // Spoils the text and colour of Titles and the colour of Demos, so the second call passes only
  // if it draws both again.
  PutStr(1, 23, "XXXXXX", 0x1E);
  PaintArea(1, 52, 1, 5, 0x1E);
  m.Script("Esc");
  BarMenu(bar);
  EXPECT_EQ(m.Text(1, 23, 6), "Titles");
  EXPECT_EQ(m.Attr(1, 23), kHotAttr);
  EXPECT_TRUE(AllAttr(1, 24, 5, kWinAttr));
  EXPECT_TRUE(AllAttr(1, 52, 5, kHiAttr)) << "the call started on the item chosen last";
}

TEST_F(MenuTest, SeveralItemsWithOneFirstLetterGiveTheLastOfThem) {
  BarMenuRec bar = MainBar();
  // Count is a field of its own and has to be changed together with Items.
  bar.Items = {"Save", "Load", "Setup", "Quit"};
  bar.Count = 4;
  // The small s matches Save, item 1, and Setup, item 3; the later match wins.
  m.Script("\"s\"");
  BarMenu(bar);
  EXPECT_EQ(bar.Current, 3);
  // Save 9-12, Load 21-24, Setup 33-37: only Setup highlighted.
  EXPECT_EQ(m.Attr(1, 9), kHotAttr);
  EXPECT_TRUE(AllAttr(1, 10, 3, kWinAttr));
  EXPECT_TRUE(AllAttr(1, 33, 5, kHiAttr));
}

TEST_F(MenuTest, WithoutHotKeysLettersDoNothingAndNoneIsHot) {
  BarMenuRec bar = MainBar();
  bar.HotKeys = false;
  // Both letters would choose an item, 2 or 5, if hot keys were on. Here they are read and
  // dropped, and Enter returns the start item.
  m.Script("\"t\" \"Q\" Enter");
  BarMenu(bar);
  EXPECT_EQ(bar.Current, 1);
  EXPECT_TRUE(AllAttr(1, 23, 6, kWinAttr));
  EXPECT_TRUE(AllAttr(1, 65, 4, kWinAttr));
}

TEST_F(MenuTest, BarOnAnInteriorRowOfAnInnerWindow) {
  // The bar belongs to the window opened last, so its row and columns count from this window's
  // corner: RowOffset 1 below top row 5 gives row 6.
  OpenWindow(5, 10, 6, 40, 0x1F, 0x1E, 1, 0, 0, 0);
  BarMenuRec bar;
  bar.Items = {"One", "Two", "Three"};
  bar.Count = 3;
  bar.HiAttr = 0x4F;
  bar.HotAttr = 0x1E;
  bar.Spacing = 2;
  bar.RowOffset = 1;
  bar.HotKeys = true;
  // End reaches the last item from whichever one the bar starts on, so the start values left unset
  // in this record do not matter.
  m.Script("End Enter");
  BarMenu(bar);
  EXPECT_EQ(bar.Current, 3);
  // Row 6; columns 10 + 2 = 12, 12 + 3 + 2 = 17, 17 + 3 + 2 = 22.
  EXPECT_EQ(m.Text(6, 12, 3), "One");
  EXPECT_EQ(m.Text(6, 17, 3), "Two");
  EXPECT_EQ(m.Text(6, 22, 5), "Three");
  EXPECT_EQ(m.Attr(6, 12), 0x1E);
  EXPECT_EQ(m.Attr(6, 13), 0x1F);
  EXPECT_TRUE(AllAttr(6, 22, 5, 0x4F));
  // Three fills columns 22 to 26, so column 27 shows that the highlight stops at the end of the
  // text.
  EXPECT_EQ(m.Attr(6, 27), 0x1F);
}

class BarWithMouse : public MenuTest {
 protected:
  // The profile has to be passed down here, because the MenuTest constructor already opens the
  // main window.
  BarWithMouse() : MenuTest(Profile::Vga().WithMouse()) {}
};

struct BarMouseCase {
  const char* name;
  int16_t current;
  const char* script;
  int16_t result;
  int highlighted;
};
void PrintTo(const BarMouseCase& c, std::ostream* os) { *os << c.name; }

class BarMouse : public BarWithMouse, public ::testing::WithParamInterface<BarMouseCase> {};

TEST_P(BarMouse, MouseStandsInForTheKeys) {
  const BarMouseCase& c = GetParam();
  BarMenuRec bar = MainBar();
  bar.Current = c.current;
  m.Script(c.script);
  BarMenu(bar);
  EXPECT_EQ(bar.Current, c.result);
  EXPECT_EQ(HighlightedBarItem(), c.highlighted);
  EXPECT_TRUE(m.frontend().Empty());
}

// A push of 2 moves one item and a push of 1 is too small to count; move:left:3 is still a single
// step, from 1 round to 5. A push down acts as the Down key, so it returns on item 4 but is
// ignored on item 1, where a click must follow to end the call.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarMouse,
    ::testing::Values(BarMouseCase{"LeftButtonChooses", 2, "click:left", 2, 2},
                      BarMouseCase{"RightButtonCancels", 2, "click:right", 0, 2},
                      BarMouseCase{"PushRightMoves", 1, "move:right:2 click:left", 2, 2},
                      BarMouseCase{"PushLeftWraps", 1, "move:left:3 click:left", 5, 5},
                      BarMouseCase{"SmallPushDoesNothing", 1, "move:right:1 click:left", 1, 1},
                      BarMouseCase{"PushDownOpensAPullDown", 4, "move:down:2", 4, 4},
                      BarMouseCase{"PushDownElsewhereDoesNothing", 1, "move:down:2 click:left", 1, 1},
                      BarMouseCase{"BothButtonsDoNothing", 3, "click:both click:left", 3, 3}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qx415
