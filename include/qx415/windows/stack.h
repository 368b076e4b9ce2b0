#pragma once
// The window stack: overlapping windows that save the screen under their
// box and shadow and give it back when they close. Window 0 is the
// console's text window as it was when the toolkit started.

#include <array>
#include <cstdint>

#include <qx415/machine/memory.h>

namespace qx415 {

struct WindowRec {
  int16_t Top;      // screen row of the frame's top line
  int16_t Height;   // rows, both frame lines included
  int16_t Left;     // screen column of the frame's left line
  int16_t Width;    // columns, both frame lines included
  int16_t WinAttr;  // attribute of the interior and its text
  int16_t FrameAttr;
  int16_t FrameStyle;   // 0-16
  int16_t ShadowStyle;  // 0-10; decides how large an area was saved
  int16_t CursorX;      // console cursor, saved when a window opens above
  int16_t CursorY;
};

constexpr int kMaxWindows = 20;  // above window 0

inline std::array<WindowRec*, kMaxWindows + 1> WinRecs{};
inline int16_t WinCount = 0;
inline std::array<FarPtr, kMaxWindows + 1> SaveBufs{};  // entries 1..20

void InitWindows();
void OpenWindow(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr, int16_t FrameAttr,
                int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle, int16_t Zoom);
void CloseWindow();
// The toolkit's program-end handler; InitWindows installs it.
void ExitWindows();

// The top window's record (window 0 when none is open).
inline WindowRec& TopWindow() { return *WinRecs[WinCount]; }
/// The window that shows at screen cell Row, Col (from 1): the number of
/// the highest open window (1 to WinCount) whose box or shadow covers the
/// cell, or 0 when none does and the cell belongs to window 0. Pointing
/// with the mouse (MousePointing) uses it so that a click acts only on
/// what the user could see under the pointer.
int16_t WindowAt(int16_t Row, int16_t Col);

// Bytes saved under a window of that size and shadow style.
uint16_t SaveBufferSize(int16_t Height, int16_t Width, int16_t ShadowStyle);

}  // namespace qx415
