#pragma once
// The one key reader of the toolkit. A mouse stands in for keys: the left
// button is Enter, the right button Esc, and a push of two cells from the
// home position an arrow key. While MousePointing is on, the mouse points
// instead: the pointer's cell and the left button's clicks come apart
// from the keys, in a PointerRec, to the callers that ask for them.

#include <cstdint>

namespace qx415 {

/// Waits for one key or mouse event. Ch is the character (00h for an
/// extended key), Ext the extended scan code (00h for a character key).
/// While MousePointing is on, only keys reach this reader: the right
/// button (Esc) and the keys the front end makes of the wheel, never the
/// pointer's moves or the left button's clicks.
void GetKey(char& Ch, char& Ext);

/// PointerRec::Event: a key, in Ch and Ext.
inline constexpr int16_t kPointerNone = 0;
/// PointerRec::Event: the pointer went to another cell.
inline constexpr int16_t kPointerMoved = 1;
/// PointerRec::Event: the left button went down and came up again, in the
/// same window and with no other button between.
inline constexpr int16_t kPointerClicked = 2;

/// What the pointer did, as GetKey(Ch, Ext, Pointer) reports it. Rows and
/// columns are screen coordinates counted from 1; all of them are 0 until
/// the mouse has been read with MousePointing on.
struct PointerRec {
  int16_t Event = kPointerNone;  ///< kPointerNone, kPointerMoved or kPointerClicked
  int16_t Row = 0;               ///< the pointer's cell
  int16_t Col = 0;
  int16_t Window = 0;    ///< WindowAt(Row, Col) when it happened
  int16_t PressRow = 0;  ///< kPointerClicked: the cell where the left button went down
  int16_t PressCol = 0;
};

/// GetKey for callers that point. With MousePointing off (or no mouse) it
/// is GetKey(Ch, Ext) exactly, Pointer.Event being kPointerNone. With it
/// on, the pointer's cell is where the mouse driver has it (no home
/// position, no arrows from movement, no repeat of a held button) and the
/// call also returns, with Ch and Ext 00h, when the pointer reaches
/// another cell (kPointerMoved) or the left button is clicked
/// (kPointerClicked: both the press and the release cell are given, so
/// that the caller acts only when they lie on the same element). The
/// right button gives Esc once as it goes down. Pointer.Row and
/// Pointer.Col always give the pointer's cell as last read. BarMenu,
/// PopMenu, ListWindow (and so PickFile), EditField, InputForm and PopCalc
/// read keys this way.
void GetKey(char& Ch, char& Ext, PointerRec& Pointer);

/// Hands a pointer event back: the next GetKey(Ch, Ext, Pointer) returns it
/// again before it reads anything (GetKey(Ch, Ext) drops it). A reader that
/// ends on a click meant for something beneath it (a prompt closed by a
/// click on a menu) puts the click back for that one. Only one event is
/// kept; a later one replaces it.
void PutBackPointer(const PointerRec& Pointer);

}  // namespace qx415
