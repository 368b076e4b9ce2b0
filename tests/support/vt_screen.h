#pragma once
// A small terminal emulator for the benchmark and the tests: it follows what a program
// writes to an xterm (text, cursor moves, erases, insertions, scrolling,
// colours, the line-drawing set, the modes the key encoding depends on) on
// a grid of cells, so that the cells that changed between two moments can
// be counted and the screen's text checked.

#include <cstdint>
#include <string>
#include <vector>

namespace qx415::testing {

// How a cell looks apart from its character.
struct Look {
  int fg = -1, bg = -1;  // -1 the terminal's default, else 0-255
  bool bold = false, dim = false, italic = false, underline = false, blink = false,
       reverse = false, invisible = false;
  friend bool operator==(const Look&, const Look&) = default;
};

struct Cell {
  char32_t ch = U' ';
  Look look;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class VtScreen {
 public:
  VtScreen(int rows, int cols);
  void Feed(const std::string& bytes);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  std::string RowText(int row) const;  // UTF-8
  bool Contains(const std::string& utf8) const;
  // Keypad transmit mode (DECCKM): cursor keys are sent as ESC O x.
  bool application_cursor() const { return app_cursor_; }
  // The pen that the next character would be drawn with.
  const Look& pen() const { return pen_; }

 private:
  size_t Index(int row, int col) const { return size_t(row) * size_t(cols_) + size_t(col); }
  Cell Blank() const;
  void Put(char32_t u);
  void LineFeed();
  void ReverseLineFeed();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void EraseCells(int row, int from, int to);
  void Escape(char final, const std::string& intermediates);
  void Csi(const std::string& seq, char final);
  void PrivateMode(int mode, bool on);
  void Sgr(const std::vector<int>& p);

  int rows_, cols_;
  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  bool wrap_pending_ = false;
  int top_ = 0, bottom_;  // scrolling region, inclusive
  Look pen_;
  bool autowrap_ = true;
  bool insert_mode_ = false;
  bool alternate_ = false;
  bool app_cursor_ = false;
  bool g0_line_drawing_ = false, g1_line_drawing_ = false, shifted_out_ = false;
  char32_t last_graphic_ = U' ';
  struct Saved {
    int row = 0, col = 0;
    Look pen;
    bool g0_line_drawing = false;
  } saved_;
  std::vector<Cell> main_screen_;  // kept while the alternate screen shows

  enum class State { kGround, kEscape, kCsi, kString, kStringEscape };
  State state_ = State::kGround;
  std::string seq_;
  char32_t utf8_ = 0;
  int utf8_left_ = 0;
};

// The fewest bytes that could turn `before` into `after` on an xterm: the
// changed cells' glyphs in UTF-8, one cursor move (ESC [ row ; col H) per
// run of changed cells, and the shortest colour change (SGR) wherever the
// look changes along the changed cells, starting from the pen the
// terminal had.
size_t LowerBound(const VtScreen& before, const VtScreen& after);

}  // namespace qx415::testing
