#pragma once
// A small terminal emulator for the tests and the benchmark: it follows
// what a program writes to an xterm (text, cursor moves, erases,
// insertions, scrolling, colours to 24 bits, the line-drawing set) on a
// grid of cells, and keeps the modes a program turns on and must turn off
// again (alternate screen, mouse reports, cursor visibility, keypad,
// wrap). Fed with the bytes the program wrote, in any pieces.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/utf8.h"

namespace qx415::testing {

// A 24-bit colour as Look holds it, apart from the palette's numbers.
constexpr int Rgb(int r, int g, int b) { return 1 << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF); }

// How a cell looks apart from its character.
struct Look {
  int fg = -1, bg = -1;  // -1 the terminal's default, else 0-255 or Rgb()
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
  void Feed(std::string_view bytes);
  // The window changes size: what fits stays, the rest is cut off.
  void Resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Rows and columns count from 1, as the program's screen does.
  const Cell& At(int row, int col) const { return cells_[Index(row - 1, col - 1)]; }
  std::string Text(int row, int col, int len) const;  // UTF-8
  std::string Row(int row) const { return Text(row, 1, cols_); }
  bool RowContains(int row, std::string_view utf8) const;
  bool Contains(std::string_view utf8) const;
  int cursor_row() const { return row_ + 1; }
  int cursor_col() const { return col_ + 1; }
  // The pen that the next character would be drawn with.
  const Look& pen() const { return pen_; }

  bool alt_screen() const { return alternate_; }
  bool cursor_visible() const { return Mode(25); }
  bool autowrap() const { return autowrap_; }
  // Keypad transmit mode (DECCKM): cursor keys are sent as ESC O x.
  bool application_cursor() const { return Mode(1); }
  // Any mouse report mode: X10, normal, button or any motion tracking,
  // or the SGR or UTF-8 encodings.
  bool mouse_reporting() const;
  int clears() const { return clears_; }  // whole-screen erases seen

 private:
  enum class State { kGround, kEscape, kCsi, kString, kStringEscape };

  size_t Index(int row, int col) const { return size_t(row) * size_t(cols_) + size_t(col); }
  bool Mode(int mode) const;
  Cell Blank() const;
  void Byte(uint8_t b);
  void Ground(uint8_t b);
  void Put(char32_t u);
  void LineFeed();
  void ReverseLineFeed();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void EraseCells(int row, int from, int to);
  void EraseDisplay(int how);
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
  std::vector<std::pair<int, bool>> modes_;  // private modes as last set
  bool g0_line_drawing_ = false, g1_line_drawing_ = false, shifted_out_ = false;
  char32_t last_graphic_ = U' ';
  struct Saved {
    int row = 0, col = 0;
    Look pen;
    bool g0_line_drawing = false;
  } saved_;
  std::vector<Cell> main_screen_;  // kept while the alternate screen shows
  int clears_ = 0;

  State state_ = State::kGround;
  std::string seq_;
  Utf8Reader utf8_;
};

// The fewest bytes that could turn `before` into `after` on an xterm: the
// changed cells' glyphs in UTF-8, one cursor move (ESC [ row ; col H) per
// run of changed cells, and the shortest colour change (SGR) wherever the
// look changes along the changed cells, starting from the pen the
// terminal had.
size_t LowerBound(const VtScreen& before, const VtScreen& after);

}  // namespace qx415::testing
