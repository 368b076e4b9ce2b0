/*
 * Provides a text window with teletype-like output, a cursor, keyboard reading and speaker tones,
 * working through BIOS interrupts 10h and 16h, video memory and the timer ports. ConsoleStartup
 * fits the window and the output settings to the machine and belongs before the other calls. The
 * cursor position is kept by the BIOS, so the operations that need it ask for it each time. Window
 * and cursor coordinates are 1-based for callers, 0-based for the BIOS; the window and a half-read
 * key are kept per thread.
 */
#include <qx415/machine/bios_data_area.h>
#include <qx415/screen/console.h>

#include <qx415/machine/machine.h>
#include <qx415/screen/cells.h>
#include <qx415/shared/numbers.h>

#include "program/module_state.h"

namespace qx415 {

namespace {

struct ConsoleState {
  TextWindowRec window{1, 1, 80, 25};
  int pending_scan = -1;  // scan code of an extended key half read
};
thread_local ConsoleState console;

}  // namespace

void ResetConsoleState() {
  StartupMode = 3;
  ConsoleAttr = 0x07;
  DirectOutput = true;
  SnowWait = false;
  console = ConsoleState{};
}

namespace {

Machine& M() { return Machine::Current(); }

// The BIOS stores the number of rows less one, but the number of columns as it is.
int ScreenRows() { return M().Bda(bda::kScreenRowsLess1) + 1; }
int ScreenCols() { return M().Bda(bda::kScreenCols); }

void BiosCursor(int row0, int col0) {
  Registers r;
  r.set_ah(0x02);
  r.set_bh(0);
  r.set_dh(static_cast<uint8_t>(row0));
  r.set_dl(static_cast<uint8_t>(col0));
  M().Interrupt(0x10, r);
}

void BiosCursorPos(int& row0, int& col0) {
  Registers r;
  r.set_ah(0x03);
  r.set_bh(0);
  M().Interrupt(0x10, r);
  row0 = r.dh();
  col0 = r.dl();
}

// Takes 1-based screen edges. A count of 0 lines clears the whole rectangle, and the rows that
// come free get ConsoleAttr.
void BiosScroll(bool up, int lines, int top, int left, int bottom, int right) {
  Registers r;
  r.set_ah(up ? 0x06 : 0x07);
  r.set_al(static_cast<uint8_t>(lines));
  r.set_bh(ConsoleAttr);
  r.set_ch(static_cast<uint8_t>(top - 1));
  r.set_cl(static_cast<uint8_t>(left - 1));
  r.set_dh(static_cast<uint8_t>(bottom - 1));
  r.set_dl(static_cast<uint8_t>(right - 1));
  M().Interrupt(0x10, r);
}

void PutChar(int row0, int col0, uint8_t ch) {
  if (DirectOutput) {
    const ScreenBaseRec b = ScreenBase();
    if (SnowWait) RetraceWait(b.Port);
    M().memory().SetWord(b.Segment, static_cast<uint16_t>((row0 * b.Width + col0) * 2),
                         static_cast<uint16_t>(ch | (ConsoleAttr << 8)));
    return;
  }
  // BIOS function 09h writes at the cursor and does not advance it, so the cursor has to be placed
  // first. The direct path above leaves the cursor alone.
  BiosCursor(row0, col0);
  Registers r;
  r.set_ah(0x09);
  r.set_al(ch);
  r.set_bl(ConsoleAttr);
  r.set_bh(0);
  r.cx = 1;
  M().Interrupt(0x10, r);
}

void Beep() {
  ToneOn(880);
  Pause(100);
  ToneOff();
}

}  // namespace

void ConsoleStartup() {
  Registers r;
  r.set_ah(0x0F);
  M().Interrupt(0x10, r);
  // Bit 7 can carry the flag for keeping the screen's contents and is not part of the mode number.
  // Modes other than 0 to 3 and 7 are then replaced by mode 3, color text.
  uint8_t mode = r.al() & 0x7F;
  if (mode > 3 && mode != 7) {
    Registers set;
    set.ax = 0x0003;
    M().Interrupt(0x10, set);
    mode = 3;
  }
  // Adding 256 marks a screen of more than 25 rows: mode 3 with 50 rows is recorded as 259.
  StartupMode = static_cast<int16_t>(mode + (ScreenRows() > 25 ? 256 : 0));
  console = ConsoleState{};
  console.window = {1, 1, static_cast<int16_t>(ScreenCols()), static_cast<int16_t>(ScreenRows())};
  Registers rd;
  rd.set_ah(0x08);
  rd.set_bh(0);
  M().Interrupt(0x10, rd);
  // Output goes on in the colors found under the cursor, without the blink bit.
  ConsoleAttr = rd.ah() & 0x7F;
  DirectOutput = true;
  SnowWait = M().profile().adapter == Adapter::kCga;
}

TextWindowRec TextWindow() { return console.window; }

void SetTextWindow(int16_t LeftCol, int16_t TopRow, int16_t RightCol, int16_t BottomRow) {
  // A window that is off the screen or turned inside out is ignored, and the old one stays in
  // force.
  if (LeftCol < 1 || TopRow < 1 || RightCol > ScreenCols() || BottomRow > ScreenRows() ||
      LeftCol > RightCol || TopRow > BottomRow)
    return;
  console.window = {LeftCol, TopRow, RightCol, BottomRow};
  BiosCursor(TopRow - 1, LeftCol - 1);
}

void SetCursor(int16_t X, int16_t Y) {
  const TextWindowRec& w = console.window;
  if (X < 1 || Y < 1 || X > w.Right - w.Left + 1 || Y > w.Bottom - w.Top + 1) return;
  // Both numbers are 1-based and the BIOS counts from 0, hence the 2: in a window whose left
  // column is 11, X = 1 gives BIOS column 10. CursorCol and CursorRow undo the same sum.
  BiosCursor(w.Top + Y - 2, w.Left + X - 2);
}

uint8_t CursorCol() {
  int row, col;
  BiosCursorPos(row, col);
  return static_cast<uint8_t>(col + 2 - console.window.Left);
}

uint8_t CursorRow() {
  int row, col;
  BiosCursorPos(row, col);
  return static_cast<uint8_t>(row + 2 - console.window.Top);
}

void ClearWindow() {
  const TextWindowRec& w = console.window;
  BiosScroll(true, 0, w.Top, w.Left, w.Bottom, w.Right);
  BiosCursor(w.Top - 1, w.Left - 1);
}

void InsertLine() {
  const TextWindowRec& w = console.window;
  int row, col;
  BiosCursorPos(row, col);
  // Scrolls the part of the window from the cursor's line down, which pushes the bottom line out.
  // The BIOS row is 0-based, hence the 1 added; the cursor itself does not move.
  BiosScroll(false, 1, row + 1, w.Left, w.Bottom, w.Right);
}

void DeleteLine() {
  const TextWindowRec& w = console.window;
  int row, col;
  BiosCursorPos(row, col);
  BiosScroll(true, 1, row + 1, w.Left, w.Bottom, w.Right);
}

void ConsoleWrite(const std::string& S) {
  const TextWindowRec& w = console.window;
  int row, col;  // 0-based screen position
  BiosCursorPos(row, col);
  // The position is tracked in `row` and `col`, and the cursor is set to it once after the loop.
  // The cases that `continue` leave the row unchanged and so can skip the scroll check below.
  for (unsigned char c : S) {
    switch (c) {
      case 0x07: Beep(); continue;
      case 0x08:
        if (col > w.Left - 1) --col;
        continue;
      case 0x0A: ++row; break;
      case 0x0D: col = w.Left - 1; continue;
      default:
        PutChar(row, col, c);
        // The wrap comes as soon as the last column is filled, not with the next character, so
        // writing the window's bottom right cell scrolls it at once.
        if (++col > w.Right - 1) {
          col = w.Left - 1;
          ++row;
        }
    }
    if (row > w.Bottom - 1) {
      BiosScroll(true, 1, w.Top, w.Left, w.Bottom, w.Right);
      row = w.Bottom - 1;
    }
  }
  BiosCursor(row, col);
}

void ConsoleWrite(double Value, int16_t Width, int16_t Decimals) {
  ConsoleWrite(FormatNumber(Value, Width, Decimals));
}

void ConsoleWrite(int64_t Value, int16_t Width) { ConsoleWrite(FormatInteger(Value, Width)); }

void ConsoleNewLine() { ConsoleWrite(std::string("\r\n")); }

void Pause(uint16_t Ms) { M().Pause(Ms); }

void ToneOn(uint16_t Hz) {
  if (Hz < 19) return;  // below what the timer can divide down to
  // The timer counts down from this value at 1193182 Hz. For 880 Hz it is 1355, or 54Bh, sent as
  // 4Bh and then 05h; from 19 Hz up it fits the 16 bits of the counter.
  const uint32_t divisor = 1193182u / Hz;
  Machine& m = M();
  m.Out(0x43, 0xB6);
  m.Out(0x42, divisor & 0xFF);
  m.Out(0x42, (divisor >> 8) & 0xFF);
  // Bits 0 and 1 open the timer's gate and connect the speaker; the other bits of the port are
  // kept.
  m.Out(0x61, m.In(0x61) | 0x03);
}

void ToneOff() {
  Machine& m = M();
  m.Out(0x61, m.In(0x61) & ~0x03);
}

bool KeyWaiting() {
  // The second half of an extended key counts as waiting although the BIOS has already given that
  // key up.
  if (console.pending_scan >= 0) return true;
  Registers r;
  r.set_ah(0x01);
  M().Interrupt(0x16, r);
  return !r.zero();
}

// An extended key takes two calls: the first returns 0 and stores the scan code, the second
// returns that code without asking the BIOS. F1 reads as 0, then 3Bh.
char ReadKeyChar() {
  if (console.pending_scan >= 0) {
    const char scan = static_cast<char>(console.pending_scan);
    console.pending_scan = -1;
    return scan;
  }
  Registers r;
  r.set_ah(0x00);
  M().Interrupt(0x16, r);
  if (r.al() == 0) console.pending_scan = r.ah();
  return static_cast<char>(r.al());
}

}  // namespace qx415
