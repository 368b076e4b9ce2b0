/*
 * Turns a stream of terminal output into a grid of styled cells, and prices in bytes the repaint
 * from one grid to another. Feed runs a state machine over the bytes, sending glyphs to Put and
 * finished control sequences to Csi, which moves the cursor, erases, or passes colour changes to
 * Sgr. Sgr only alters pen_, the look that Put and the erases then stamp into cells. LowerBound
 * compares two such grids cell by cell, using SgrLength for changes of look and Utf8Length for
 * glyphs.
 */
#include "vt_screen.h"

#include <cstdlib>

namespace bench {

namespace {

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

size_t Utf8Length(char32_t u) { return u < 0x80 ? 1 : u < 0x800 ? 2 : 3; }

// DEC special graphics, as the line-drawing set shows them.
char32_t LineDrawing(char c) {
  // Characters without a case pass through unchanged, so ordinary text sent while the set is on
  // still reaches the grid.
  switch (c) {
    case 'j': return U'┘';
    case 'k': return U'┐';
    case 'l': return U'┌';
    case 'm': return U'└';
    case 'n': return U'┼';
    case 'q': return U'─';
    case 't': return U'├';
    case 'u': return U'┤';
    case 'v': return U'┴';
    case 'w': return U'┬';
    case 'x': return U'│';
    case 'a': return U'▒';
    case '0': return U'█';
    default: return static_cast<char32_t>(c);
  }
}

// Length of the shortest SGR that changes the look `from` into `to`.
size_t SgrLength(const Cell* from, const Cell& to) {
  // A null `from` stands for the default look, so a first cell in default colours costs nothing.
  const Cell none;
  const Cell& f = from ? *from : none;
  std::vector<std::string> params;
  // Indexed colours take the shortest form their range allows: with base 30, -1 gives 39, 4 gives
  // 34, 12 gives 94 and 208 gives 38;5;208.
  auto colour = [&](int was, int now, int base) {
    if (was == now) return;
    if (now < 0) params.push_back(std::to_string(base + 9));
    else if (now < 8) params.push_back(std::to_string(base + now));
    else if (now < 16) params.push_back(std::to_string(base + 60 + now - 8));
    else params.push_back(std::to_string(base + 8) + ";5;" + std::to_string(now));
  };
  auto flag = [&](bool was, bool now, const char* on, const char* off) {
    if (was != now) params.push_back(now ? on : off);
  };
  flag(f.bold, to.bold, "1", "22");
  flag(f.blink, to.blink, "5", "25");
  flag(f.reverse, to.reverse, "7", "27");
  flag(f.underline, to.underline, "4", "24");
  colour(f.fg, to.fg, 30);
  colour(f.bg, to.bg, 40);
  size_t len = 3;  // ESC [ ... m
  // Every parameter after the first costs one more byte for its semicolon. Going from the default
  // look to bold with colour 12 gives 1 and 94, so 3 + 1 + 2 + 1 = 7 bytes.
  for (size_t i = 0; i < params.size(); ++i) len += params[i].size() + (i ? 1 : 0);
  return params.empty() ? 0 : len;
}

}  // namespace

VtScreen::VtScreen(int rows, int cols) : rows_(rows), cols_(cols), cells_(rows * cols) {}

std::string VtScreen::RowText(int row) const {
  std::string out;
  // Blank cells hold a space, so the text keeps its trailing spaces and has one character per
  // column.
  for (int c = 0; c < cols_; ++c) AppendUtf8(out, At(row, c).ch);
  return out;
}

bool VtScreen::Contains(const std::string& utf8) const {
  // Rows are searched one at a time, so text that wraps onto the next row is not found.
  for (int r = 0; r < rows_; ++r)
    if (RowText(r).find(utf8) != std::string::npos) return true;
  return false;
}

void VtScreen::ScrollUp() {
  // The cursor stays where it is; callers put row_ back on the last row themselves. The new bottom
  // row gets default cells, not the look of pen_.
  cells_.erase(cells_.begin(), cells_.begin() + cols_);
  cells_.resize(rows_ * cols_);
}

void VtScreen::Put(char32_t u) {
  // The wrap waits for the next glyph: after the last column is written col_ equals cols_, and
  // only another Put moves to a new row. A full bottom row therefore doesn't scroll by itself.
  if (col_ >= cols_) {
    col_ = 0;
    if (++row_ >= rows_) {
      ScrollUp();
      row_ = rows_ - 1;
    }
  }
  Cell c = pen_;
  c.ch = u;
  cells_[row_ * cols_ + col_] = c;
  ++col_;
}

void VtScreen::Sgr(const std::vector<int>& p) {
  if (p.empty()) {
    pen_ = Cell{};
    return;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) pen_ = Cell{};
    else if (v == 1) pen_.bold = true;
    else if (v == 4) pen_.underline = true;
    else if (v == 5) pen_.blink = true;
    else if (v == 7) pen_.reverse = true;
    else if (v == 22) pen_.bold = false;
    else if (v == 24) pen_.underline = false;
    else if (v == 25) pen_.blink = false;
    else if (v == 27) pen_.reverse = false;
    else if (v >= 30 && v <= 37) pen_.fg = v - 30;
    else if (v == 39) pen_.fg = -1;
    else if (v >= 40 && v <= 47) pen_.bg = v - 40;
    else if (v == 49) pen_.bg = -1;
    else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen_.fg : pen_.bg) = p[i + 2];
      // Skips the 5 and the index, which would otherwise be read as attributes of their own: in
      // 38;5;208 the 5 would turn on blink.
      i += 2;
    }
  }
}

