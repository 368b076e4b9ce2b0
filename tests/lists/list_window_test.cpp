/*
 * Browses numbered lines in an open window with ListWindow and checks the page shown, the bar and
 * the line number returned. Each test opens the window and fills the table first; the browse then
 * takes its input from a script or, in one case, from a front end of its own. A script without
 * Enter or Esc runs dry inside the browse, and the ScriptEnded it raises leaves the screen as it
 * stood. Text cells are read back for the page and attributes for the bar. Lines and interior rows
 * both count from 1, and a result of 0 means no line was chosen.
 */
#include <qx415/lists/list_window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qx415/machine/machine.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

// The browse window: frame rows 3-14, columns 10-49; interior rows 4-13
// (ten rows, so Page is 10 for long lists), columns 11-48; text from 12.
constexpr int16_t kTop = 3, kLeft = 10, kHeight = 12, kWidth = 40;
// The two must differ, because BarRow finds the bar by its attribute alone.
constexpr uint8_t kWinAttr = 0x07, kBarAttr = 0x70;
constexpr int kFirstRow = kTop + 1, kRows = kHeight - 2;
constexpr int kInteriorLeft = kLeft + 1, kInteriorWidth = kWidth - 2;

std::string LineName(int n) { return "Line " + std::to_string(n); }

class ListWindowTest : public ::testing::Test {
 protected:
  explicit ListWindowTest(const Profile& p = Profile::Vga()) : m(p) {}

  // Must run before any browse, since ListWindow draws in the window opened here. A failed
  // ASSERT_TRUE leaves only this function, not the test that called it.
  void Open(uint16_t count) {
    testing::StartToolkit();
    OpenWindow(kTop, kLeft, kHeight, kWidth, kWinAttr, 0x1F, 1, 0, 0, 0);
    for (int n = 1; n <= count; ++n) ASSERT_TRUE(AddLine(lines, line_count, LineName(n)));
  }

  // Runs the browse until the script is used up; the bar is then painted
  // on the row the next key would act on.
  void BrowseUntilScriptEnds(uint16_t start, const std::string& script) {
    m.Script(script);
    // The exception leaves ListWindow at the key read that finds nothing, so whatever it does to
    // the bar on Enter or Esc has not happened yet.
    EXPECT_THROW(ListWindow(lines, line_count, start, kBarAttr), ScriptEnded);
  }

  // The script has to end the browse with a key that makes ListWindow return; otherwise
  // ScriptEnded escapes and the test fails.
  uint16_t Browse(uint16_t start, const std::string& script) {
    m.Script(script);
    return ListWindow(lines, line_count, start, kBarAttr);
  }

  // Text of an interior row, counted from 1, without its trailing blanks. On a blank row
  // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  std::string Shown(int row) const {
    std::string s = m.Text(kFirstRow + row - 1, kInteriorLeft, kInteriorWidth);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  // Interior rows 1..n show lines top..top+n-1 after one blank column;
  // the other rows are blank.
  void ExpectPage(int top, int shown) const {
    for (int r = 1; r <= kRows; ++r) {
      const std::string want = r <= shown ? " " + LineName(top + r - 1) : "";
      EXPECT_EQ(Shown(r), want) << "interior row " << r;
    }
  }

  // The one interior row painted in the bar attribute over its whole width.
  int BarRow() const {
    // Stays 0 when no row is painted, which is how a test asks for no bar at all. A second painted
    // row or a partly painted one fails the test on the spot.
    int bar = 0;
    for (int r = 1; r <= kRows; ++r) {
      int painted = 0;
      for (int c = 0; c < kInteriorWidth; ++c)
        painted += m.Attr(kFirstRow + r - 1, kInteriorLeft + c) == kBarAttr;
      if (painted == kInteriorWidth) {
        EXPECT_EQ(bar, 0) << "two bar rows";
        bar = r;
      } else {
        EXPECT_EQ(painted, 0) << "part of interior row " << r << " in the bar attribute";
      }
    }
    return bar;
  }

