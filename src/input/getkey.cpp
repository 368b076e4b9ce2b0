#include <qx415/input/getkey.h>

#include <qx415/input/keys.h>

#include <cstdint>

#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/screen/console.h>

namespace qx415 {

namespace {
constexpr int16_t kHomeRow = 13;
constexpr int16_t kHomeCol = 40;
constexpr int16_t kDeadZoneY = 1;

// Reads the mouse, if there is one, until it gives an event (true) or a
// key waits (false). The program waits for nothing else meanwhile, and
// says so to the machine.
bool AwaitMouseEventOrKey(char& Ch, char& Ext) {
  const InputWait waiting(Machine::Current());
  bool event = false;
  do {
    if (MousePresent) {
      int16_t buttons, row, col;
      MouseRead(buttons, row, col);
      if (buttons == 1) {
        Ch = key::kEnter;
        event = true;
      } else if (buttons == 2) {
        Ch = key::kEsc;
        event = true;
      }
      if (row - kHomeRow > kDeadZoneY) {
        Ext = key::kDown;
        event = true;
      } else if (kHomeRow - row > kDeadZoneY) {
        Ext = key::kUp;
        event = true;
      } else if (col - kHomeCol > MouseDeadZoneX) {
        Ext = key::kRight;
        event = true;
      } else if (kHomeCol - col > MouseDeadZoneX) {
        Ext = key::kLeft;
        event = true;
      }
    }
  } while (!event && !KeyWaiting());
  return event;
}

}  // namespace

void GetKey(char& Ch, char& Ext) {
  Ch = 0;
  Ext = 0;
  if (MousePresent) MouseMoveTo(kHomeRow, kHomeCol);
  const bool event = AwaitMouseEventOrKey(Ch, Ext);
  if (!event) {
    Ch = ReadKeyChar();
    if (Ch == 0) Ext = ReadKeyChar();
  }
  if (event && (Ch == key::kEnter || Ch == key::kEsc)) Pause(200);
}

}  // namespace qx415
