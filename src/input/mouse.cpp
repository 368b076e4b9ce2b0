/*
 * Reaches the mouse driver through interrupt 33h on the current machine and converts between its
 * units and 0-based cells.
 */
#include <qx415/input/mouse.h>

#include <qx415/machine/machine.h>

#include "program/module_state.h"

namespace qx415 {

void ResetMouseState() {
  MousePresent = false;
  MouseDeadZoneX = 0;
  MousePointing = false;
}

bool MousePointingAsked() { return Machine::Current().profile().pointing; }

bool MouseReset() {
  Registers r;
  r.ax = 0x0000;
  Machine::Current().Interrupt(0x33, r);
  return r.ax != 0;
}

void MouseRead(int16_t& Buttons, int16_t& CellRow, int16_t& CellCol) {
  Registers r;
  r.ax = 0x0003;
  Machine::Current().Interrupt(0x33, r);
  // Drops a middle button's bit, since GetKey's readers compare the whole value with 1, 2 or 3.
  Buttons = static_cast<int16_t>(r.bx & 3);
  // Eight units make a cell: 100 gives row 12.
  CellRow = static_cast<int16_t>(r.dx >> 3);
  CellCol = static_cast<int16_t>(r.cx >> 3);
}

void MouseMoveTo(int16_t CellRow, int16_t CellCol) {
  Registers r;
  r.ax = 0x0004;
  r.cx = static_cast<uint16_t>(CellCol << 3);
  r.dx = static_cast<uint16_t>(CellRow << 3);
  Machine::Current().Interrupt(0x33, r);
}

}  // namespace qx415
