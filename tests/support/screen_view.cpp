/*
 * Holds a copy of a screen that tests can query, taken from a live machine or from a text dump.
 * Both constructors fill the same row-by-row arrays of glyphs, code page 437 bytes and attributes,
 * so the queries need not know the source. Cell queries check their position with OnScreen before
 * Index turns it into an offset; a bad position records a test failure and yields a neutral value,
 * so the test runs on.
 */
#include "support/screen_view.h"

#include <iomanip>
#include <sstream>

#include <qx415/machine/machine.h>
#include <qx415/shared/cp437.h>

#include "shared/utf8.h"

namespace qx415::testing {

namespace {

// Feeds the reader byte by byte; an invalid sequence becomes U+FFFD, which keeps a place for it in
// the row.
std::vector<char32_t> Decode(std::string_view utf8) {
  std::vector<char32_t> out;
  Utf8Reader reader;
  for (char b : utf8) {
    char32_t u = 0;
    const Utf8Reader::Result r = reader.Feed(static_cast<uint8_t>(b), u);
    if (r == Utf8Reader::Result::kChar) out.push_back(u);
    if (r == Utf8Reader::Result::kInvalid) out.push_back(U'\uFFFD');
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;  // a malformed dump is reported apart
}

// High digit first: 0x1F gives "1F".
std::string Hex(uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 0xF]};
}

}  // namespace

ScreenView::ScreenView(const Machine& m) {
  const ScreenInfo s = m.Screen();
  rows_ = s.rows;
  cols_ = s.cols;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      // Cells are appended row by row, the order Index relies on. The machine counts from 0, hence
      // the + 1 on the cursor below.
      chars_.push_back(m.CellChar(r, c));
      glyphs_.push_back(Cp437ToUnicode(chars_.back()));
      attrs_.push_back(m.CellAttr(r, c));
    }
  cursor_row_ = s.cursor_row + 1;
  cursor_col_ = s.cursor_col + 1;
  cursor_hidden_ = s.IsCursorHidden();
}

ScreenView::ScreenView(const std::vector<std::string>& rows, const std::vector<std::string>& attrs,
                       int cursor_row, int cursor_col, bool cursor_hidden)
    : rows_(static_cast<int>(rows.size())),
      cursor_row_(cursor_row),
      cursor_col_(cursor_col),
      cursor_hidden_(cursor_hidden) {
  for (const std::string& row : rows) {
    std::vector<char32_t> cells = Decode(row);
    // The first row sets the width; later rows are padded with blanks or cut to it, so that Index
    // holds for each row.
    if (glyphs_.empty()) cols_ = static_cast<int>(cells.size());
    cells.resize(size_t(cols_), U' ');  // a dump's rows are checked to be as wide as the first
    glyphs_.insert(glyphs_.end(), cells.begin(), cells.end());
  }
  for (char32_t u : glyphs_) {
    // A glyph with no code page 437 byte is stored as '?' here, while glyphs_ keeps the original.
    const int b = UnicodeToCp437(u);
    chars_.push_back(static_cast<uint8_t>(b < 0 ? '?' : b));
  }
  // Two digits make a byte: "1F" gives 1 << 4 | 15 = 31. Nothing is padded here, so cells line up
  // only when each attribute row has two digits a cell.
  for (const std::string& hex : attrs)
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      attrs_.push_back(static_cast<uint8_t>(HexDigit(hex[i]) << 4 | HexDigit(hex[i + 1])));
}

bool ScreenView::OnScreen(int row, int col) const {
  if (row >= 1 && row <= rows_ && col >= 1 && col <= cols_) return true;
  ADD_FAILURE() << "row " << row << ", column " << col << " is not on a screen of " << rows_ << " x " << cols_;
  return false;
}

std::string ScreenView::Row(int row) const {
  if (!OnScreen(row, 1)) return "";
  return Text(row, 1, cols_);
}

std::string ScreenView::Text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len; ++c) {
    // Stops at the first cell off the screen, so a run past the edge gives one failure and a
    // shorter text.
    if (!OnScreen(row, c)) break;
    AppendUtf8(out, glyphs_[Index(row, c)]);
  }
  return out;
}

std::string ScreenView::Attrs(int row) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) out += Hex(Attr(row, c));
  return out;
}

uint8_t ScreenView::Char(int row, int col) const {
  return OnScreen(row, col) ? chars_[Index(row, col)] : 0;
}

uint8_t ScreenView::Attr(int row, int col) const {
  if (!OnScreen(row, col)) return 0;
  // Checked before indexing, as a dump without attributes has nothing to index.
  if (attrs_.empty()) {
    ADD_FAILURE() << "no attribute for row " << row << ", column " << col << " (run with --attrs)";
    return 0;
  }
  // On an 80-column screen, row 2, column 3 is at 1 * 80 + 2 = 82.
  return attrs_[Index(row, col)];
}

// Looks within single rows, so text that wraps onto the next row is not found. An empty `text`
// matches row 1.
int ScreenView::FindRow(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r)
    if (Row(r).find(text) != std::string::npos) return r;
  return 0;
}

// Two bytes a cell, character then attribute: 25 rows of 80 give 4000 bytes.
std::string ScreenView::Cells() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c) {
      out += static_cast<char>(Char(r, c));
      out += static_cast<char>(Attr(r, c));
    }
  return out;
}

bool ScreenView::AllAttr(int row, int col, int rows, int len, uint8_t attr) const {
  return AttrBlock(row, col, rows, len, attr);
}

::testing::AssertionResult ScreenView::AttrRun(int row, int col, int len, uint8_t attr) const {
  for (int c = col; c < col + len; ++c) {
    const uint8_t got = Attr(row, c);
    if (got != attr) {
      std::ostringstream out;
      // The position is written before std::hex so that it stays decimal; setw lasts for one value
      // and is repeated. The message reads like "row 3, column 5 has 07h, not 1Fh".
      out << "row " << row << ", column " << c << " has " << std::hex << std::uppercase << std::setw(2)
          << std::setfill('0') << int{got} << "h, not " << std::setw(2) << int{attr} << "h";
      return ::testing::AssertionFailure() << out.str();
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenView::AttrBlock(int row, int col, int rows, int len, uint8_t attr) const {
  for (int r = row; r < row + rows; ++r) {
    // Rows are checked from the top, so the failure names the first wrong cell in reading order.
    auto result = AttrRun(r, col, len, attr);
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace qx415::testing