void VtScreen::Csi(const std::string& params, char final, bool priv) {
  std::vector<int> p;
  {
    std::string cur;
    for (char ch : params) {
      if (ch == ';' || ch == ':') {
        p.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
        cur.clear();
      } else {
        cur += ch;
      }
    }
    // An empty parameter counts as 0, also after a trailing separator: "1;" gives 1 and 0. A
    // wholly empty string leaves the list empty, which Sgr takes as a reset.
    if (!cur.empty() || !p.empty()) p.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
  }
  // Missing and zero parameters both give the default, so ESC [ 5 H lands on row_ 4, col_ 0 once
  // the 1-based values are reduced.
  auto arg = [&](size_t i, int def) { return i < p.size() && p[i] ? p[i] : def; };
  if (priv) {
    if ((final == 'h' || final == 'l') && !p.empty() && p[0] == 1) app_cursor_ = final == 'h';
    // Entering and leaving the alternate screen both blank the one grid there is; the cursor and
    // pen_ stay as they were.
    if ((final == 'h' || final == 'l') && !p.empty() && (p[0] == 1049 || p[0] == 47)) {
      cells_.assign(rows_ * cols_, Cell{});
    }
    return;
  }
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::min(arg(0, 1), rows_) - 1;
      col_ = std::min(arg(1, 1), cols_) - 1;
      break;
    case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
    case 'B': row_ = std::min(rows_ - 1, row_ + arg(0, 1)); break;
    case 'C': col_ = std::min(cols_ - 1, col_ + arg(0, 1)); break;
    case 'D': col_ = std::max(0, col_ - arg(0, 1)); break;
    case 'G': col_ = std::min(arg(0, 1), cols_) - 1; break;
    case 'd': row_ = std::min(arg(0, 1), rows_) - 1; break;
    case 'K': {
      const int mode = p.empty() ? 0 : p[0];
      // Mode 0 erases from the cursor to the end of the row, mode 1 from the start through the
      // cursor, other modes the whole row.
      const int from = mode == 0 ? col_ : 0, to = mode == 1 ? col_ + 1 : cols_;
      for (int c = from; c < to && c < cols_; ++c) {
        // Erased cells keep the colours and attributes of pen_, so a coloured blank differs from a
        // default one when grids are compared.
        Cell blank = pen_;
        blank.ch = U' ';
        cells_[row_ * cols_ + c] = blank;
      }
      break;
    }
    case 'J': {
      const int mode = p.empty() ? 0 : p[0];
      const int start = mode == 0 ? row_ * cols_ + col_ : 0;
      const int end = mode == 1 ? row_ * cols_ + col_ + 1 : rows_ * cols_;
      for (int i = start; i < end; ++i) {
        Cell blank = pen_;
        blank.ch = U' ';
        cells_[i] = blank;
      }
      break;
    }
    case 'X':
      for (int c = col_; c < col_ + arg(0, 1) && c < cols_; ++c) {
        Cell blank = pen_;
        blank.ch = U' ';
        cells_[row_ * cols_ + c] = blank;
      }
      break;
    case 'm': Sgr(p); break;
    default: break;
  }
}