  testing::TestMachine m;
  // Slot 0 is not used: AddLine puts the first line into lines[1], so a line number is also its
  // index.
  LineTable lines{};
  uint16_t line_count = 0;
};

struct BrowseCase {
  const char* name;
  uint16_t count;
  uint16_t start;
  const char* script;
  int top;    // line on interior row 1 afterwards
  int shown;  // rows that show a line
  int bar;    // interior row of the bar
};

// Lets googletest print the case by name in its messages instead of dumping its bytes.
void PrintTo(const BrowseCase& c, std::ostream* os) { *os << c.name; }

// Worked out by hand: 10 interior rows, lines "Line 1".."Line N".
const BrowseCase kBrowseCases[] = {
    {"StartLineZeroMeansOne", 25, 0, "", 1, 10, 1},
    {"StartLinePastTheEndMeansOne", 25, 26, "", 1, 10, 1},
    {"StartLineIsOnRowOne", 25, 5, "", 5, 10, 1},
    {"StartNearTheEndLeavesBlankRows", 25, 22, "", 22, 4, 1},
    {"DownMovesTheBar", 25, 0, "Down Down", 1, 10, 3},
    {"DownOnBottomRowScrollsOneLine", 25, 0, "Down Down Down Down Down Down Down Down Down Down", 2, 10, 10},
    {"DownStopsAtTheLastLine", 25, 22, "Down Down Down Down Down", 22, 4, 4},
    {"UpOnTopRowScrollsOneLine", 25, 5, "Up", 4, 10, 1},
    {"UpStopsAtLineOne", 25, 0, "Up Up", 1, 10, 1},
    {"PgDnFromRowOneGoesToTheBottomRow", 25, 0, "PgDn", 1, 10, 10},
    {"PgDnFromBottomRowShowsNextPage", 25, 0, "Down Down Down Down Down Down Down Down Down PgDn", 11, 10,
     10},
    {"PgDnToAShortLastPage", 25, 0, "PgDn PgDn PgDn", 21, 5, 5},
    {"PgDnAtTheLastLineDoesNothing", 25, 0, "PgDn PgDn PgDn PgDn", 21, 5, 5},
    {"PgDnInAShortPageMovesToTheLastLine", 25, 21, "Down Down PgDn", 21, 5, 5},
    {"PgUpMovesTheBarToRowOne", 25, 12, "Down Down Down PgUp", 12, 10, 1},
    {"SecondPgUpGoesBackOnePage", 25, 12, "Down Down Down PgUp PgUp", 2, 10, 1},
    {"ThirdPgUpStopsAtLineOne", 25, 12, "Down Down Down PgUp PgUp PgUp", 1, 10, 1},
    {"EndShowsTheLastFullPage", 25, 0, "End", 16, 10, 10},
    {"HomeAfterEnd", 25, 0, "End Home", 1, 10, 1},
    {"OtherKeysChangeNothing", 25, 3, "Down Left Right F1 \"x\" Space Ins", 3, 10, 2},
    {"FittingListEndMovesOnlyTheBar", 6, 0, "End", 1, 6, 6},
    {"FittingListHomeMovesOnlyTheBar", 6, 0, "End Home", 1, 6, 1},
    {"FittingListNeverScrolls", 6, 0, "Down Down Down Down Down Down Down Down Down Down Down", 1, 6, 6},
    {"FittingListPgDnStopsOnTheLastLine", 6, 0, "PgDn PgDn", 1, 6, 6},
    {"FittingListPgUpFromTheBottom", 6, 0, "End PgUp", 1, 6, 1},
    {"FullPageExactly", 10, 0, "PgDn PgDn Down", 1, 10, 10},
    // Entered past line 1, a fitting list shows lines from there on; Home
    // and End must still bring the first and last lines into view.
    {"FittingListEnteredPastOneHome", 6, 3, "Home", 1, 6, 1},
    {"FittingListEnteredPastOneEnd", 6, 3, "End", 1, 6, 6},
    {"FittingListEnteredPastOneDown", 6, 3, "Down Down Down Down", 3, 4, 4},
    {"OneLineIgnoresEveryMove", 1, 0, "Down PgDn End Up PgUp Home", 1, 1, 1},
};

