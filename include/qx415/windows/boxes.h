#pragma once
// Window boxes: frames in 17 styles, shadows in 10, titles at six places
// on the frame, and the exploding opening.

#include <array>
#include <cstdint>
#include <string>

#include <qx415/machine/memory.h>

namespace qx415 {

// Per style: top-left, top-right, bottom-left, bottom-right, vertical,
// horizontal.
extern const std::array<std::array<uint8_t, 6>, 17> FrameChars;

// Passes of the empty countdown before each step of the zoom.
inline constexpr int16_t kZoomDelayAtStart = 500;
inline int16_t ZoomDelay = kZoomDelayAtStart;

// Saves the area under the box and its shadow into Buffer (unless it is
// null), zooms when Zoom is 1, draws the frame, interior and shadow.
void BuildBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr, int16_t FrameAttr,
              int16_t FrameStyle, int16_t Zoom, int16_t ShadowAttr, int16_t ShadowStyle, FarPtr Buffer);
// A box that is not a window: nothing is saved and the stack, the text
// window, the attribute and the cursor are left alone.
void DrawBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr, int16_t FrameAttr,
             int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle, int16_t Zoom);
// Writes S in Attr on the top window's frame at Location 1-6 (top left,
// centre, right; bottom left, centre, right).
void TitleWindow(int16_t Location, int16_t Attr, const std::string& S);

// The inner steps, over the working record that BuildBox fills.
void DrawFrame();
void DrawShadow(int16_t ShadowAttr, int16_t ShadowStyle);
uint8_t ShadowChar(int16_t ShadowStyle);
/// Whether the cell at Row, Col (screen coordinates from 1) is one that
/// the shadow of style ShadowStyle (1-10; any other style has none) of a
/// box at Top, Left, Height rows by Width columns covers: the two columns
/// beside the box from its second row down, and the row under it.
bool InShadow(int16_t Row, int16_t Col, int16_t Top, int16_t Left, int16_t Height, int16_t Width,
              int16_t ShadowStyle);
/// The column where PlaceTitle starts a title of Length characters at
/// Location 1-6 on a frame at Left, Width columns wide: Left + 2 for
/// locations 1 and 4, centred (Left + Width div 2 - Length div 2) for 2 and
/// 5, ending two columns inside the right frame (Left + Width - Length - 2)
/// for the others.
int16_t TitleColumn(int16_t Location, int16_t Left, int16_t Width, int16_t Length);
void PlaceTitle(int16_t Location, int16_t Top, int16_t Left, int16_t Height, int16_t Width,
                const std::string& S, int16_t Attr);

}  // namespace qx415