void VtScreen::Feed(const std::string& bytes) {
  for (unsigned char b : bytes) {
    // The state, the collected sequence and a partial UTF-8 character live in members, so a
    // sequence may be split between two calls.
    switch (state_) {
      case State::kGround:
        if (utf8_left_ > 0) {
          // Each continuation byte adds six bits: E2 94 80 goes from 0x2 to 0x94 to 0x2500, and
          // the last one puts the glyph.
          utf8_ = (utf8_ << 6) | (b & 0x3F);
          if (--utf8_left_ == 0) Put(utf8_);
          continue;
        }
        if (b == 0x1B) { state_ = State::kEscape; seq_.clear(); }
        else if (b == '\r') col_ = 0;
        else if (b == '\n') { if (++row_ >= rows_) { ScrollUp(); row_ = rows_ - 1; } }
        else if (b == '\b') { if (col_ > 0) --col_; }
        else if (b == 0x0E) line_drawing_ = true;
        else if (b == 0x0F) line_drawing_ = false;
        else if (b < 0x20 || b == 0x7F) {}
        else if (b < 0x80) Put(line_drawing_ ? LineDrawing(static_cast<char>(b)) : b);
        else if (b >= 0xF0) { utf8_ = b & 0x07; utf8_left_ = 3; }
        else if (b >= 0xE0) { utf8_ = b & 0x0F; utf8_left_ = 2; }
        else if (b >= 0xC0) { utf8_ = b & 0x1F; utf8_left_ = 1; }
        break;
      case State::kEscape:
        if (b == '[') state_ = State::kCsi;
        else if (b == ']') state_ = State::kOsc;
        else if (b == '(' || b == ')') state_ = State::kCharset;
        else state_ = State::kGround;
        break;
      case State::kCharset:
        // Both ESC ( and ESC ) set the same flag that the shift bytes 0x0E and 0x0F switch; any
        // designator but 0 turns line drawing off.
        line_drawing_ = b == '0';
        state_ = State::kGround;
        break;
      case State::kOsc:
        if (b == 0x07 || b == 0x1B) state_ = State::kGround;
        break;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          // The prefix is cut off before the numbers are parsed, and Csi is told of it, because
          // the same final byte means something else in a private sequence.
          const bool priv = !seq_.empty() && (seq_[0] == '?' || seq_[0] == '>');
          std::string params = priv ? seq_.substr(1) : seq_;
          if (!params.empty() && params.back() == ' ') params.pop_back();  // DECSCUSR
          if (seq_.find(' ') == std::string::npos) Csi(params, static_cast<char>(b), priv);
          state_ = State::kGround;
        } else {
          seq_ += static_cast<char>(b);
        }
        break;
    }
  }
}

size_t LowerBound(const VtScreen& before, const VtScreen& after) {
  size_t bytes = 0;
  // Points into `after`, and outlives runs and rows because a cursor move doesn't change the
  // colours in force.
  const Cell* last_look = nullptr;
  for (int r = 0; r < after.rows(); ++r) {
    bool in_run = false;
    for (int c = 0; c < after.cols(); ++c) {
      const Cell& now = after.At(r, c);
      // Both grids must have the same size, as At doesn't check its indexes. A cell that differs
      // only in look counts as changed too.
      if (now == before.At(r, c)) {
        in_run = false;
        continue;
      }
      // ESC, [, ; and H make the 4 fixed bytes; a run starting at r 0, c 9 costs 4 + 1 + 2 = 7.
      // Runs end with their row, so a change that continues on the next row pays for a new move.
      if (!in_run) bytes += 4 + std::to_string(r + 1).size() + std::to_string(c + 1).size();
      in_run = true;
      if (!last_look || !last_look->SameLook(now)) bytes += SgrLength(last_look, now);
      last_look = &now;
      bytes += Utf8Length(now.ch);
    }
  }
  return bytes;
}

}  // namespace bench
