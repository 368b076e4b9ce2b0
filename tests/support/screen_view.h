#pragma once
// The screen as the tests read it, whether a machine's or a dump's that
// the headless program wrote: text, attributes and cursor. Rows and
// columns count from 1; a cell outside the screen fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx415 {
class Machine;
}

namespace qx415::testing {

class ScreenView {
 public:
  ScreenView() = default;
  // The machine's screen as it is now.
  explicit ScreenView(const Machine& m);
  // A dump: rows of UTF-8 text, one character a cell, and (when the dump
  // has them) rows of attribute bytes in hex.
  ScreenView(const std::vector<std::string>& rows, const std::vector<std::string>& attrs, int cursor_row,
             int cursor_col, bool cursor_hidden);

  int Height() const { return rows_; }
  int Width() const { return cols_; }
  std::string Row(int row) const;                     // UTF-8
  std::string Text(int row, int col, int len) const;  // part of a row, UTF-8
  std::string Attrs(int row) const;                   // attribute bytes in hex
  uint8_t Char(int row, int col) const;               // code page 437
  uint8_t Attr(int row, int col) const;
  // The first row whose text holds `text`, or 0.
  int FindRow(std::string_view text) const;
  // Every cell (character and attribute), to compare screens.
  std::string Cells() const;
  // Whether every cell of the rectangle has `attr`.
  bool AllAttr(int row, int col, int rows, int len, uint8_t attr) const;
  // The same, naming the first cell that has not.
  ::testing::AssertionResult AttrRun(int row, int col, int len, uint8_t attr) const;
  ::testing::AssertionResult AttrBlock(int row, int col, int rows, int len, uint8_t attr) const;

  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_hidden() const { return cursor_hidden_; }

 private:
  bool OnScreen(int row, int col) const;
  size_t Index(int row, int col) const { return size_t(row - 1) * size_t(cols_) + size_t(col - 1); }

  int rows_ = 0, cols_ = 0;
  std::vector<char32_t> glyphs_;
  std::vector<uint8_t> chars_;  // the machine's own, or the glyphs' in code page 437
  std::vector<uint8_t> attrs_;  // empty for a dump without attributes
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_hidden_ = false;
};

// `s` written n times (for lines of box characters).
std::string Repeat(const std::string& s, int n);
inline std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

}  // namespace qx415::testing
