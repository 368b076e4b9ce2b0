#pragma once
/// @file
/// Window boxes: frames in 17 styles, shadows in 10, titles at six places
/// on the frame, and the exploding ("zoomed") opening.
///
/// Frame styles (`FrameStyle`, 0-16): 0 blank, 1 single line, 2 double
/// line, 3 double top and bottom, 4 double sides, 5-8 solid and the three
/// hatches, 9-16 the same lines with T-pieces at the top corners.
/// Shadow styles (`ShadowStyle`, 0-10): 0 none; odd styles fall to the
/// left, even ones to the right, two columns wide and one row below the
/// box; 1-2 repaint the cells in the shadow attribute, 3-4 solid, 5-6
/// light, 7-8 medium, 9-10 heavy hatch. Above 10: no shadow drawn.

#include <array>
#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

/// The frame characters (code page 437) of each style: top-left,
/// top-right, bottom-left, bottom-right, vertical, horizontal.
QX415_API extern const std::array<std::array<uint8_t, 6>, 17> FrameChars;

/// The start value of ZoomDelay.
inline constexpr int16_t kZoomDelayAtStart = 500;
/// Passes of an empty countdown before each step of a zoomed opening, read
/// afresh by every box: the zoom's pace. InitWindows sets 500.
QX415_API inline thread_local int16_t ZoomDelay = kZoomDelayAtStart;

/// Saves the area under the box and its shadow into `Buffer` (unless it
/// is null), zooms when `Zoom` is 1 (the box grows from its centre, three
/// columns and one row a step), then draws the frame, the blank interior
/// in `WinAttr` and the shadow. OpenWindow's own drawing.
QX415_API void BuildBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr,
                        int16_t FrameAttr, int16_t FrameStyle, int16_t Zoom, int16_t ShadowAttr,
                        int16_t ShadowStyle, FarPtr Buffer);
/// A box that is not a window, with OpenWindow's parameters: nothing is
/// saved, and the window stack, the text window, the attribute and the
/// cursor are left alone. It goes when something is drawn over it or a
/// window under it closes.
QX415_API void DrawBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr,
                       int16_t FrameAttr, int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle,
                       int16_t Zoom);
/// Writes `S` in `Attr` on the top window's frame at `Location`: 1 top
/// left, 2 top centre, 3 top right, 4 bottom left, 5 bottom centre, 6
/// bottom right. A left title starts two columns inside the corner, a
/// right one ends two columns before it; a centred one starts at Left +
/// Width / 2 - length / 2. Nothing is stored: the title lives on the
/// screen. Before InitWindows it ends the run with runtime error 201.
///
///     TitleWindow(2, MakeAttr(Yellow, Blue), " Planets ");
QX415_API void TitleWindow(int16_t Location, int16_t Attr, const std::string& S);

/// Draws the frame of the box BuildBox is drawing, with its blank
/// interior.
QX415_API void DrawFrame();
/// Draws the shadow of the box BuildBox is drawing, in `ShadowAttr` and
/// style `ShadowStyle` (1-10).
QX415_API void DrawShadow(int16_t ShadowAttr, int16_t ShadowStyle);
/// The character of a shadow style: DBh up to 4, B0h for 5-6, B1h for
/// 7-8, B2h above.
QX415_API uint8_t ShadowChar(int16_t ShadowStyle);
/// Whether the cell at Row, Col (screen coordinates from 1) is one that
/// the shadow of style ShadowStyle (1-10; any other style has none) of a
/// box at Top, Left, Height rows by Width columns covers: the two columns
/// beside the box from its second row down, and the row under it.
QX415_API bool InShadow(int16_t Row, int16_t Col, int16_t Top, int16_t Left, int16_t Height, int16_t Width,
                        int16_t ShadowStyle);
/// The column where PlaceTitle starts a title of Length characters at
/// Location 1-6 on a frame at Left, Width columns wide: Left + 2 for
/// locations 1 and 4, centred (Left + Width div 2 - Length div 2) for 2 and
/// 5, ending two columns inside the right frame (Left + Width - Length - 2)
/// for the others.
QX415_API int16_t TitleColumn(int16_t Location, int16_t Left, int16_t Width, int16_t Length);
/// Writes `S` in `Attr` at `Location` (1-6, as TitleWindow) on the frame
/// of the box at `Top`, `Left`, `Height` x `Width`.
QX415_API void PlaceTitle(int16_t Location, int16_t Top, int16_t Left, int16_t Height, int16_t Width,
                          const std::string& S, int16_t Attr);

}  // namespace qx415
