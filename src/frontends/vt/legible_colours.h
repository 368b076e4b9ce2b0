#pragma once
// Text that stays legible on a terminal of eight or sixteen colours. The
// PC's colours come out there as whatever the terminal's palette makes of
// the ANSI numbers, and two different ones can come out alike: on eight
// colours white on light grey is bold light grey on light grey, and in
// xterm's palette white and light grey differ by a contrast of 1.27 to 1.
// A pair that is not legible on the usual default palettes (xterm's and
// VTE's) gets the colour nearest the PC's that is, never the background's
// own number; where that colour is also another PC colour's, letters and
// digits are underlined too, so that a hot letter stays apart from the
// rest of its word.

#include <array>

#include "frontends/vt/colours.h"

namespace qx415 {

// A terminal's 16 ANSI colours as 24-bit values, in ANSI order.
using AnsiPalette = std::array<Rgb, 16>;
const AnsiPalette& XtermDefaultPalette();
const AnsiPalette& VteDefaultPalette();

// WCAG's contrast ratio of two colours: 1 (alike) to 21 (black on white).
double ContrastRatio(Rgb a, Rgb b);
// How far apart two colours look (CIELAB's delta E 1976).
double ColourDistance(Rgb a, Rgb b);

// A pair is legible when its contrast on each palette is at least the
// PC's own or this, whichever is less.
constexpr double kLegibleContrast = 1.5;

// How PC foreground `pc_fg` (0-15) on background `pc_bg` (0-7) is drawn
// at `depth`: k8 (bright ones bold, which a terminal may also show
// bright) or k16; other depths keep the PC's colours apart by themselves.
struct LegibleColour {
  int fg = 0;  // ANSI number: 0-7 at eight colours, 0-15 at sixteen
  bool bold = false;
  bool underline = false;  // for letters and digits
  friend bool operator==(const LegibleColour&, const LegibleColour&) = default;
};
LegibleColour LegibleForeground(int pc_fg, int pc_bg, ColourDepth depth);

}  // namespace qx415
