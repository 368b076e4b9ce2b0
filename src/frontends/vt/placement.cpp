/*
 * Fits the PC screen into a terminal of another size and maps terminal cells back to screen cells.
 * Rows and columns are placed independently by the same rule, and the resulting View is what
 * TerminalToScreen later inverts.
 */
#include "frontends/vt/placement.h"

#include <algorithm>

namespace qx415 {

namespace {

// One direction of the view: where the part shown starts on the terminal
// and on the screen, and how long it is.
struct Stretch {
  int term_start, screen_start, length;
};

// A larger terminal leaves margins and ignores the offset: 80 columns centred in 100 start at 10.
// A smaller one shows a window whose offset is clamped: 25 rows in 20 with offset 9 start at 5.
Stretch PlaceAlong(int screen, int term, bool centre, int offset) {
  if (term >= screen) return {centre ? (term - screen) / 2 : 0, 0, screen};
  return {0, std::clamp(offset, 0, screen - term), term};
}

int ScreenCellAlong(int term_cell, int term_start, int screen_start, int length) {
  return screen_start + std::clamp(term_cell - term_start, 0, length - 1);
}

}  // namespace

std::optional<Place> PlaceNamed(std::string_view name) {
  if (name == "centre" || name == "center") return Place::kCentre;
  if (name == "top-left") return Place::kTopLeft;
  return std::nullopt;
}

int MinimumRows(int screen_rows) { return std::min(screen_rows, kMinRows); }
int MinimumCols(int screen_cols) { return std::min(screen_cols, kMinCols); }

bool TerminalShows(int screen_rows, int screen_cols, int term_rows, int term_cols) {
  return term_rows >= MinimumRows(screen_rows) && term_cols >= MinimumCols(screen_cols);
}

View PlaceScreen(int screen_rows, int screen_cols, int term_rows, int term_cols, Place place, int top,
                 int left) {
  const bool centre = place == Place::kCentre;
  const Stretch down = PlaceAlong(screen_rows, term_rows, centre, top);
  const Stretch across = PlaceAlong(screen_cols, term_cols, centre, left);
  return {down.term_start,     across.term_start, down.screen_start,
          across.screen_start, down.length,       across.length};
}

void TerminalToScreen(const View& view, int& row, int& col) {
  // An empty view would give the clamp an upper bound below its lower one, so the position stays
  // unchanged.
  if (view.rows <= 0 || view.cols <= 0) return;
  // Positions are 1-based, the view 0-based. Cells in a margin go to the nearest shown edge.
  row = 1 + ScreenCellAlong(row - 1, view.term_row, view.top, view.rows);
  col = 1 + ScreenCellAlong(col - 1, view.term_col, view.left, view.cols);
}

}  // namespace qx415
