/*
 * Drives PopMenu inside the pull-down window that PopTest opens, then checks the record, the
 * globals it shares with the bar and the cells it drew. A call returns the chosen item in Current,
 * or 0 when the menu was left, and PopOpen and PopStep then tell whether the user left sideways
 * for a neighbouring pull-down. The key table covers the start item, moves over disabled items,
 * hot letters and ways out. The tests after it cover centring, repeated calls on one record,
 * highlight styles and the mouse.
 */
#include <qx415/menus/pop_menu.h>

#include <gtest/gtest.h>

#include <string>

#include "input/poll_hook.h"
#include "menus/menu_fixture.h"

namespace qx415 {
namespace {

using testing::DemosPop;
using testing::kHiAttr;
using testing::kHotAttr;
using testing::kOffAttr;
using testing::kPopItemCol;
using testing::kPopTop;
using testing::kWinAttr;
using testing::MenuTest;
using testing::OpenPullDown;
using testing::ShadowsPop;

// The frame stands in columns 30 and 59, so the interior runs from 31 to 58: 30 - 2 = 28 columns.
constexpr int kInteriorLeft = 31, kInteriorWidth = 28;

class PopTest : public MenuTest {
 protected:
  // The pull-down is opened on top of the main window from MenuTest, which makes it the window
  // PopMenu draws in.
  explicit PopTest(Profile profile = Profile::Vga()) : MenuTest(profile) { OpenPullDown(); }
  // Item 1 is on the first row below the frame: 3 + 1 = 4, and item 8 is on row 11.
  static int RowOf(int item) { return kPopTop + item; }
  // The item whose whole interior row is in HiAttr; 0 none, -1 several.
  int HighlightedRow(int count) const {
    // A row counts only when its 28 interior cells are all in HiAttr, so this sees the whole-row
    // mark of HiStyle 1 and not the narrower styles. After a second match the result stays -1,
    // since found is no longer 0.
    int found = 0;
    for (int i = 1; i <= count; ++i)
      if (AllAttr(RowOf(i), kInteriorLeft, kInteriorWidth, kHiAttr)) found = found == 0 ? i : -1;
    return found;
  }
};

struct PopCase {
  const char* name;
  // One character for each item, item 1 first. '0' is off; '1' can be started on and reached by
  // keys; another character, such as the '2' in some cases, is passed over by the search for a
  // start but can still be reached by keys.
  const char* active;
  // A current other than 0 wins over last, and with both 0 the menu starts on item 1.
  int16_t current, last;
  bool bar_active;
  const char* script;
  // Last is written by a hot letter and by leaving sideways; Enter and Esc keep the old value.
  int16_t result, last_after;
  bool pop_open;
  int16_t pop_step;
  int highlighted;  // item marked on return; 0 when nothing was drawn
};
void PrintTo(const PopCase& c, std::ostream* os) { *os << c.name; }

class PopResults : public PopTest, public ::testing::WithParamInterface<PopCase> {};

// Shadows menu, hot letters F R S L M H A D; every case uses up its keys.
TEST_P(PopResults, EndAsTheKeysSay) {
  const PopCase& c = GetParam();
  PopMenuRec pop = ShadowsPop();
  pop.Active = c.active;
  pop.Current = c.current;
  pop.Last = c.last;
  BarActive = c.bar_active;
  PopOpen = !c.pop_open;  // so that a missing write shows
  PopStep = 0;
  m.Script(c.script);
  // One call on a menu whose window is already open; PopMenu itself neither opens nor closes it,
  // so the highlight can still be read afterwards.
  PopMenu(pop);
  EXPECT_EQ(pop.Current, c.result);
  EXPECT_EQ(pop.Last, c.last_after);
  EXPECT_EQ(PopOpen, c.pop_open);
  EXPECT_EQ(PopStep, c.pop_step);
  EXPECT_EQ(HighlightedRow(8), c.highlighted);
  EXPECT_TRUE(m.frontend().Empty()) << "keys left over";
  EXPECT_EQ(BarActive, c.bar_active) << "the pop-up menu only reads BarActive";
}

// The search for a start runs forward and does not wrap. With "11011011" a start on 3 moves to 4,
// but with "11111000" a start on 6 finds 6, 7 and 8 off and returns 0 without reading a key,
// though items 1 to 5 are on. Key moves do wrap: with "11011010", Down from 7 passes 8 and lands
// on 1. Left and Right end the call only when BarActive is true.
INSTANTIATE_TEST_SUITE_P(
    Table, PopResults,
    ::testing::Values(
        PopCase{"EnterOnTheFirstItem", "11011011", 0, 0, false, "Enter", 1, 0, true, 0, 1},
        PopCase{"StartsOnLast", "11011011", 0, 5, false, "Enter", 5, 5, true, 0, 5},
        PopCase{"StartsOnCurrent", "11011011", 7, 5, false, "Enter", 7, 5, true, 0, 7},
        PopCase{"EnterLeavesLast", "11011011", 5, 0, false, "Enter", 5, 0, true, 0, 5},
        PopCase{"DownPassesOverOff", "11011011", 2, 0, false, "Down Enter", 4, 0, true, 0, 4},
        PopCase{"UpPassesOverOff", "11011011", 4, 0, false, "Up Enter", 2, 0, true, 0, 2},
        PopCase{"DownThrice", "11011011", 4, 0, false, "Down Down Down Enter", 8, 0, true, 0, 8},
        PopCase{"DownOnLastWraps", "11011011", 8, 0, false, "Down Enter", 1, 0, true, 0, 1},
        PopCase{"UpOnFirstWraps", "11011011", 1, 0, false, "Up Enter", 8, 0, true, 0, 8},
        PopCase{"DownWrapsOverOff", "11011010", 7, 0, false, "Down Enter", 1, 0, true, 0, 1},
        PopCase{"UpWrapsOverOff", "01011011", 2, 0, false, "Up Enter", 8, 0, true, 0, 8},
        PopCase{"Home", "11011011", 5, 0, false, "Home Enter", 1, 0, true, 0, 1},
        PopCase{"HomeSkipsOff", "00111111", 6, 0, false, "Home Enter", 3, 0, true, 0, 3},
        PopCase{"End", "11011011", 2, 0, false, "End Enter", 8, 0, true, 0, 8},
        PopCase{"EndSkipsOff", "11111100", 2, 0, false, "End Enter", 6, 0, true, 0, 6},
        PopCase{"OtherKeysDoNothing", "11011011", 2, 0, false, "PgDn F1 \"x\" Ins Enter", 2, 0, true, 0, 2},
        PopCase{"OffStartMovesForward", "11011011", 3, 0, false, "Enter", 4, 0, true, 0, 4},
        PopCase{"OffLastMovesForward", "11011011", 0, 6, false, "Enter", 7, 6, true, 0, 7},
        PopCase{"StartAcceptsOnlyOne", "12111111", 2, 0, false, "Enter", 3, 0, true, 0, 3},
        PopCase{"OtherThanZeroIsOnForKeys", "12111111", 3, 0, false, "Up Enter", 2, 0, true, 0, 2},
        PopCase{"NothingFromTheStart", "11111000", 6, 4, false, "", 0, 0, false, 0, 0},
        PopCase{"NothingFromLast", "11111000", 0, 7, false, "", 0, 0, false, 0, 0},
        PopCase{"NoBackwardSearch", "11111122", 7, 0, false, "", 0, 0, false, 0, 0},
        PopCase{"HotLetter", "11011011", 1, 2, false, "\"m\"", 5, 5, true, 0, 5},
        PopCase{"HotLetterUpperCase", "11011011", 1, 2, false, "\"A\"", 7, 7, true, 0, 7},
        PopCase{"HotLetterOfOffItemIgnored", "11011011", 1, 2, false, "\"s\" \"h\" Enter", 1, 2, true, 0, 1},
        PopCase{"Esc", "11011011", 4, 2, false, "Esc", 0, 2, false, 0, 4},
        PopCase{"EscAfterMoving", "11011011", 1, 0, false, "Down Esc", 0, 0, false, 0, 2},
        PopCase{"LeftAfterBar", "11011011", 4, 2, true, "Left", 0, 4, true, -1, 4},
        PopCase{"RightAfterBar", "11011011", 1, 0, true, "Down Right", 0, 2, true, 1, 2},
        PopCase{"LeftRightWithoutBar", "11011011", 4, 2, false, "Left Right Enter", 4, 2, true, 0, 4}),
    [](const auto& info) { return info.param.name; });

TEST_F(PopTest, ItemsAreCentredWithOffItemsDim) {
  PopMenuRec pop = ShadowsPop();
  m.Script("Esc");
  PopMenu(pop);
  // Centring uses whole-number halves, so items of 18 and 19 characters start in the same column:
  // 30 + 15 - 9 = 36.
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(m.Text(RowOf(i), kPopItemCol, 19), testing::ShadowsPop().Items[i - 1]) << i;
  EXPECT_EQ(m.Text(RowOf(2), kInteriorLeft, 5), "     ");
  EXPECT_TRUE(AllAttr(RowOf(3), kPopItemCol, 19, kOffAttr)) << "no hot letter when off";
  EXPECT_TRUE(AllAttr(RowOf(6), kPopItemCol, 19, kOffAttr));
  // Item 2 is checked because item 1 carries the highlight, which would hide its hot letter.
  EXPECT_EQ(m.Attr(RowOf(2), kPopItemCol), kHotAttr);
  EXPECT_TRUE(AllAttr(RowOf(2), kPopItemCol + 1, 18, kWinAttr));
  EXPECT_EQ(m.Attr(RowOf(1), 30), testing::kFrameAttr) << "the frame is not painted";
}

TEST_F(PopTest, AShorterItemIsCentredOnTheFrameWidth) {
  PopMenuRec pop = DemosPop();
  pop.Items[1] = "Zoom";
  pop.HiStyle = 0;
  m.Script("Esc");
  PopMenu(pop);
  // 30 + 30 div 2 - 4 div 2 = 43
  EXPECT_EQ(m.Text(RowOf(2), 43, 4), "Zoom");
  EXPECT_EQ(m.Attr(RowOf(2), 43), kHotAttr);
}

TEST_F(PopTest, ChangedActiveIsDrawnOnTheNextCall) {
  PopMenuRec pop = ShadowsPop();
  m.Script("Esc");
  PopMenu(pop);
  // Active is read afresh by each call. Items 3 and 6 were off in the first one; now the letter s
  // can choose item 3, and item 6 gets its hot letter and window colour.
  pop.Active = "11111111";
  m.Script("\"s\"");
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 3);
  EXPECT_EQ(m.Attr(RowOf(6), kPopItemCol), kHotAttr);
  EXPECT_TRUE(AllAttr(RowOf(6), kPopItemCol + 1, 18, kWinAttr));
}

TEST_F(PopTest, NothingToOfferDrawsNothing) {
  PopMenuRec pop = ShadowsPop();
  pop.Active = "00000000";
  // No script is queued, so a call that asked for a key would throw instead of returning.
  const std::string before = m.Cells();
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 0);
  EXPECT_EQ(m.Cells(), before);
}

