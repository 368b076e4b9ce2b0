#pragma once
// Where the bar menu that runs, or ran last, has its items: the bar finds
// the item under the pointer there, and so does a pull-down under it.

#include <array>
#include <cstdint>

#include <qx415/input/getkey.h>
#include <qx415/windows/stack.h>

namespace qx415 {

struct BarPlaceRec {
  const WindowRec* Rec = nullptr;  // the bar's window, to tell it from a later one at its level
  int16_t Window = 0;              // its number on the stack
  int16_t Row = 0;
  int16_t Count = 0;
  std::array<int16_t, 10> Left{}, Length{};  // item k at index k - 1
  int16_t Current = 0;                       // the item the bar returned
};

inline thread_local BarPlaceRec BarPlace;

// The item of the bar that ran last under the cell Row, Col of window
// Window (as PointerRec gives them), 0 when there is none or that bar's
// window has gone.
int16_t BarItemAt(int16_t Row, int16_t Col, int16_t Window);

}  // namespace qx415
