#pragma once
// One picture of the emulated text screen: its cells as cell memory holds
// them, whether it is a monochrome display's, and the cursor.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace qx415 {

// One cell as cell memory holds it: the character byte, then the attribute.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(Cell, Cell) = default;
};
static_assert(sizeof(Cell) == 2 && std::is_trivially_copyable_v<Cell>);

enum class CursorShape { kHidden, kUnderline, kBlock };

// One picture of the emulated screen.
struct ScreenFrame {
  int rows = 25, cols = 80;
  bool mono = false;  // video mode 7: attributes as a monochrome display shows them
  std::vector<Cell> cells;
  CursorShape cursor = CursorShape::kUnderline;
  int cursor_row = 0, cursor_col = 0;  // 0-based

  ScreenFrame() = default;
  ScreenFrame(int r, int c, Cell fill = {}) : rows(r), cols(c), cells(size_t(r) * c, fill) {}
  Cell& at(int r, int c) { return cells[size_t(r) * cols + c]; }
  const Cell& at(int r, int c) const { return cells[size_t(r) * cols + c]; }
  friend bool operator==(const ScreenFrame&, const ScreenFrame&) = default;
};

}  // namespace qx415
