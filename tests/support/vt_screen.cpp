/*
 * Plays a terminal's part on a grid of cells. Feed hands bytes one at a time to Byte, a state
 * machine that keeps its place between calls, so a sequence may be split anywhere. Plain text goes
 * through Ground to Put, and finished sequences go to Escape or Csi, which move the cursor, edit
 * cells or change the pen and modes. They share a cursor counted from 0, an inclusive scrolling
 * region and a pending wrap, while the public readers count from 1. LowerBound stands apart: it
 * compares two screens and adds up the bytes of a thrifty repaint.
 */
#include "support/vt_screen.h"

#include <algorithm>
#include <cstdlib>

#include <qx415/shared/cp437.h>

namespace qx415::testing {

namespace {

size_t Utf8Length(char32_t u) { return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4; }

// DEC special graphics (ESC ( 0) as xterm shows them: 5Fh to 7Eh.
char32_t LineDrawing(char32_t c) {
  // Indexed from 5Fh: 'q' is 71h, so it takes entry 18, the horizontal line.
  static constexpr char32_t kGlyphs[] = U" ◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";
  if (c < 0x5F || c > 0x7E) return c;
  return kGlyphs[c - 0x5F];
}

// An empty parameter counts as 0: "5;" gives {5, 0} and ";3" gives {0, 3}. An empty string gives
// no parameters at all, which lets callers tell a bare sequence from one that says 0.
std::vector<int> Params(const std::string& s) {
  std::vector<int> p;
  std::string cur;
  for (char ch : s) {
    if (ch == ';' || ch == ':') {
      p.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty() || !p.empty() || !s.empty()) p.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
  return p;
}

// The parameters that set one colour (30 foreground, 40 background).
std::string ColourParams(int colour, int base) {
  if (colour < 0) return std::to_string(base + 9);
  if (colour < 8) return std::to_string(base + colour);
  // The bright colours have codes of their own: 12 as a foreground gives 30 + 60 + 12 - 8 = 94.
  if (colour < 16) return std::to_string(base + 60 + colour - 8);
  if (colour < 256) return std::to_string(base + 8) + ";5;" + std::to_string(colour);
  // Drops the marker bit by which Rgb() keeps 24-bit colours apart from palette numbers.
  const int rgb = colour & 0xFFFFFF;
  return std::to_string(base + 8) + ";2;" + std::to_string(rgb >> 16) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

size_t SgrBytes(const std::vector<std::string>& params) {
  size_t len = 3;  // ESC [ ... m
  // Counts a semicolon before each parameter but the first: {"1", "31"} makes 3 + 1 + 3 = 7 bytes.
  for (size_t i = 0; i < params.size(); ++i) len += params[i].size() + (i ? 1 : 0);
  return len;
}

// The parameters that turn on what `to` has, from the default look.
std::vector<std::string> FromDefault(const Look& to) {
  std::vector<std::string> p;
  const std::pair<bool, const char*> flags[] = {{to.bold, "1"},      {to.dim, "2"},   {to.italic, "3"},
                                                {to.underline, "4"}, {to.blink, "5"}, {to.reverse, "7"},
                                                {to.invisible, "8"}};
  for (const auto& [on, code] : flags)
    if (on) p.push_back(code);
  if (to.fg >= 0) p.push_back(ColourParams(to.fg, 30));
  if (to.bg >= 0) p.push_back(ColourParams(to.bg, 40));
  return p;
}

// Length of the shortest SGR that changes the look `from` into `to`: the
// change alone, or a reset followed by what `to` has.
size_t SgrLength(const Look& from, const Look& to) {
  if (from == to) return 0;
  std::vector<std::string> change;
  if ((from.bold && !to.bold) || (from.dim && !to.dim)) {
    // Code 22 ends bold and dim together, so whichever of the two stays must be turned on again:
    // from bold and dim to dim alone takes "22;2".
    change.push_back("22");
    if (to.bold) change.push_back("1");
    if (to.dim) change.push_back("2");
  } else {
    if (to.bold && !from.bold) change.push_back("1");
    if (to.dim && !from.dim) change.push_back("2");
  }
  auto flag = [&](bool was, bool now, const char* on, const char* off) {
    if (was != now) change.push_back(now ? on : off);
  };
  flag(from.italic, to.italic, "3", "23");
  flag(from.underline, to.underline, "4", "24");
  flag(from.blink, to.blink, "5", "25");
  flag(from.reverse, to.reverse, "7", "27");
  flag(from.invisible, to.invisible, "8", "28");
  if (from.fg != to.fg) change.push_back(ColourParams(to.fg, 30));
  if (from.bg != to.bg) change.push_back(ColourParams(to.bg, 40));
  std::vector<std::string> reset = {""};  // an empty first parameter resets
  for (const std::string& p : FromDefault(to)) reset.push_back(p);
  // Going from bold, italic and underlined to the default look takes 11 bytes as "22;23;24" but
  // only 3 as a bare reset. When one colour changes and several flags stay, the change alone wins.
  return std::min(SgrBytes(change), SgrBytes(reset));
}

size_t Digits(int n) { return std::to_string(n).size(); }

}  // namespace

// Needs at least one row and one column, since the cursor starts on the first cell and Put writes
// there without a check.
VtScreen::VtScreen(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(size_t(rows) * size_t(cols)), bottom_(rows - 1) {}

void VtScreen::Resize(int rows, int cols) {
  std::vector<Cell> cells(size_t(rows) * size_t(cols));
  // Index still works with the old width here, so rows_ and cols_ may change only after this copy.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c) cells[size_t(r) * size_t(cols) + size_t(c)] = cells_[Index(r, c)];
  cells_ = std::move(cells);
  main_screen_.clear();
  rows_ = rows;
  cols_ = cols;
  top_ = 0;
  bottom_ = rows - 1;
  row_ = std::min(row_, rows - 1);
  col_ = std::min(col_, cols - 1);
  wrap_pending_ = false;
}

// Row and column must lie on the screen, as At does not check them; a length that runs past the
// right edge is cut short.
std::string VtScreen::Text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= cols_; ++c) qx415::AppendUtf8(out, At(row, c).ch);
  return out;
}

// Looks within a single row, so text that wrapped onto the next one is not found.
bool VtScreen::RowContains(int row, std::string_view utf8) const {
  return Row(row).find(utf8) != std::string::npos;
}

bool VtScreen::Contains(std::string_view utf8) const {
  for (int r = 1; r <= rows_; ++r)
    if (RowContains(r, utf8)) return true;
  return false;
}

// Answers from what was last set, so a mode not yet mentioned counts as off even if it starts on.
// Wrapping does start on, which is why autowrap() reads its own flag instead.
bool VtScreen::Mode(int mode) const {
  for (const auto& [m, on] : modes_)
    if (m == mode) return on;
  return mode == 25;  // a terminal starts with the cursor shown
}

bool VtScreen::mouse_reporting() const {
  for (int m : {9, 1000, 1002, 1003, 1005, 1006, 1015})
    if (Mode(m)) return true;
  return false;
}

// Erased cells take the current colours (xterm's background colour erase).
Cell VtScreen::Blank() const {
  Cell c;
  // Just the colours are copied: a reversed or underlined pen does not mark the erased cells.
  c.look.fg = pen_.fg;
  c.look.bg = pen_.bg;
  return c;
}

// Erases from `from` up to but not including `to`. Both are clamped to the row, so callers may
// pass col_ + n unchecked.
void VtScreen::EraseCells(int row, int from, int to) {
  for (int c = std::max(from, 0); c < std::min(to, cols_); ++c) cells_[Index(row, c)] = Blank();
}

void VtScreen::ScrollUp(int top, int bottom, int n) {
  // Scrolling by more than the region's height blanks the whole region.
  n = std::min(n, bottom - top + 1);
  // Goes from the top down, so that each row is read before it is overwritten; ScrollDown goes the
  // other way for the same reason.
  for (int r = top; r <= bottom; ++r)
    for (int c = 0; c < cols_; ++c)
      cells_[Index(r, c)] = r + n <= bottom ? cells_[Index(r + n, c)] : Blank();
}

void VtScreen::ScrollDown(int top, int bottom, int n) {
  n = std::min(n, bottom - top + 1);
  for (int r = bottom; r >= top; --r)
    for (int c = 0; c < cols_; ++c)
      cells_[Index(r, c)] = r - n >= top ? cells_[Index(r - n, c)] : Blank();
}

void VtScreen::LineFeed() {
  wrap_pending_ = false;
  // Scrolls only on the region's last row. Below the region the cursor moves down and then stays
  // on the last row. The column is kept either way.
  if (row_ == bottom_)
    ScrollUp(top_, bottom_, 1);
  else if (row_ < rows_ - 1)
    ++row_;
}

void VtScreen::ReverseLineFeed() {
  wrap_pending_ = false;
  if (row_ == top_)
    ScrollDown(top_, bottom_, 1);
  else if (row_ > 0)
    --row_;
}

void VtScreen::Put(char32_t u) {
  const bool line_drawing = shifted_out_ ? g1_line_drawing_ : g0_line_drawing_;
  if (line_drawing) u = LineDrawing(u);
  // A character in the last column leaves the cursor there and only marks a wrap as due; the next
  // character carries it out. A carriage return in between cancels it, so a full row followed by
  // CR LF does not skip a row.
  if (wrap_pending_ && autowrap_) {
    col_ = 0;
    LineFeed();
  }
  wrap_pending_ = false;
  if (insert_mode_)
    for (int c = cols_ - 1; c > col_; --c) cells_[Index(row_, c)] = cells_[Index(row_, c - 1)];
  cells_[Index(row_, col_)] = Cell{u, pen_};
  // Kept after translation. A repeat passes through LineDrawing once more, which leaves the drawn
  // glyphs as they are.
  last_graphic_ = u;
  if (col_ == cols_ - 1)
    wrap_pending_ = autowrap_;
  else
    ++col_;
}

void VtScreen::Sgr(const std::vector<int>& p) {
  if (p.empty()) {
    pen_ = Look{};
    return;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    switch (v) {
      case 0: pen_ = Look{}; break;
      case 1: pen_.bold = true; break;
      case 2: pen_.dim = true; break;
      case 3: pen_.italic = true; break;
      case 4: pen_.underline = true; break;
      case 5:
      case 6: pen_.blink = true; break;
      case 7: pen_.reverse = true; break;
      case 8: pen_.invisible = true; break;
      case 21:
      case 22: pen_.bold = pen_.dim = false; break;
      case 23: pen_.italic = false; break;
      case 24: pen_.underline = false; break;
      case 25: pen_.blink = false; break;
      case 27: pen_.reverse = false; break;
      case 28: pen_.invisible = false; break;
      case 39: pen_.fg = -1; break;
      case 49: pen_.bg = -1; break;
      case 38:
      case 48: {
        int& target = v == 38 ? pen_.fg : pen_.bg;
        if (i + 2 < p.size() && p[i + 1] == 5) {
          target = p[i + 2];
          // Steps over the colour's own numbers; otherwise the 5 and 1 of "38;5;1" would turn on
          // blink and bold.
          i += 2;
        } else if (i + 4 < p.size() && p[i + 1] == 2) {
          // The same form as Rgb(): "38;2;255;0;16" gives 0x1FF0010.
          target = 0x1000000 | (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
          i += 4;
        }
        break;
      }
      default:
        if (v >= 30 && v <= 37) pen_.fg = v - 30;
        else if (v >= 40 && v <= 47) pen_.bg = v - 40;
        else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
        else if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
        break;
    }
  }
}

void VtScreen::PrivateMode(int mode, bool on) {
  // Records the mode even when nothing below acts on it, so that Mode can answer for mouse
  // reports, cursor keys and cursor visibility.
  bool known = false;
  for (auto& [m, value] : modes_)
    if (m == mode) value = on, known = true;
  if (!known) modes_.emplace_back(mode, on);
  switch (mode) {
    case 7: autowrap_ = on; break;
    case 47:
    case 1047:
    case 1049:
      // Switching on twice must do nothing, or the alternate screen's cells would replace the main
      // screen's kept copy.
      if (on == alternate_) break;
      alternate_ = on;
      if (on) {
        if (mode == 1049) saved_ = Saved{row_, col_, pen_, g0_line_drawing_};
        main_screen_ = cells_;
        std::fill(cells_.begin(), cells_.end(), Blank());
      } else {
        cells_ = main_screen_;
        if (mode == 1049) {
          row_ = saved_.row;
          col_ = saved_.col;
          pen_ = saved_.pen;
          g0_line_drawing_ = saved_.g0_line_drawing;
        }
      }
      break;
    default: break;
  }
}

void VtScreen::EraseDisplay(int how) {
  if (how == 0) {
    EraseCells(row_, col_, cols_);
    for (int r = row_ + 1; r < rows_; ++r) EraseCells(r, 0, cols_);
  } else if (how == 1) {
    for (int r = 0; r < row_; ++r) EraseCells(r, 0, cols_);
    // The cursor's own cell is erased too, hence the + 1.
    EraseCells(row_, 0, col_ + 1);
  } else {
    for (int r = 0; r < rows_; ++r) EraseCells(r, 0, cols_);
    // Erasing from the home position with 0 blanks the same cells but is not counted.
    if (how == 2 || how == 3) ++clears_;
  }
}

void VtScreen::Csi(const std::string& seq, char final) {
  std::string body = seq;
  const char marker = !body.empty() && std::string("?>=<").find(body[0]) != std::string::npos ? body[0] : 0;
  if (marker) body.erase(0, 1);
  std::string intermediates;
  // Intermediates stand between the parameters and the final byte, so they are taken off the end.
  while (!body.empty() && body.back() >= 0x20 && body.back() <= 0x2F) {
    intermediates.insert(intermediates.begin(), body.back());
    body.pop_back();
  }
  const std::vector<int> p = Params(body);
  if (marker == '?') {
    if (final == 'h' || final == 'l')
      for (int mode : p) PrivateMode(mode, final == 'h');
    return;
  }
  if (marker || !intermediates.empty()) return;  // cursor shapes, reports, soft reset
  // A missing or zero parameter takes the default: "ESC [ ; 5 H" goes to row 1, column 5.
  auto arg = [&](size_t i, int def) { return i < p.size() && p[i] > 0 ? p[i] : def; };
  const int n = arg(0, 1);
  // A colour change at the right edge must leave the wrap due, or the next character would
  // overwrite the last column.
  if (final != 'm') wrap_pending_ = false;
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::min(arg(0, 1), rows_) - 1;
      col_ = std::min(arg(1, 1), cols_) - 1;
      break;
    // The region's edge stops a cursor that starts on its inner side; one already above the top
    // edge may go on to the first row. Moving down works likewise.
    case 'A': row_ = std::max(row_ >= top_ ? top_ : 0, row_ - n); break;
    case 'B':
    case 'e': row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + n); break;
    case 'C':
    case 'a': col_ = std::min(cols_ - 1, col_ + n); break;
    case 'D': col_ = std::max(0, col_ - n); break;
    case 'E': row_ = std::min(bottom_, row_ + n); col_ = 0; break;
    case 'F': row_ = std::max(top_, row_ - n); col_ = 0; break;
    case 'G':
    case '`': col_ = std::min(n, cols_) - 1; break;
    case 'd': row_ = std::min(n, rows_) - 1; break;
    case 'K': {
      // Read directly rather than through arg because the default here is 0: to the end of the
      // row, 1 up to and including the cursor, otherwise the whole row.
      const int mode = p.empty() ? 0 : p[0];
      EraseCells(row_, mode == 0 ? col_ : 0, mode == 1 ? col_ + 1 : cols_);
      break;
    }
    case 'J': EraseDisplay(p.empty() ? 0 : p[0]); break;
    case 'X': EraseCells(row_, col_, col_ + n); break;
    case '@':
      // Works from the right so that cells are read before they are overwritten. With the cursor
      // at index 3 and n = 2, index 5 takes the cell from 3, and 3 and 4 become blank. Deleting
      // below runs from the left for the same reason.
      for (int c = cols_ - 1; c >= col_; --c)
        cells_[Index(row_, c)] = c - n >= col_ ? cells_[Index(row_, c - n)] : Blank();
      break;
    case 'P':
      for (int c = col_; c < cols_; ++c)
        cells_[Index(row_, c)] = c + n < cols_ ? cells_[Index(row_, c + n)] : Blank();
      break;
    case 'L':
      // Treats the cursor's row as the top of a smaller region, so rows above it and below bottom_
      // stay put. Outside the region nothing is inserted.
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, n);
      col_ = 0;
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, n);
      col_ = 0;
      break;
    case 'S': ScrollUp(top_, bottom_, n); break;
    case 'T': ScrollDown(top_, bottom_, n); break;
    case 'r': {
      // "5;20r" sets rows 4 to 19 counted from 0, and a bare "r" the whole screen. A region of
      // fewer than two rows is ignored.
      const int top = arg(0, 1) - 1, bottom = std::min(arg(1, rows_), rows_) - 1;
      if (top < bottom) {
        top_ = top;
        bottom_ = bottom;
        row_ = col_ = 0;
      }
      break;
    }
    case 'b':
      for (int i = 0; i < n; ++i) Put(last_graphic_);
      break;
    case 's': saved_ = Saved{row_, col_, pen_, g0_line_drawing_}; break;
    case 'u':
      // Restores the position alone, unlike ESC 8, though both read the same saved_, which mode
      // 1049 also writes.
      row_ = saved_.row;
      col_ = saved_.col;
      break;
    case 'h':
    case 'l':
      for (int mode : p)
        if (mode == 4) insert_mode_ = final == 'h';
      break;
    case 'm': Sgr(p); break;
    default: break;
  }
}

