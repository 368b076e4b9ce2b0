#pragma once
// The one key reader of the toolkit. A mouse stands in for keys: the left
// button is Enter, the right button Esc, and a push of two cells from the
// home position an arrow key.

#include <qx415/export.h>

namespace qx415 {

// Waits for one key or mouse event. Ch is the character (00h for an
// extended key), Ext the extended scan code (00h for a character key).
QX415_API void GetKey(char& Ch, char& Ext);

}  // namespace qx415
