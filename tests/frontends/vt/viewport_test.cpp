// The part of the screen a small terminal shows: what it follows, how far
// it moves, and what the renderer sends for it; and the screen centred in
// a large terminal.

#include "frontends/vt/viewport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontends/vt/renderer.h"
#include "frontends/vt/term_caps.h"
#include "support/vt_screen.h"

namespace qx415 {

// Found by GoogleTest beside the type, for the failures' messages.
void PrintTo(const Span& s, std::ostream* os) { *os << s.first << ".." << s.last; }

namespace {

// The rows and columns to follow, leaving the focus aside.
std::pair<std::optional<Span>, std::optional<Span>> Followed(const ScreenFrame& now,
                                                             const ScreenFrame* before) {
  const FollowTarget t = WhatToFollow(now, before);
  return {t.rows, t.cols};
}
using Both = std::pair<std::optional<Span>, std::optional<Span>>;

ScreenFrame Blank(int rows = 25, int cols = 80) {
  ScreenFrame f(rows, cols, Cell{' ', 0x17});
  f.cursor = CursorShape::kHidden;
  return f;
}

void Write(ScreenFrame& f, int row, int col, const std::string& text, uint8_t attr = 0x17) {
  for (size_t i = 0; i < text.size(); ++i) f.at(row, col + int(i)) = Cell{uint8_t(text[i]), attr};
}

struct AlongCase {
  const char* name;
  int offset, shown, length;
  std::optional<Span> target;
  int expected;
  std::optional<Span> focus = std::nullopt;
};
void PrintTo(const AlongCase& c, std::ostream* os) { *os << c.name; }
class Following : public ::testing::TestWithParam<AlongCase> {};

TEST_P(Following, MovesNoFurtherThanNeeded) {
  const AlongCase& c = GetParam();
  EXPECT_EQ(FollowAlong(c.offset, c.shown, c.length, c.target, c.focus), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Following,
    ::testing::Values(AlongCase{"NothingToFollowStays", 1, 24, 25, std::nullopt, 1},
                      AlongCase{"KeptOnTheScreen", 9, 20, 25, std::nullopt, 5},
                      AlongCase{"InViewStays", 0, 24, 25, Span{3, 10}, 0},
                      AlongCase{"BelowMovesJustEnough", 0, 24, 25, Span{24, 24}, 1},
                      AlongCase{"FarBelow", 0, 12, 25, Span{20, 22}, 11},
                      AlongCase{"AboveMovesToItsTop", 5, 20, 25, Span{2, 3}, 2},
                      AlongCase{"TallerShowsItsTop", 3, 20, 25, Span{1, 23}, 1},
                      AlongCase{"TallerWithItsFocusInViewStays", 3, 20, 25, Span{1, 23}, 3, Span{10, 10}},
                      AlongCase{"TallerGoesToItsFocus", 0, 20, 25, Span{1, 23}, 4, Span{23, 23}},
                      AlongCase{"FocusTallerTooShowsItsTop", 5, 4, 25, Span{0, 24}, 10, Span{10, 20}},
                      AlongCase{"TallerFromOutsideShowsItsTop", 0, 20, 25, Span{1, 23}, 1},
                      AlongCase{"TallerFromBelowShowsItsTop", 10, 12, 25, Span{0, 14}, 0},
                      AlongCase{"WholeScreenFromTheStart", 0, 24, 25, Span{0, 24}, 0},
                      AlongCase{"NoRoomToMove", 0, 80, 80, Span{70, 79}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WhatToFollow, TheCursorWhileItShows) {
  ScreenFrame before = Blank(), now = Blank();
  Write(now, 3, 10, "changed");
  now.cursor = CursorShape::kUnderline;
  now.cursor_row = 20;
  now.cursor_col = 30;
  EXPECT_EQ(Followed(now, &before), (Both{Span{20, 20}, Span{30, 30}}));
  now.cursor_row = 25;  // below the screen: as hidden
  EXPECT_EQ(Followed(now, &before), (Both{Span{3, 3}, Span{10, 16}}));
}

TEST(WhatToFollow, AllOfAFirstScreenOrOneOfAnotherSize) {
  const ScreenFrame now = Blank();
  const FollowTarget all{Span{0, 24}, Span{0, 79}};
  EXPECT_EQ(WhatToFollow(now, nullptr), all);
  const ScreenFrame forty = Blank(25, 40);
  EXPECT_EQ(WhatToFollow(now, &forty), all);
}

TEST(WhatToFollow, AWindowOpeningAndNothingChanged) {
  const ScreenFrame before = Blank();
  ScreenFrame now = before;
  EXPECT_EQ(WhatToFollow(now, &before), FollowTarget{});
  for (int r = 12; r <= 18; ++r) Write(now, r, 30, r == 12 || r == 18 ? "+----+" : "|    |", 0x70);
  EXPECT_EQ(Followed(now, &before), (Both{Span{12, 18}, Span{30, 35}}));
  // And closing it again: its blank rows look like the blank rows below
  // and above, but they did not move.
  EXPECT_EQ(Followed(before, &now), (Both{Span{12, 18}, Span{30, 35}}));
}

// A list window of lines 1-10 on rows 2-11 with the bar on its last row;
// Down scrolls it: what counts is the row the bar left and the bar's new
// row, not the eight rows that only moved up.
TEST(WhatToFollow, AScrolledListByItsBar) {
  const auto list = [](int first) {
    ScreenFrame f = Blank();
    for (int i = 0; i < 10; ++i)
      Write(f, 2 + i, 5, "line " + std::to_string(first + i) + "   ", i == 9 ? 0x70 : 0x17);
    return f;
  };
  const ScreenFrame before = list(1), now = list(2);
  const FollowTarget t = WhatToFollow(now, &before);
  EXPECT_EQ(t.rows, (Span{10, 11}));
}

// Down and Up in turn with the highlight at the view's bottom edge: the
// view moves once, when the highlight first leaves it, and then stays.
TEST(Viewport, AlternateKeysAtAnEdgeMoveItOnce) {
  Viewport v;
  ScreenFrame before = Blank();
  std::vector<int> tops;
  for (const int row : {21, 22, 23, 24, 23, 24, 23, 24}) {
    ScreenFrame now = Blank();
    Write(now, row, 10, "item", 0x07);
    v.Follow(now, &before, 24, 80);
    tops.push_back(v.top());
    before = now;
  }
  EXPECT_EQ(tops, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1}));
}

// A list of lines 1-23 on rows 2-24 whose bar (0x70) goes from its top
// row to its bottom one and back (PgDn, PgUp): both rows change, too far
// apart for a view of 20; the bar's new row is shown each time.
TEST(Viewport, AJumpingBarIsFollowed) {
  const auto list = [](int bar_row) {
    ScreenFrame f = Blank();
    for (int r = 1; r <= 23; ++r)
      Write(f, r, 2, "line " + std::to_string(r) + std::string(70, ' '), r == bar_row ? 0x70 : 0x17);
    return f;
  };
  Viewport v;
  const ScreenFrame top = list(1), bottom = list(23);
  v.Follow(top, nullptr, 20, 80);
  EXPECT_EQ(WhatToFollow(bottom, &top).focus_rows, (Span{23, 23}));
  std::vector<int> tops;
  for (const ScreenFrame* f : {&bottom, &top, &bottom}) {
    v.Follow(*f, f == &bottom ? &top : &bottom, 20, 80);
    tops.push_back(v.top());
  }
  EXPECT_EQ(tops, (std::vector<int>{4, 1, 4}));
}

// The bar, then a window low on the screen with a prompt on the last row
// that the view goes down for; when the window closes and the screen is
// the bar's again, the view is back at the top, although the bar did not
// change.
TEST(Viewport, AScreenTypedAtComesBackWithItsView) {
  Viewport v;
  ScreenFrame bar = Blank();
  Write(bar, 0, 8, "Frames", 0x70);
  Write(bar, 24, 13, "Use arrow keys", 0x30);
  v.Follow(bar, nullptr, 20, 80);
  ASSERT_EQ(v.top(), 0);
  v.InputCame();
  ScreenFrame demo = bar;
  for (int r = 10; r <= 20; ++r) Write(demo, r, 20, "|   window   |", 0x5F);
  Write(demo, 24, 13, "Press any key!", 0x3F);
  v.Follow(demo, &bar, 20, 80);
  EXPECT_EQ(v.top(), 5);
  v.InputCame();
  v.Follow(bar, &demo, 20, 80);
  EXPECT_EQ(v.top(), 0);
}

TEST(Viewport, ColumnsFollowOnANarrowTerminal) {
  Viewport v;
  const ScreenFrame before = Blank();
  ScreenFrame now = Blank();
  Write(now, 0, 64, "Quit", 0x07);
  v.Follow(now, &before, 25, 60);
  EXPECT_EQ(v.left(), 8);
  EXPECT_EQ(v.top(), 0);
}

// What a terminal shows after the renderer's bytes.
class OnATerminal : public ::testing::Test {
 protected:
  void Size(int rows, int cols) {
    vt_ = testing::VtScreen(rows, cols);
    r_.SetTerminalSize(rows, cols);
  }
  std::string Present(const ScreenFrame& f) {
    const std::string bytes = r_.Render(f);
    vt_.Feed(bytes);
    return bytes;
  }
  Renderer r_{Xterm256ColorCaps(), true, ColourDepth::k256};
  testing::VtScreen vt_{25, 80};
};

// A terminal a row short: the top 24 rows, until something changes on the
// 25th; the terminal's own scrolling then moves the rest up.
TEST_F(OnATerminal, ARowShortShowsTheTopUntilTheBottomRowChanges) {
  Size(24, 80);
  ScreenFrame f = Blank();
  Write(f, 0, 8, "Frames");
  for (int r = 1; r < 24; ++r)
    Write(f, r, 2, "row " + std::to_string(r + 1) + std::string(60, char('a' + r)));
  Write(f, 24, 13, "Use arrow keys");
  Present(f);
  EXPECT_TRUE(vt_.RowContains(1, "Frames"));
  EXPECT_FALSE(vt_.Contains("Use arrow keys"));
  Write(f, 24, 13, "Press any key!");
  const std::string bytes = Present(f);
  EXPECT_TRUE(vt_.RowContains(24, "Press any key!")) << vt_.Row(24);
  EXPECT_FALSE(vt_.Contains("Frames"));
  EXPECT_TRUE(vt_.RowContains(1, "row 2")) << vt_.Row(1);
  EXPECT_NE(bytes.find("\x1b[1;24r"), std::string::npos) << "scrolled, not drawn again";
  EXPECT_LT(bytes.size(), 200u);
  int row = 1, col = 9;
  r_.MapToScreen(row, col);
  EXPECT_EQ(row, 2) << "terminal row 1 shows screen row 2";
  EXPECT_EQ(col, 9);
}

// In 40 x 120 the screen's top left cell is on row 8, column 21; the
// margin is left in the terminal's own colours, and drawn again on a
// resize.
TEST_F(OnATerminal, ALargerTerminalShowsTheScreenInItsMiddle) {
  Size(40, 120);
  r_.SetPlace(Place::kCentre);
  ScreenFrame f = Blank();
  f.at(0, 0) = Cell{'A', 0x1F};
  f.at(24, 79) = Cell{'Z', 0x1F};
  const std::string bytes = Present(f);
  EXPECT_EQ(bytes.rfind("\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u) << "cleared first, in the default colours";
  EXPECT_EQ(vt_.At(8, 21).ch, U'A');
  EXPECT_EQ(vt_.At(32, 100).ch, U'Z');
  EXPECT_EQ(vt_.At(7, 21).look, testing::Look{}) << "the margin in the default colours";
  EXPECT_EQ(vt_.At(8, 20).look, testing::Look{});
  int row = 8, col = 21;
  r_.MapToScreen(row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);

  Size(30, 100);
  Present(f);
  EXPECT_EQ(vt_.At(3, 11).ch, U'A');
  r_.SetPlace(Place::kTopLeft);
  Present(f);
  EXPECT_EQ(vt_.At(1, 1).ch, U'A');
  EXPECT_EQ(vt_.At(3, 11).ch, U' ') << "the old place cleared";
}

}  // namespace
}  // namespace qx415
