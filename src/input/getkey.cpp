#include <qx415/input/getkey.h>

#include <qx415/input/keys.h>

#include <cstdint>

#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>

#include "program/module_state.h"

namespace qx415 {

namespace {
constexpr int16_t kHomeRow = 13;
constexpr int16_t kHomeCol = 40;
constexpr int16_t kDeadZoneY = 1;
constexpr int16_t kLeftButton = 1, kRightButton = 2;

// What pointing keeps from one read of the mouse to the next: the cell and
// buttons seen last, where a left press that may become a click went
// down, and an event handed back for the next reader.
struct PointingState {
  bool known = false;  // a read has given the cell
  int16_t row = 0, col = 0;
  int16_t buttons = 0;
  bool pressed = false;  // the left button went down alone and is still down
  int16_t press_row = 0, press_col = 0, press_window = 0;
  bool kept = false;
  PointerRec kept_event;
};
PointingState Pointing;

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

// The mouse as a source of keys.
void GetKeyFromKeysAndPushes(char& Ch, char& Ext) {
  if (MousePresent) MouseMoveTo(kHomeRow, kHomeCol);
  const bool event = AwaitMouseEventOrKey(Ch, Ext);
  if (!event) {
    Ch = ReadKeyChar();
    if (Ch == 0) Ext = ReadKeyChar();
  }
  if (event && (Ch == key::kEnter || Ch == key::kEsc)) Pause(200);
}

// One read of the mouse while it points: true when it gave an event, Esc
// in Ch for the right button or a move or click in `p`. Edges, not
// states, make events, so a held button gives nothing more.
bool PointerEvent(int16_t buttons, int16_t row, int16_t col, char& Ch, PointerRec& p) {
  PointingState& s = Pointing;
  const bool moved = s.known && (row != s.row || col != s.col);
  const int16_t went_down = static_cast<int16_t>(buttons & ~s.buttons);
  const int16_t came_up = static_cast<int16_t>(s.buttons & ~buttons);
  s.known = true;
  s.row = row;
  s.col = col;
  s.buttons = buttons;
  p.Row = row;
  p.Col = col;
  p.Window = WindowAt(row, col);
  // Both buttons at once are neither Esc nor a click, as with keys.
  if (buttons == (kLeftButton | kRightButton)) s.pressed = false;
  if ((went_down & kRightButton) != 0 && buttons == kRightButton) {
    Ch = key::kEsc;
    return true;
  }
  if ((went_down & kLeftButton) != 0 && buttons == kLeftButton) {
    s.pressed = true;
    s.press_row = row;
    s.press_col = col;
    s.press_window = p.Window;
  }
  if ((came_up & kLeftButton) != 0 && s.pressed) {
    s.pressed = false;
    if (s.press_window == p.Window) {
      p.Event = kPointerClicked;
      p.PressRow = s.press_row;
      p.PressCol = s.press_col;
      return true;
    }
  }
  if (moved) p.Event = kPointerMoved;
  return moved;
}

// Reads the mouse and the keyboard until either gives something.
bool AwaitPointerEventOrKey(char& Ch, PointerRec& p) {
  const InputWait waiting(Machine::Current());
  do {
    int16_t buttons, row, col;
    MouseRead(buttons, row, col);
    if (PointerEvent(buttons, static_cast<int16_t>(row + 1), static_cast<int16_t>(col + 1), Ch, p))
      return true;
  } while (!KeyWaiting());
  return false;
}

// The mouse as a pointer.
void GetKeyFromKeysAndPointer(char& Ch, char& Ext, PointerRec& p) {
  if (Pointing.kept) {
    Pointing.kept = false;
    p = Pointing.kept_event;
    return;
  }
  p.Row = Pointing.row;
  p.Col = Pointing.col;
  p.Window = WindowAt(p.Row, p.Col);
  if (AwaitPointerEventOrKey(Ch, p)) return;
  Ch = ReadKeyChar();
  if (Ch == 0) Ext = ReadKeyChar();
}

}  // namespace

void ResetPointerState() { Pointing = PointingState{}; }

void GetKey(char& Ch, char& Ext, PointerRec& Pointer) {
  Ch = 0;
  Ext = 0;
  Pointer = PointerRec{};
  if (MousePresent && MousePointing)
    GetKeyFromKeysAndPointer(Ch, Ext, Pointer);
  else
    GetKeyFromKeysAndPushes(Ch, Ext);
}

void GetKey(char& Ch, char& Ext) {
  PointerRec pointer;
  do GetKey(Ch, Ext, pointer);
  while (pointer.Event != kPointerNone);
}

void PutBackPointer(const PointerRec& Pointer) {
  Pointing.kept = true;
  Pointing.kept_event = Pointer;
}

}  // namespace qx415
