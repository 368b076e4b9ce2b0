#pragma once
/// @file
/// Which display adapter drives the screen, and the three cursor shapes,
/// through the video BIOS.

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

/// The display adapter, asked of the video BIOS: 0 MONO (monochrome), 1
/// CGA, 2 EGA, 3 MCGA, 4 VGA. An EGA whose configuration does not match
/// the start-up mode (colour while StartupMode is 7, or the other way
/// round) counts as MONO or CGA.
QX415_API int16_t VideoType();
/// The normal underline cursor: scan lines 6-7 on colour, 11-12 in
/// monochrome (StartupMode 7).
QX415_API void CursorNormal();
/// A half-cell block cursor (lines 4-7, or 9-12 in monochrome): the field
/// editor's insert mode.
QX415_API void CursorBlock();
/// Hides the cursor until the next cursor call; nothing brings it back at
/// the program's end, so a program shows it again before it ends.
QX415_API void CursorHidden();

}  // namespace qx415
