#pragma once
// What the console front end needs of a Windows console and of the wall
// clock. WindowsConsole is the real one (its own screen buffer, the
// console's input records, the control handler); tests give the front end
// a console of their own on a virtual clock.

#include <cstdint>
#include <vector>

namespace qx415 {

// One console cell: a UTF-16 character and the console's attribute word,
// whose low byte has the PC's bits (blue 1, green 2, red 4, intensity 8,
// the background in the high nibble).
struct ConsoleCell {
  char16_t ch = u' ';
  uint16_t attr = 0x07;
  friend bool operator==(ConsoleCell, ConsoleCell) = default;
};
constexpr uint16_t kConsoleUnderline = 0x8000;  // COMMON_LVB_UNDERSCORE

// A rectangle of cells, 0-based.
struct ConsoleRect {
  int top = 0, left = 0, rows = 0, cols = 0;
  friend bool operator==(const ConsoleRect&, const ConsoleRect&) = default;
};

// The console's control flags of a key or mouse record.
namespace console_state {
constexpr uint32_t kRightAlt = 0x01, kLeftAlt = 0x02, kRightCtrl = 0x04, kLeftCtrl = 0x08, kShift = 0x10;
constexpr uint32_t kNumLock = 0x20, kEnhanced = 0x100;
}  // namespace console_state

// The virtual-key codes the front end looks at.
namespace vk {
constexpr uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12;
constexpr uint16_t kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kPrior = 0x21, kNext = 0x22, kEnd = 0x23;
constexpr uint16_t kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D;
constexpr uint16_t kDelete = 0x2E, kLWin = 0x5B, kRWin = 0x5C, kApps = 0x5D, kF1 = 0x70, kF10 = 0x79;
constexpr uint16_t kNumLock = 0x90, kScroll = 0x91;
}  // namespace vk

// One input record, as ReadConsoleInputW gives it.
struct ConsoleEvent {
  enum class Kind { kKey, kMouse, kResize, kOther };
  Kind kind = Kind::kOther;
  // A key: pressed (or released), repeated `repeat` times.
  bool down = false;
  uint16_t repeat = 1;
  uint16_t virtual_key = 0;
  uint16_t scan = 0;   // the PC's scan code
  char16_t ch = 0;     // UTF-16 unit, 0 for none
  uint32_t state = 0;  // console_state bits
  // The mouse: the cell, the buttons held (bit 0 left, bit 1 right) and
  // what happened (1 moved, 4 wheel; the wheel's direction in `wheel`).
  int col = 0, row = 0;
  uint32_t buttons = 0;
  uint32_t flags = 0;
  int wheel = 0;  // > 0 away from the user
  // A new size of the console's screen buffer.
  int rows = 0, cols = 0;

  static ConsoleEvent Key(uint16_t virtual_key, uint16_t scan, char16_t ch, uint32_t state = 0) {
    ConsoleEvent e;
    e.kind = Kind::kKey;
    e.down = true;
    e.virtual_key = virtual_key;
    e.scan = scan;
    e.ch = ch;
    e.state = state;
    return e;
  }
};
constexpr uint32_t kMouseMoved = 0x1, kMouseWheeled = 0x4;

// What the control handler saw since the last look; each is taken once.
struct ConsoleNews {
  bool interrupt = false;  // Ctrl+C or Ctrl+Break
  bool closing = false;    // the window is closed, the user logs off, the system shuts down
};

class ConsolePort {
 public:
  virtual ~ConsolePort() = default;
  // Writes `cells` (rect.rows x rect.cols, row by row) into the rectangle.
  virtual void WriteCells(const std::vector<ConsoleCell>& cells, const ConsoleRect& rect) = 0;
  // Shows the cursor at (row, col) filling `percent` (1-100) of the cell,
  // or hides it.
  virtual void SetCursor(bool visible, int percent, int row, int col) = 0;
  // The visible window's size in cells; 0 when unknown.
  virtual void Size(int& rows, int& cols) = 0;
  static constexpr uint64_t kNoTimeout = UINT64_MAX;
  // Sleeps until input or news from the control handler comes, or
  // `timeout_us` passes (never, for kNoTimeout); true when input can be read.
  virtual bool WaitInput(uint64_t timeout_us) = 0;
  // Takes the input records there are, without waiting; false when the
  // console is gone.
  virtual bool ReadInput(std::vector<ConsoleEvent>& out) = 0;
  virtual ConsoleNews TakeNews() = 0;
  virtual void Beep() = 0;
  // Wall-clock microseconds (monotonic).
  virtual uint64_t WallNow() const = 0;
};

}  // namespace qx415
