#pragma once
// How the PC's attributes become a terminal's colours and video
// attributes, at each colour depth a terminal may have: the terminal's own
// eight or sixteen colours (whatever its theme makes of them), the fixed
// entries of a 256-colour palette nearest the PC's, or the PC's own
// colours as 24-bit values.

#include <cstdint>
#include <optional>
#include <string_view>

#include "frontends/vt/term_caps.h"

namespace qx415 {

enum class ColourDepth {
  kTheme16,     // the terminal's own 16 colours (8 and bold where it has 8), chosen by the user
  k8,           // eight colours, bright foregrounds as bold
  k16,          // sixteen colours
  k256,         // the fixed entries 16-255 of the 256-colour palette
  kTrueColour,  // 24-bit colour
};

// "theme", "8", "16", "256" and "truecolor" (or "24bit"); nothing for any
// other name ("auto" included).
std::optional<ColourDepth> ColourDepthNamed(std::string_view name);

// The depth a terminal shows: direct colour where terminfo says so (RGB
// or Tc) or where COLORTERM does ("truecolor", "24bit") on a terminal that
// is no multiplexer (GNU screen and tmux take COLORTERM from the terminal
// they run in, whatever they pass on themselves); else by terminfo's
// number of colours.
ColourDepth DetectedColourDepth(const TermCaps& caps, std::string_view term, std::string_view colorterm);

// A 24-bit colour as 0xRRGGBB.
using Rgb = uint32_t;
// The VGA's colour for PC colour number 0-15.
Rgb VgaColour(int pc_colour);
// The entry of the 256-colour palette's colour cube (16-231) or grey ramp
// (232-255) nearest `rgb`: the entries that themes leave alone.
int NearestPaletteEntry(Rgb rgb);

// PC colour numbers (0 black, 1 blue, ... 4 red) as ANSI numbers (1 red,
// ... 4 blue), bright ones 8 apart.
int AnsiColour(int pc_colour);

// The terminal's drawing state for one cell: colours (-1 for the
// terminal's default) as the depth numbers them: ANSI numbers at 8 and 16
// colours, palette entries at 256, Rgb values at 24 bits; and the video
// attributes.
struct Pen {
  int fg = -1, bg = -1;
  bool bold = false, blink = false, underline = false, reverse = false;
  bool hidden = false;  // draw a blank: the attribute shows no character
  friend bool operator==(const Pen&, const Pen&) = default;
};

// How a colour adapter's attribute looks at `depth`: bright foregrounds
// as bold at 8 colours, and at 8 and 16 colours the legible colours of
// legible_colours.h (underline included, which the caller keeps for
// letters and digits); the theme's 16 as they are; the top bit blinks.
Pen ColourPen(uint8_t attr, ColourDepth depth);
// How a monochrome display shows the attribute: normal, intense,
// underline (foreground 1), reverse (70h), invisible (00h), and blink.
Pen MonoPen(uint8_t attr);

}  // namespace qx415