TEST_F(PopTest, EnterDoesNotMoveLastSoEscReturnsToIt) {
  PopMenuRec pop = DemosPop();
  // Four moves from item 1 reach 5. Enter leaves 5 in Current and 0 in Last, so the second call
  // starts on 5. Esc there sets Current to 0, and the third call, with both at 0, starts on item 1
  // again.
  m.Script("Down Down Down Down Enter");
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 5);
  EXPECT_EQ(pop.Last, 0);
  m.Script("Esc");
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 0);
  EXPECT_EQ(HighlightedRow(5), 5) << "the call after a command starts on it";
  m.Script("Enter");
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 1);
}

TEST_F(PopTest, SharedFirstLetterGivesTheLastEnabledItem) {
  PopMenuRec pop = DemosPop();
  pop.Items = {"Alpha", "Beta", "Apple", "Avocado"};
  // Avocado is off, so of the three names in A the last one that counts is Apple, item 3.
  pop.Active = "1110";
  pop.Count = 4;
  m.Script("\"a\"");
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 3);
  EXPECT_EQ(pop.Last, 3);
  EXPECT_EQ(HighlightedRow(4), 3);
}

TEST_F(PopTest, WithoutHotKeysLettersDoNothingAndNoneIsHot) {
  PopMenuRec pop = DemosPop();
  pop.HotKeys = false;
  // With hot keys on, these letters would choose Zoom Windows and DOS Utilities.
  m.Script("\"z\" \"D\" Enter");
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 1);
  EXPECT_TRUE(AllAttr(RowOf(2), kPopItemCol, 18, kWinAttr));
}

