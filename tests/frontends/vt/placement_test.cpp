// Where the screen stands on terminals of every size: centred or in the
// corner when larger, a part of it from the corner when smaller, the
// notice below the minimum; and which screen cell a terminal cell is.

#include "frontends/vt/placement.h"

#include <gtest/gtest.h>

#include <string>

namespace qx415 {

// Found by GoogleTest beside the type, for the failures' messages.
void PrintTo(const View& v, std::ostream* os) {
  *os << "at " << v.term_row << "," << v.term_col << " rows " << v.top << "+" << v.rows << " cols " << v.left
      << "+" << v.cols;
}

namespace {

struct PlaceCase {
  const char* name;
  int screen_rows, screen_cols, term_rows, term_cols;
  Place place;
  int top, left;  // the viewport's
  View view;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, GivesTheView) {
  const PlaceCase& c = GetParam();
  EXPECT_TRUE(TerminalShows(c.screen_rows, c.screen_cols, c.term_rows, c.term_cols));
  EXPECT_EQ(PlaceScreen(c.screen_rows, c.screen_cols, c.term_rows, c.term_cols, c.place, c.top, c.left),
            c.view);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Placing,
    ::testing::Values(
        PlaceCase{"Exact", 25, 80, 25, 80, Place::kCentre, 0, 0, {0, 0, 0, 0, 25, 80}},
        // 15 rows and 40 columns to spare: 7 above, 20 to the left.
        PlaceCase{"CentredIn120x40", 25, 80, 40, 120, Place::kCentre, 0, 0, {7, 20, 0, 0, 25, 80}},
        PlaceCase{"TopLeftIn120x40", 25, 80, 40, 120, Place::kTopLeft, 0, 0, {0, 0, 0, 0, 25, 80}},
        PlaceCase{"OneMoreEachWayRoundsUp", 25, 80, 26, 81, Place::kCentre, 0, 0, {0, 0, 0, 0, 25, 80}},
        PlaceCase{"FortyColumnModeCentred", 25, 40, 25, 80, Place::kCentre, 0, 0, {0, 20, 0, 0, 25, 40}},
        PlaceCase{"ARowShort", 25, 80, 24, 80, Place::kCentre, 1, 0, {0, 0, 1, 0, 24, 80}},
        // Short but wider: the columns are centred, the rows follow.
        PlaceCase{"ShortAndWide", 25, 80, 20, 100, Place::kCentre, 3, 0, {0, 10, 3, 0, 20, 80}},
        PlaceCase{"NarrowAndTall", 25, 80, 30, 60, Place::kCentre, 0, 15, {2, 0, 0, 15, 25, 60}},
        PlaceCase{
            "TheViewportKeptOnTheScreen", 25, 80, 12, 40, Place::kCentre, 20, 70, {0, 0, 13, 40, 12, 40}},
        PlaceCase{"NegativeOffsets", 25, 80, 24, 80, Place::kCentre, -3, -1, {0, 0, 0, 0, 24, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Placing, BelowTheMinimumShowsNothing) {
  EXPECT_TRUE(TerminalShows(25, 80, kMinRows, kMinCols));
  EXPECT_FALSE(TerminalShows(25, 80, kMinRows - 1, 80));
  EXPECT_FALSE(TerminalShows(25, 80, 25, kMinCols - 1));
  EXPECT_FALSE(TerminalShows(25, 80, 0, 0));
  // A screen smaller than the minimum needs only its own size.
  EXPECT_TRUE(TerminalShows(3, 4, 3, 4));
  EXPECT_FALSE(TerminalShows(3, 4, 2, 4));
}

TEST(PlaceNamed, TheNamesAndNothingElse) {
  EXPECT_EQ(PlaceNamed("centre"), Place::kCentre);
  EXPECT_EQ(PlaceNamed("center"), Place::kCentre);
  EXPECT_EQ(PlaceNamed("top-left"), Place::kTopLeft);
  for (const char* other : {"", "Centre", "top", "topleft", "middle"})
    EXPECT_EQ(PlaceNamed(other), std::nullopt);
}

struct CellCase {
  const char* name;
  View view;
  int term_row, term_col, screen_row, screen_col;  // 1-based
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }
class ScreenCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(ScreenCells, UnderATerminalCell) {
  const CellCase& c = GetParam();
  int row = c.term_row, col = c.term_col;
  TerminalToScreen(c.view, row, col);
  EXPECT_EQ(row, c.screen_row);
  EXPECT_EQ(col, c.screen_col);
}

INSTANTIATE_TEST_SUITE_P(Views, ScreenCells,
                         ::testing::Values(CellCase{"CentredCorner", {7, 20, 0, 0, 25, 80}, 8, 21, 1, 1},
                                           CellCase{"CentredLast", {7, 20, 0, 0, 25, 80}, 32, 100, 25, 80},
                                           CellCase{"MarginAboveLeft", {7, 20, 0, 0, 25, 80}, 1, 1, 1, 1},
                                           CellCase{
                                               "MarginBelowRight", {7, 20, 0, 0, 25, 80}, 40, 120, 25, 80},
                                           CellCase{"ScrolledDown", {0, 0, 1, 0, 24, 80}, 1, 5, 2, 5},
                                           CellCase{"ScrolledAcross", {0, 0, 5, 20, 20, 60}, 10, 60, 15, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx415
