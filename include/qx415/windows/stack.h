#pragma once
/// @file
/// The window stack: overlapping windows that save the screen under their
/// box and shadow and give it back when they close. Window 0 is the
/// console's text window as it was when the toolkit started; windows open
/// and close in last-in, first-out order, and only the top one is drawn
/// into. A window's interior becomes the console's text window, in the
/// window's attribute, with the cursor in its top left cell.
///
///     OpenWindow(5, 20, 8, 40, MakeAttr(Black, LightGray), MakeAttr(Blue, LightGray), 2, 0x08, 1, 0);
///     CenterWin(3, "Hello");
///     ...
///     CloseWindow();  // the screen under the window comes back
///
/// The stack's contracts end the run with runtime error 201 and a message
/// when they are broken: a 21st window, CloseWindow with none open, any
/// call on the top window (OpenWindow, CloseWindow, TopWindow, WriteWin,
/// CenterWin, TitleWindow, BarMenu, PopMenu, ListWindow, PopCalc, ...)
/// before InitWindows, and a WinCount changed to outside 0-20. A heap too
/// full for a window's record and buffer ends it with runtime error 203.

#include <array>
#include <cstdint>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

/// The record of one open window: ten signed 16-bit fields.
struct WindowRec {
  int16_t Top;          ///< screen row of the frame's top line
  int16_t Height;       ///< rows, both frame lines included
  int16_t Left;         ///< screen column of the frame's left line
  int16_t Width;        ///< columns, both frame lines included
  int16_t WinAttr;      ///< attribute of the interior and its text
  int16_t FrameAttr;    ///< attribute of the frame
  int16_t FrameStyle;   ///< 0-16
  int16_t ShadowStyle;  ///< 0-10; decides how large an area was saved
  int16_t CursorX;      ///< console cursor column, saved when a window opens above
  int16_t CursorY;      ///< console cursor row, saved with it
};

/// The most windows open above window 0 at one time.
constexpr int kMaxWindows = 20;

/// The open windows' records: entry 0 is window 0, entry n the n-th
/// window; null before InitWindows.
QX415_API inline thread_local std::array<WindowRec*, kMaxWindows + 1> WinRecs{};
/// The number of windows open above window 0 (0-20): WinRecs[WinCount] is
/// the top window.
QX415_API inline thread_local int16_t WinCount = 0;
/// What lies under each open window, entries 1-20.
QX415_API inline thread_local std::array<FarPtr, kMaxWindows + 1> SaveBufs{};

/// Starts the toolkit, after ConsoleStartup and before any other toolkit
/// call: window 0 records the console's text window, attribute and
/// cursor; ExitWindows is installed as a program-end handler; ZoomDelay
/// is 500, the menu linking and UpperCaseInput at their start, and
/// MousePresent says whether a mouse answers.
QX415_API void InitWindows();
/// Opens a window of `Height` rows and `Width` columns (frame included,
/// at least 3 x 3) with its top left corner at screen row `Top`, column
/// `Left`: the cells under it and its shadow are saved, the box drawn
/// (frame style 0-16 in `FrameAttr`, interior in `WinAttr`, shadow style
/// 0-10 in `ShadowAttr`, exploding when `Zoom` is 1) and its interior
/// made the text window. At most 20 windows: a 21st ends the run with
/// runtime error 201, as does a call before InitWindows; a full heap with
/// runtime error 203.
QX415_API void OpenWindow(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr,
                          int16_t FrameAttr, int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle,
                          int16_t Zoom);
/// Closes the top window: its saved cells come back, and the console gets
/// the text window, attribute and cursor of the window below (the whole
/// screen when that is window 0). With no window open, or before
/// InitWindows, it ends the run with runtime error 201.
QX415_API void CloseWindow();
/// The toolkit's program-end handler, which InitWindows installs: frees
/// the top record and hands on to the handler before it. It does not
/// restore the screen.
QX415_API void ExitWindows();

/// The top window's record (window 0 when none is open). Before
/// InitWindows, or with WinCount outside 0-20, it ends the run with
/// runtime error 201.
QX415_API WindowRec& TopWindow();
/// The window that shows at screen cell Row, Col (from 1): the number of
/// the highest open window (1 to WinCount) whose box or shadow covers the
/// cell, or 0 when none does and the cell belongs to window 0. Pointing
/// with the mouse (MousePointing) uses it so that a click acts only on
/// what the user could see under the pointer.
QX415_API int16_t WindowAt(int16_t Row, int16_t Col);
/// Bytes saved under a window of that size and shadow style: Width x
/// Height x 2 without a shadow, (Width + 2) x (Height + 1) x 2 with one.
QX415_API uint16_t SaveBufferSize(int16_t Height, int16_t Width, int16_t ShadowStyle);

}  // namespace qx415
