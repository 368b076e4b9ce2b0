#pragma once
// A small model of the terminal at the master side of a pseudo-terminal:
// enough of a VT/xterm to follow what the qx415 program draws (cursor
// placement, clears, colours, UTF-8 text) and which modes it leaves on
// (alternate screen, mouse reports, cursor visibility, keypad, wrap).
// Fed with the bytes the program wrote, in any pieces.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/shared/cp437.h>

namespace qx415::faults {

// A 24-bit colour as VtCell holds it, apart from the palette's numbers.
constexpr int Rgb(int r, int g, int b) { return 1 << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF); }

struct VtCell {
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // palette numbers (0-255) or Rgb(), -1 for the default
  friend bool operator==(const VtCell&, const VtCell&) = default;
};

class VtScreen {
 public:
  static constexpr int kRows = 64, kCols = 256;  // bigger than any size a test sets

  VtScreen() : normal_(size_t(kRows) * kCols), alt_(size_t(kRows) * kCols) {}

  void Feed(std::string_view bytes) {
    for (char c : bytes) Byte(static_cast<unsigned char>(c));
  }

  // 1-based, as the program's screen is counted.
  const VtCell& At(int row, int col) const { return Shown()[Index(row - 1, col - 1)]; }
  std::string Text(int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len && c <= kCols; ++c) AppendUtf8(out, At(row, c).ch);
    return out;
  }
  std::string Row(int row, int cols = 80) const { return Text(row, 1, cols); }
  bool RowHas(int row, std::string_view text, int cols = 80) const {
    return Row(row, cols).find(text) != std::string::npos;
  }
  bool Has(std::string_view text, int rows = 25, int cols = 80) const {
    for (int r = 1; r <= rows; ++r)
      if (RowHas(r, text, cols)) return true;
    return false;
  }

  bool alt_screen() const { return alt_on_; }
  // Where the cursor is, 1-based.
  int cursor_row() const { return row_ + 1; }
  int cursor_col() const { return col_ + 1; }
  bool cursor_visible() const { return mode(25); }
  bool autowrap() const { return mode(7); }
  bool keypad_application() const { return mode(1); }
  // Any mouse report mode: X10, normal, button or any motion tracking,
  // or the SGR or UTF-8 encodings.
  bool mouse_reporting() const {
    for (int m : {9, 1000, 1002, 1003, 1005, 1006, 1015})
      if (mode(m)) return true;
    return false;
  }
  int clears() const { return clears_; }  // whole-screen erases seen

 private:
  enum class State { kGround, kEscape, kCsi, kCharset, kString };

  static size_t Index(int r, int c) { return size_t(r) * kCols + size_t(c); }
  const std::vector<VtCell>& Shown() const { return alt_on_ ? alt_ : normal_; }
  std::vector<VtCell>& Shown() { return alt_on_ ? alt_ : normal_; }

  bool mode(int m) const {
    for (const auto& [n, on] : modes_)
      if (n == m) return on;
    return m == 25 || m == 7;  // a terminal starts with the cursor shown and wrapping on
  }
  void SetMode(int m, bool on) {
    for (auto& [n, value] : modes_)
      if (n == m) {
        value = on;
        return;
      }
    modes_.emplace_back(m, on);
  }

  void Byte(unsigned char b) {
    if (b == 0x18 || b == 0x1A) {  // CAN, SUB: a sequence in progress is dropped
      state_ = State::kGround;
      utf8_left_ = 0;
      return;
    }
    if (b == 0x1B && state_ != State::kGround) {  // a new sequence ends the one before
      state_ = State::kEscape;
      return;
    }
    switch (state_) {
      case State::kGround: return Ground(b);
      case State::kEscape: return Escape(b);
      case State::kCsi: return Csi(b);
      case State::kCharset: state_ = State::kGround; return;
      case State::kString:
        if (b == 0x07) state_ = State::kGround;  // or ESC backslash, as ESC starts anew
        return;
    }
  }

  void Ground(unsigned char b) {
    if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
      code_ = (code_ << 6) | (b & 0x3F);
      if (--utf8_left_ == 0) Put(code_);
      return;
    }
    utf8_left_ = 0;
    if (b == 0x1B) {
      state_ = State::kEscape;
    } else if (b == '\r') {
      col_ = 0;
    } else if (b == '\n') {
      row_ = std::min(row_ + 1, kRows - 1);
    } else if (b == '\b') {
      col_ = std::max(col_ - 1, 0);
    } else if (b < 0x20 || b == 0x7F) {
      // BEL and other controls draw nothing
    } else if (b < 0x80) {
      Put(b);
    } else if ((b & 0xE0) == 0xC0) {
      code_ = b & 0x1F;
      utf8_left_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
      code_ = b & 0x0F;
      utf8_left_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
      code_ = b & 0x07;
      utf8_left_ = 3;
    } else {
      Put(U'\uFFFD');
    }
  }

  void Put(char32_t c) {
    if (col_ >= kCols) {
      col_ = kCols - 1;
    }
    Shown()[Index(row_, col_)] = VtCell{c, fg_, bg_};
    if (col_ < kCols - 1) ++col_;
  }

  void Escape(unsigned char b) {
    if (b == '[') {
      state_ = State::kCsi;
      params_.clear();
      private_ = false;
      intermediate_ = false;
    } else if (b == '(' || b == ')' || b == '*' || b == '+') {
      state_ = State::kCharset;
    } else if (b == ']' || b == 'P' || b == '_' || b == '^') {
      state_ = State::kString;
    } else {
      state_ = State::kGround;  // ESC =, ESC >, ESC 7, ESC 8 and the like change nothing shown
    }
  }

  void Csi(unsigned char b) {
    if (b >= '0' && b <= '9') {
      if (params_.empty()) params_.push_back(0);
      params_.back() = params_.back() * 10 + (b - '0');
    } else if (b == ';') {
      if (params_.empty()) params_.push_back(0);
      params_.push_back(0);
    } else if (b == '?' || b == '>' || b == '=') {
      private_ = true;
    } else if (b >= 0x20 && b <= 0x2F) {
      intermediate_ = true;  // as in ESC [ 2 SP q, the cursor style
    } else if (b >= 0x40 && b <= 0x7E) {
      state_ = State::kGround;
      if (!intermediate_) Dispatch(b);
    } else {
      state_ = State::kGround;
    }
  }

  int Param(size_t i, int otherwise) const {
    return i < params_.size() && params_[i] != 0 ? params_[i] : otherwise;
  }

  void Dispatch(unsigned char final) {
    if (private_) {
      if (final == 'h' || final == 'l')
        for (int m : params_) Private(m, final == 'h');
      return;
    }
    switch (final) {
      case 'H':
      case 'f':
        row_ = std::clamp(Param(0, 1) - 1, 0, kRows - 1);
        col_ = std::clamp(Param(1, 1) - 1, 0, kCols - 1);
        break;
      case 'A': row_ = std::max(row_ - Param(0, 1), 0); break;
      case 'B': row_ = std::min(row_ + Param(0, 1), kRows - 1); break;
      case 'C': col_ = std::min(col_ + Param(0, 1), kCols - 1); break;
      case 'D': col_ = std::max(col_ - Param(0, 1), 0); break;
      case 'J': Erase(params_.empty() ? 0 : params_[0]); break;
      case 'K': EraseLine(params_.empty() ? 0 : params_[0]); break;
      case 'm': Sgr(); break;
      default: break;
    }
  }

  void Private(int m, bool on) {
    if (m == 1049 || m == 1047 || m == 47) {
      if (on && !alt_on_) std::fill(alt_.begin(), alt_.end(), VtCell{});
      alt_on_ = on;
    }
    SetMode(m, on);
  }

  void Erase(int how) {
    auto& cells = Shown();
    const size_t here = Index(row_, col_);
    if (how == 2 || how == 3) {
      std::fill(cells.begin(), cells.end(), VtCell{U' ', -1, bg_});
      ++clears_;
    } else if (how == 0) {
      std::fill(cells.begin() + static_cast<ptrdiff_t>(here), cells.end(), VtCell{U' ', -1, bg_});
    } else {
      std::fill(cells.begin(), cells.begin() + static_cast<ptrdiff_t>(here) + 1, VtCell{U' ', -1, bg_});
    }
  }

  void EraseLine(int how) {
    auto& cells = Shown();
    const int from = how == 0 ? col_ : 0, to = how == 1 ? col_ : kCols - 1;
    for (int c = from; c <= to; ++c) cells[Index(row_, c)] = VtCell{U' ', -1, bg_};
  }

  void Sgr() {
    if (params_.empty()) params_.push_back(0);
    for (size_t i = 0; i < params_.size(); ++i) {
      const int p = params_[i];
      if (p == 0) {
        fg_ = bg_ = -1;
      } else if (p >= 30 && p <= 37) {
        fg_ = p - 30;
      } else if (p >= 90 && p <= 97) {
        fg_ = p - 90 + 8;
      } else if (p >= 40 && p <= 47) {
        bg_ = p - 40;
      } else if (p >= 100 && p <= 107) {
        bg_ = p - 100 + 8;
      } else if (p == 39) {
        fg_ = -1;
      } else if (p == 49) {
        bg_ = -1;
      } else if ((p == 38 || p == 48) && i + 2 < params_.size() && params_[i + 1] == 5) {
        (p == 38 ? fg_ : bg_) = params_[i + 2];
        i += 2;
      } else if ((p == 38 || p == 48) && i + 4 < params_.size() && params_[i + 1] == 2) {
        (p == 38 ? fg_ : bg_) = Rgb(params_[i + 2], params_[i + 3], params_[i + 4]);
        i += 4;
      }
    }
  }

  std::vector<VtCell> normal_, alt_;
  bool alt_on_ = false;
  std::vector<std::pair<int, bool>> modes_;
  State state_ = State::kGround;
  std::vector<int> params_;
  bool private_ = false, intermediate_ = false;
  char32_t code_ = 0;
  int utf8_left_ = 0;
  int row_ = 0, col_ = 0;
  int fg_ = -1, bg_ = -1;
  int clears_ = 0;
};

}  // namespace qx415::faults