void VtScreen::Escape(char final, const std::string& intermediates) {
  // ESC ( sets G0 and ESC ) sets G1. '0' chooses line drawing and any other final byte ends it;
  // shift out and shift in decide which of the two Put uses.
  if (intermediates == "(" || intermediates == ")") {
    (intermediates == "(" ? g0_line_drawing_ : g1_line_drawing_) = final == '0';
    return;
  }
  if (!intermediates.empty()) return;
  switch (final) {
    case '7': saved_ = Saved{row_, col_, pen_, g0_line_drawing_}; break;
    case '8':
      row_ = saved_.row;
      col_ = saved_.col;
      pen_ = saved_.pen;
      g0_line_drawing_ = saved_.g0_line_drawing;
      wrap_pending_ = false;
      break;
    case 'D': LineFeed(); break;
    case 'E':
      col_ = 0;
      LineFeed();
      break;
    case 'M': ReverseLineFeed(); break;
    // Starts afresh at the same size: the modes, the saved cursor and the count of clears go as
    // well.
    case 'c': *this = VtScreen(rows_, cols_); break;
    default: break;  // keypad modes and the like
  }
}

void VtScreen::Feed(std::string_view bytes) {
  for (char b : bytes) Byte(static_cast<uint8_t>(b));
}

void VtScreen::Byte(uint8_t b) {
  if (b == 0x18 || b == 0x1A) {  // CAN and SUB end any sequence
    state_ = State::kGround;
    utf8_ = Utf8Reader{};
    return;
  }
  // Strings are left out because there an ESC may begin the terminator, which kStringEscape
  // checks.
  if (b == 0x1B && (state_ == State::kEscape || state_ == State::kCsi)) {  // a new sequence ends the one before
    state_ = State::kEscape;
    seq_.clear();
    return;
  }
  switch (state_) {
    case State::kGround: Ground(b); break;
    case State::kEscape:
      if (seq_.empty() && b == '[') {
        state_ = State::kCsi;
      } else if (seq_.empty() && (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_')) {
        // The text of such a string, a window title for instance, is dropped up to BEL or ESC \.
        state_ = State::kString;
      } else if (b >= 0x20 && b <= 0x2F) {
        seq_ += static_cast<char>(b);
      } else {
        Escape(static_cast<char>(b), seq_);
        state_ = State::kGround;
      }
      break;
    case State::kCsi:
      if (b >= 0x40 && b <= 0x7E) {
        Csi(seq_, static_cast<char>(b));
        state_ = State::kGround;
      } else {
        seq_ += static_cast<char>(b);
      }
      break;
    case State::kString:
      if (b == 0x07) state_ = State::kGround;
      else if (b == 0x1B) state_ = State::kStringEscape;
      break;
    case State::kStringEscape: state_ = b == '\\' ? State::kGround : State::kString; break;
  }
}

void VtScreen::Ground(uint8_t b) {
  // While a character is unfinished even an ASCII byte goes to the reader, so that a character cut
  // short is noticed.
  if (b >= 0x80 || utf8_.InTheMiddle()) {
    const bool broken_off = utf8_.InTheMiddle();
    char32_t u = 0;
    switch (utf8_.Feed(b, u)) {
      case Utf8Reader::Result::kMore: return;
      case Utf8Reader::Result::kChar: Put(u); return;
      case Utf8Reader::Result::kInvalid:
        Put(U'\uFFFD');
        // Only after a broken character: a stray byte that is invalid by itself would otherwise be
        // taken again without end.
        if (broken_off) Ground(b);  // the byte that broke a character is taken afresh
        return;
    }
  }
  if (b == 0x1B) {
    state_ = State::kEscape;
    seq_.clear();
  } else if (b == '\r') {
    col_ = 0;
    wrap_pending_ = false;
  } else if (b == '\n' || b == '\v' || b == '\f') {
    LineFeed();
  } else if (b == '\b') {
    wrap_pending_ = false;
    if (col_ > 0) --col_;
  } else if (b == '\t') {
    // Tab stops stand every 8 columns: index 10 moves to (10 / 8 + 1) * 8 = 16, and index 77 of 80
    // columns stops at 79.
    col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8);
  } else if (b == 0x0E) {
    shifted_out_ = true;
  } else if (b == 0x0F) {
    shifted_out_ = false;
  } else if (b >= 0x20 && b != 0x7F) {
    Put(b);
  }  // bell and other controls show nothing
}

// `before` must be at least as large as `after`, since its cells are read at the same positions
// without a check.
size_t LowerBound(const VtScreen& before, const VtScreen& after) {
  size_t bytes = 0;
  Look pen = before.pen();
  for (int r = 1; r <= after.rows(); ++r) {
    // Each row begins a new run, so changes at the end of one row and the start of the next cost
    // two moves.
    bool in_run = false;
    for (int c = 1; c <= after.cols(); ++c) {
      const Cell& now = after.At(r, c);
      if (now == before.At(r, c)) {
        in_run = false;
        continue;
      }
      // A move to row 5, column 12 costs 4 + 1 + 2 = 7 bytes.
      if (!in_run) bytes += 4 + Digits(r) + Digits(c);  // ESC [ r ; c H
      in_run = true;
      bytes += SgrLength(pen, now.look);
      // The pen carries over gaps and rows, so a later run in the same look pays nothing for
      // colour.
      pen = now.look;
      bytes += Utf8Length(now.ch);
    }
  }
  return bytes;
}

}  // namespace qx415::testing
