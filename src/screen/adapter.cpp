/*
 * Finds the display adapter and shapes the cursor through video BIOS interrupt 10h. VideoType
 * tries its probes in turn, and the first one answered decides the result; StartupMode settles
 * what is left.
 */
#include <qx415/screen/adapter.h>

#include <qx415/machine/machine.h>
#include <qx415/screen/console.h>

namespace qx415 {

namespace {

void SetCursorShape(uint8_t start, uint8_t end) {
  Registers r;
  r.set_ah(0x01);
  r.set_ch(start);
  r.set_cl(end);
  Machine::Current().Interrupt(0x10, r);
}

bool Monochrome() { return StartupMode == 7; }

}  // namespace

int16_t VideoType() {
  Machine& m = Machine::Current();
  Registers r;
  r.ax = 0x1C00;
  r.cx = 0xFFFF;
  m.Interrupt(0x10, r);
  if (r.al() == 0x1C) return 4;

  r = Registers{};
  r.ax = 0x1200;
  r.set_bl(0x32);
  m.Interrupt(0x10, r);
  if (r.al() == 0x12) return 3;

  r = Registers{};
  r.ax = 0x1200;
  // BH and CX start with values that a real answer replaces, so a BIOS that ignores the call is
  // told apart by CX still being FFFFh.
  r.bx = 0xFF10;
  r.cx = 0xFFFF;
  m.Interrupt(0x10, r);
  const bool answered = r.cx != 0xFFFF && r.bh() <= 1;
  const bool matches = (r.bh() == 0 && !Monochrome()) || (r.bh() == 1 && Monochrome());
  if (answered && matches) return 2;

  return Monochrome() ? 0 : 1;
}

void CursorNormal() {
  if (Monochrome())
    SetCursorShape(0x0B, 0x0C);
  else
    SetCursorShape(6, 7);
}

void CursorBlock() {
  if (Monochrome())
    SetCursorShape(0x09, 0x0C);
  else
    SetCursorShape(4, 7);
}

// Bit 5 of the start line turns the cursor off.
void CursorHidden() { SetCursorShape(0x20, 0); }

}  // namespace qx415
