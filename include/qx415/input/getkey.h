#pragma once
/// @file
/// The one key reader of the toolkit. A mouse stands in for keys: the
/// left button is Enter, the right button Esc, and a push of two cells
/// from the home position an arrow key.

#include <qx415/export.h>

namespace qx415 {

/// Waits for one key or mouse event and gives it as a key pair: `Ch` the
/// character (00h for an extended key), `Ext` the extended scan code (00h
/// for a character key); the names are in <qx415/input/keys.h>. With a
/// mouse (MousePresent) the pointer is put at its home cell (row 14,
/// column 41) first; the left button gives Ch Enter, the right Esc (both
/// followed by a 200 ms pause), and a push of two cells up, down, left or
/// right gives that arrow in Ext, with a button's Ch when both came
/// together. It waits as long as it takes: there is no time-out.
///
///     char ch, ext;
///     GetKey(ch, ext);
///     if (ch == key::kEsc) ...; else if (ext == key::kF1) ...;
QX415_API void GetKey(char& Ch, char& Ext);

}  // namespace qx415
