#pragma once
// A small terminal emulator for the benchmark: it follows what a program
// writes (text, cursor moves, erases, colours) on a grid of cells, so that
// the cells that changed between two moments can be counted.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Cell {
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // -1 default, 0-255 indexed
  bool bold = false, blink = false, reverse = false, underline = false;
  friend bool operator==(const Cell&, const Cell&) = default;
  bool SameLook(const Cell& o) const {
    return fg == o.fg && bg == o.bg && bold == o.bold && blink == o.blink && reverse == o.reverse &&
           underline == o.underline;
  }
};

class VtScreen {
 public:
  VtScreen(int rows, int cols);
  void Feed(const std::string& bytes);
  const Cell& At(int row, int col) const { return cells_[row * cols_ + col]; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::string RowText(int row) const;  // UTF-8
  bool Contains(const std::string& utf8) const;
  bool application_cursor() const { return app_cursor_; }

 private:
  void Put(char32_t u);
  void Csi(const std::string& params, char final, bool priv);
  void Sgr(const std::vector<int>& p);
  void ScrollUp();

  int rows_, cols_;
  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  Cell pen_;
  bool app_cursor_ = false;
  bool line_drawing_ = false;
  // Parser state.
  enum class State { kGround, kEscape, kCsi, kOsc, kCharset } state_ = State::kGround;
  std::string seq_;
  char32_t utf8_ = 0;
  int utf8_left_ = 0;
};

// The fewest bytes that could turn `before` into `after`: the changed
// cells' glyphs, one cursor move per run of changed cells and one colour
// change per change of look along the changed cells.
size_t LowerBound(const VtScreen& before, const VtScreen& after);

}  // namespace bench