struct StyleCase {
  const char* name;
  int16_t style;
  int painted_from, painted_len;  // the HiAttr cells on the item's row
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class HighlightStyles : public PopTest, public ::testing::WithParamInterface<StyleCase> {};

// Demos menu: items of 18 characters at columns 36 to 53.
TEST_P(HighlightStyles, MarkTheCurrentItemAndClearBehindThem) {
  const StyleCase& c = GetParam();
  PopMenuRec pop = DemosPop();
  pop.HiStyle = c.style;
  // The highlight goes 1, 2, 3 and back to 2, so items 1 and 3 have both been marked and left. The
  // checks on them below depend on this path.
  m.Script("Down Down Up Enter");
  PopMenu(pop);
  ASSERT_EQ(pop.Current, 2);
  const int row = RowOf(2);
  for (int col = kInteriorLeft; col < kInteriorLeft + kInteriorWidth; ++col) {
    // A length of 0 makes an empty range, so the styles without a mark expect no column in HiAttr.
    const bool painted = col >= c.painted_from && col < c.painted_from + c.painted_len;
    const int unpainted = col == kPopItemCol ? kHotAttr : kWinAttr;
    EXPECT_EQ(m.Attr(row, col), painted ? kHiAttr : unpainted) << "column " << col;
  }
  for (int item : {1, 3}) {  // passed over: window colour with the hot letter back
    EXPECT_EQ(m.Attr(RowOf(item), kPopItemCol), kHotAttr) << item;
    EXPECT_TRUE(AllAttr(RowOf(item), kInteriorLeft, kPopItemCol - kInteriorLeft, kWinAttr));
    // From column 37 to 58 is 22 cells, which takes in the blanks behind the text up to the edge
    // of the interior.
    EXPECT_TRUE(AllAttr(RowOf(item), kPopItemCol + 1, 58 - kPopItemCol, kWinAttr)) << item;
  }
}

// Style 2 covers the text in columns 36 to 53 and one cell on either side, 35 to 54, which makes
// 20.
INSTANTIATE_TEST_SUITE_P(Styles, HighlightStyles,
                         ::testing::Values(StyleCase{"WholeRow", 1, 31, 28},
                                           StyleCase{"TextAndOneEachSide", 2, 35, 20},
                                           StyleCase{"NoMark", 0, 0, 0},
                                           StyleCase{"UnknownIsNoMark", 7, 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PopTest, PointerStyleWritesTwoCellsLeftOfTheItem) {
  PopMenuRec pop = DemosPop();
  pop.HiStyle = 3;
  m.Script("Down Down Up Enter");
  PopMenu(pop);
  ASSERT_EQ(pop.Current, 2);
  EXPECT_EQ(m.Char(RowOf(2), 34), 0xCD);
  EXPECT_EQ(m.Char(RowOf(2), 35), 0x10);
  EXPECT_EQ(m.Attr(RowOf(2), 34), kHiAttr);
  EXPECT_EQ(m.Attr(RowOf(2), 35), kHiAttr);
  EXPECT_EQ(m.Attr(RowOf(2), kPopItemCol), kHotAttr) << "the item's attributes stay";
  EXPECT_TRUE(AllAttr(RowOf(2), kPopItemCol + 1, 17, kWinAttr));
  // Leaving an item must blank its two marker cells and give them the window colour again.
  for (int item : {1, 3}) {
    EXPECT_EQ(m.Text(RowOf(item), 34, 2), "  ") << item;
    EXPECT_TRUE(AllAttr(RowOf(item), 34, 2, kWinAttr)) << item;
  }
}

class PopWithMouse : public PopTest {
 protected:
  // The windows are opened in the base constructors, so the mouse has to be in the profile handed
  // to them.
  PopWithMouse() : PopTest(Profile::Vga().WithMouse()) {}
};

struct PopMouseCase {
  const char* name;
  // Decides whether a sideways push leaves the menu or is ignored.
  bool bar_active;
  const char* script;
  int16_t result;
  int16_t pop_step;
  bool pop_open;
};
void PrintTo(const PopMouseCase& c, std::ostream* os) { *os << c.name; }

class PopMouse : public PopWithMouse, public ::testing::WithParamInterface<PopMouseCase> {};

TEST_P(PopMouse, MouseStandsInForTheKeys) {
  const PopMouseCase& c = GetParam();
  PopMenuRec pop = ShadowsPop();
  BarActive = c.bar_active;
  m.Script(c.script);
  PopMenu(pop);
  EXPECT_EQ(pop.Current, c.result);
  EXPECT_EQ(PopStep, c.pop_step);
  EXPECT_EQ(PopOpen, c.pop_open);
  EXPECT_TRUE(m.frontend().Empty());
}

// The menu starts on item 1. In PushDownMovesOverOff the first push goes to 2 and the second
// passes the disabled 3 to reach 4. The size of a sideways push does not matter: move:left:5 still
// gives a PopStep of -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopMouse,
    ::testing::Values(
        PopMouseCase{"LeftButtonChooses", false, "click:left", 1, 0, true},
        PopMouseCase{"RightButtonCancels", false, "click:right", 0, 0, false},
        PopMouseCase{"PushDownMovesOverOff", false, "move:down:2 move:down:2 click:left", 4, 0, true},
        PopMouseCase{"PushUpWraps", false, "move:up:2 click:left", 8, 0, true},
        PopMouseCase{"PushRightLeavesAfterBar", true, "move:right:2", 0, 1, true},
        PopMouseCase{"PushLeftLeavesAfterBar", true, "move:left:5", 0, -1, true},
        PopMouseCase{"SidewaysDoesNothingWithoutBar", false, "move:right:2 click:left", 1, 0, true}),
    [](const auto& info) { return info.param.name; });

// A button pressed during a push: the move happens, then the button acts on
// the item it landed on, which shows its mark.
TEST_F(PopWithMouse, ButtonWithAPushChoosesTheItemMovedTo) {
  PopMenuRec pop = ShadowsPop();
  pop.Current = 2;
  testing::PollHook hook(m.machine(), [](Machine& mm) {
    mm.MouseButtons(1);
    mm.MouseButtons(0);
    // The motion is reported after the press and release, yet it must count first: from item 2 it
    // passes the disabled 3 to 4, and the button then chooses 4. If the button acted first, the
    // result would be 2.
    mm.MouseMotion(0, 16);
  });
  PopMenu(pop);
  EXPECT_EQ(pop.Current, 4);
  EXPECT_EQ(HighlightedRow(8), 4);
}

}  // namespace
}  // namespace qx415
