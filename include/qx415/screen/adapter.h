#pragma once
// Which display adapter drives the screen, and the three cursor shapes.

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

// 0 MONO, 1 CGA, 2 EGA, 3 MCGA, 4 VGA.
QX415_API int16_t VideoType();
QX415_API void CursorNormal();
QX415_API void CursorBlock();
QX415_API void CursorHidden();

}  // namespace qx415
