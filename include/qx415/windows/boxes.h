#pragma once
// Window boxes: frames in 17 styles, shadows in 10, titles at six places
// on the frame, and the exploding opening.

#include <array>
#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

// Per style: top-left, top-right, bottom-left, bottom-right, vertical,
// horizontal.
QX415_API extern const std::array<std::array<uint8_t, 6>, 17> FrameChars;

// Passes of the empty countdown before each step of the zoom.
inline constexpr int16_t kZoomDelayAtStart = 500;
QX415_API inline thread_local int16_t ZoomDelay = kZoomDelayAtStart;

// Saves the area under the box and its shadow into Buffer (unless it is
// null), zooms when Zoom is 1, draws the frame, interior and shadow.
QX415_API void BuildBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr,
                        int16_t FrameAttr, int16_t FrameStyle, int16_t Zoom, int16_t ShadowAttr,
                        int16_t ShadowStyle, FarPtr Buffer);
// A box that is not a window: nothing is saved and the stack, the text
// window, the attribute and the cursor are left alone.
QX415_API void DrawBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr,
                       int16_t FrameAttr, int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle,
                       int16_t Zoom);
// Writes S in Attr on the top window's frame at Location 1-6 (top left,
// centre, right; bottom left, centre, right).
QX415_API void TitleWindow(int16_t Location, int16_t Attr, const std::string& S);

// The inner steps, over the working record that BuildBox fills.
QX415_API void DrawFrame();
QX415_API void DrawShadow(int16_t ShadowAttr, int16_t ShadowStyle);
QX415_API uint8_t ShadowChar(int16_t ShadowStyle);
QX415_API void PlaceTitle(int16_t Location, int16_t Top, int16_t Left, int16_t Height, int16_t Width,
                          const std::string& S, int16_t Attr);

}  // namespace qx415
