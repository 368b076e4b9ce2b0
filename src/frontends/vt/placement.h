#pragma once
// Where the PC's screen stands on a terminal of another size. A terminal
// at least as large shows all of it, in its middle or in its top left
// corner; one smaller in a direction, down to a minimum, shows from its
// top left corner the part of the screen that a viewport chooses; one
// smaller still cannot show it.

#include <optional>
#include <string_view>

namespace qx415 {

enum class Place { kCentre, kTopLeft };

// "centre" (or "center") and "top-left"; nothing for any other name.
std::optional<Place> PlaceNamed(std::string_view name);

// The smallest terminal that shows the screen: 12 rows hold the menu bar
// with the tallest pull-down under it, 40 columns the widest of the
// demonstration's windows and the PC's own 40-column modes. A screen
// smaller than that needs only its own size.
constexpr int kMinRows = 12, kMinCols = 40;
int MinimumRows(int screen_rows);
int MinimumCols(int screen_cols);
bool TerminalShows(int screen_rows, int screen_cols, int term_rows, int term_cols);

// What the terminal shows of the screen: `rows` x `cols` cells from the
// screen's row `top` and column `left`, drawn from the terminal's row
// `term_row` and column `term_col` (all 0-based).
struct View {
  int term_row = 0, term_col = 0;
  int top = 0, left = 0;
  int rows = 0, cols = 0;
  friend bool operator==(const View&, const View&) = default;
};

// The view of a screen of `screen_rows` x `screen_cols` on a terminal
// that shows it: the whole screen placed as `place` says where it fits in
// a direction, else as much as fits from the viewport's `top` or `left`
// (kept inside the screen). Centring rounds towards the top left.
View PlaceScreen(int screen_rows, int screen_cols, int term_rows, int term_cols, Place place, int top,
                 int left);

// The screen cell under terminal cell (`row`, `col`), both 1-based, in
// place: a cell outside the view gives the nearest one on the screen.
void TerminalToScreen(const View& view, int& row, int& col);

}  // namespace qx415