class ListWindowBrowse : public ListWindowTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(ListWindowBrowse, ShowsThePageAndTheBar) {
  const BrowseCase& c = GetParam();
  Open(c.count);
  BrowseUntilScriptEnds(c.start, c.script);
  ExpectPage(c.top, c.shown);
  EXPECT_EQ(BarRow(), c.bar);
}

INSTANTIATE_TEST_SUITE_P(Keys, ListWindowBrowse, ::testing::ValuesIn(kBrowseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResultCase {
  const char* name;
  uint16_t count;
  uint16_t start;
  const char* script;
  // The number of the chosen line, or 0 after Esc wherever the bar stood.
  uint16_t result;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

const ResultCase kResultCases[] = {
    {"EnterOnTheFirstLine", 25, 0, "Enter", 1},
    {"EnterAfterMoving", 25, 0, "Down Down Enter", 3},
    {"EnterAfterScrolling", 25, 0, "End Up Enter", 24},
    {"EnterOnTheStartLine", 25, 7, "Enter", 7},
    {"EscAfterMoving", 25, 0, "Down Down Esc", 0},
    {"EscAtOnce", 25, 4, "Esc", 0},
    {"OneLineEnter", 1, 0, "Down Enter", 1},
    {"OneLineEsc", 1, 0, "Esc", 0},
};

class ListWindowResult : public ListWindowTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ListWindowResult, GivesTheChosenLine) {
  const ResultCase& c = GetParam();
  Open(c.count);
  EXPECT_EQ(Browse(c.start, c.script), c.result);
}

INSTANTIATE_TEST_SUITE_P(Keys, ListWindowResult, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListWindowTest, ScrollingWritesTheNewLineAndKeepsTheFrame) {
  Open(25);
  // The bottom border lies directly under the last interior row, so a scroll that took in one row
  // too many would change it.
  const std::string frame_row = m.Row(kTop + kHeight - 1);
  // The Down after End has no line to go to. Nine Ups then take the bar from row 10 to row 1, and
  // the tenth scrolls the page from 16 to 15.
  BrowseUntilScriptEnds(0, "End Down Up Up Up Up Up Up Up Up Up Up");
  // From 16-25 with the bar on row 10, ten Ups reach line 15 on row 1.
  ExpectPage(15, 10);
  EXPECT_EQ(BarRow(), 1);
  EXPECT_EQ(m.Row(kTop + kHeight - 1), frame_row);
  EXPECT_EQ(m.Char(kTop, kLeft), 0xDA);  // style 1's top-left corner
}

TEST_F(ListWindowTest, EnterLeavesOnlyTheChosenTextInTheBarAttribute) {
  Open(25);
  EXPECT_EQ(Browse(0, "Down Enter"), 2);
  const int row = kFirstRow + 1;
  EXPECT_EQ(m.Text(row, kInteriorLeft, 7), " Line 2");
  EXPECT_EQ(m.Attr(row, kInteriorLeft), kWinAttr);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(m.Attr(row, kInteriorLeft + 1 + c), kBarAttr);
  EXPECT_EQ(m.Attr(row, kInteriorLeft + 7), kWinAttr);
  EXPECT_EQ(m.Attr(row, kInteriorLeft + kInteriorWidth - 1), kWinAttr);
}

TEST_F(ListWindowTest, EscLeavesNoBar) {
  Open(25);
  EXPECT_EQ(Browse(0, "Down Down Esc"), 0);
  EXPECT_EQ(BarRow(), 0);
  ExpectPage(1, 10);
}

TEST_F(ListWindowTest, TheLinesStayAsTheyWere) {
  Open(25);
  // A full copy, so the comparison also covers unused slots.
  const LineTable before = lines;
  Browse(0, "End PgUp Home Enter");
  EXPECT_EQ(lines, before);
  for (int n = 1; n <= 25; ++n) EXPECT_EQ(LineText(lines[n]), LineName(n));
}

TEST_F(ListWindowTest, AnEmptyListSaysSoAndGivesZero) {
  Open(0);
  const std::string frame = m.Row(kTop);
  // The row under the window is checked too, to show that the message and the keys write nothing
  // outside the frame.
  const std::string below = m.Row(kTop + kHeight);
  // There is no line to choose, so Enter gives the same 0 as Esc.
  EXPECT_EQ(Browse(0, "Down PgDn Enter"), 0);
  EXPECT_EQ(Shown(1), std::string(" ") + kEmptyListText);
  for (int r = 2; r <= kRows; ++r) EXPECT_EQ(Shown(r), "");
  EXPECT_EQ(m.Row(kTop), frame);
  EXPECT_EQ(m.Row(kTop + kHeight), below);
  EXPECT_EQ(Browse(0, "Esc"), 0);
}

TEST_F(ListWindowTest, ACountPastTheTableStopsAtItsLastSlot) {
  Open(2000);
  BrowseUntilScriptEnds(0, "End");
  // The last full page starts at 2000 - 10 + 1 = 1991.
  ExpectPage(1991, 10);
  EXPECT_EQ(Browse(2000, "End Down Enter"), 2000);
  // The count is set by hand, since AddLine would refuse to go this far. The browse must treat it
  // as 2000, or End would read past the table.
  line_count = 2500;  // more than a table holds
  EXPECT_EQ(Browse(0, "End Down Down Enter"), 2000);
}

TEST_F(ListWindowTest, AddLineRefusesPastTheTable) {
  Open(2000);
  EXPECT_FALSE(AddLine(lines, line_count, "one too many"));
  EXPECT_EQ(line_count, 2000);
}

TEST_F(ListWindowTest, AddLineCutsLongTextToTheLineLength) {
  Open(0);
  // 104 characters go in and the first 76 stay, so none of the tail is left.
  ASSERT_TRUE(AddLine(lines, line_count, std::string(100, 'x') + "tail"));
  EXPECT_EQ(LineText(lines[1]), std::string(76, 'x'));
}

// A test front end that makes the mouse push down and click in one poll.
class PushAndClick : public FrontEnd {
 public:
  void InputPoll(Machine& machine) override {
    // The second poll ends the run, so a browse that missed the click throws instead of waiting
    // on.
    if (done_) throw ScriptEnded{};
    done_ = true;
    // Two cells of 8 units, one more than the dead zone swallows.
    machine.MouseMotion(0, 2 * 8);
    machine.MouseButtons(1);
    machine.MouseButtons(0);
  }

 private:
  bool done_ = false;
};

class ListWindowMouse : public ListWindowTest {
 protected:
  ListWindowMouse() : ListWindowTest(Profile::Vga().WithMouse()) {}
};

TEST_F(ListWindowMouse, ButtonWithADownwardPushChoosesTheLineBelow) {
  Open(25);
  PushAndClick fe;
  m.machine().SetFrontEnd(&fe);
  EXPECT_EQ(ListWindow(lines, line_count, 4, kBarAttr), 5);
  // fe is gone at the end of this test while the machine lives on in the fixture, so the machine
  // must not keep pointing at it.
  m.machine().SetFrontEnd(&m.frontend());
}

TEST_F(ListWindowMouse, ScriptedMouseMovesAndChooses) {
  Open(25);
  // Each move counts as one arrow however long it is: down to 2, down to 3, up to 2. Left does
  // nothing in a list, and the click chooses 2.
  EXPECT_EQ(Browse(0, "move:down:2 move:down:3 move:up:2 move:left:5 click:left"), 2);
}

TEST_F(ListWindowMouse, RightButtonGivesUp) {
  Open(25);
  EXPECT_EQ(Browse(0, "move:down:2 click:right"), 0);
}

}  // namespace
}  // namespace qx415
