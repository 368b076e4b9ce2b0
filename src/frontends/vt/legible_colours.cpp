#include "frontends/vt/legible_colours.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qx415 {

namespace {

// xterm's resources (XTerm-col.ad): black, red3, green3, yellow3, blue2,
// magenta3, cyan3, gray90, gray50, red, green, yellow, rgb:5c/5c/ff,
// magenta, cyan, white.
constexpr AnsiPalette kXterm = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// VTE's own, where its program sets none: C0h for each primary of the
// colour, and 3Fh more for the bright ones.
constexpr AnsiPalette kVte = {0x000000, 0xC00000, 0x00C000, 0xC0C000, 0x0000C0, 0xC000C0, 0x00C0C0, 0xC0C0C0,
                              0x3F3F3F, 0xFF3F3F, 0x3FFF3F, 0xFFFF3F, 0x3F3FFF, 0xFF3FFF, 0x3FFFFF, 0xFFFFFF};

double Channel(Rgb c, int shift) {
  const double v = double((c >> shift) & 0xFF) / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) { return 0.2126 * Channel(c, 16) + 0.7152 * Channel(c, 8) + 0.0722 * Channel(c, 0); }

struct Lab {
  double l, a, b;
};

Lab ToLab(Rgb c) {
  const double r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// How the depth draws a foreground by itself.
LegibleColour Natural(int pc_fg, bool eight) {
  if (eight) return {AnsiColour(pc_fg & 7), (pc_fg & 8) != 0, false};
  return {AnsiColour(pc_fg), false, false};
}

// What a palette shows a pen as: at eight colours a bold colour is taken
// to be shown bright, as xterm, rxvt and the Linux console do.
Rgb Shown(const AnsiPalette& p, const LegibleColour& pen, bool eight) {
  return p[size_t(eight && pen.bold ? pen.fg + 8 : pen.fg)];
}

// The pen's worst contrast on the background over the palettes.
double WorstContrast(const LegibleColour& pen, int bg, bool eight) {
  double worst = std::numeric_limits<double>::max();
  for (const AnsiPalette* p : {&kXterm, &kVte})
    worst = std::min(worst, ContrastRatio(Shown(*p, pen, eight), (*p)[size_t(bg)]));
  return worst;
}

bool Legible(const LegibleColour& pen, int pc_fg, int pc_bg, bool eight) {
  const int bg = AnsiColour(pc_bg);
  if (pen.fg == bg) return false;
  const double needed = std::min(kLegibleContrast, ContrastRatio(VgaColour(pc_fg), VgaColour(pc_bg)));
  return WorstContrast(pen, bg, eight) >= needed;
}

double DistanceFromPc(const LegibleColour& pen, int pc_fg, bool eight) {
  double sum = 0;
  for (const AnsiPalette* p : {&kXterm, &kVte})
    sum += ColourDistance(Shown(*p, pen, eight), VgaColour(pc_fg));
  return sum;
}

// The legible pen nearest the PC's colour; where none is legible, the
// one with the best contrast.
LegibleColour Substitute(int pc_fg, int pc_bg, bool eight) {
  const bool bold = Natural(pc_fg, eight).bold;
  LegibleColour best = Natural(pc_fg, eight);
  double best_score = std::numeric_limits<double>::max();
  for (int fg = 0; fg < (eight ? 8 : 16); ++fg) {
    const LegibleColour pen{fg, bold, false};
    if (fg == AnsiColour(pc_bg)) continue;
    const double score = Legible(pen, pc_fg, pc_bg, eight)
                             ? DistanceFromPc(pen, pc_fg, eight)
                             : 1e6 - WorstContrast(pen, AnsiColour(pc_bg), eight);
    if (score < best_score) {
      best = pen;
      best_score = score;
    }
  }
  for (int other = 0; other < 16; ++other)
    if (other != pc_fg && Natural(other, eight) == best) best.underline = true;
  return best;
}

LegibleColour Choose(int pc_fg, int pc_bg, bool eight) {
  const LegibleColour natural = Natural(pc_fg, eight);
  // The same colour twice is the PC's own way of hiding text.
  if (pc_fg == pc_bg || Legible(natural, pc_fg, pc_bg, eight)) return natural;
  return Substitute(pc_fg, pc_bg, eight);
}

using Table = std::array<std::array<LegibleColour, 8>, 16>;

Table MakeTable(bool eight) {
  Table t{};
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg) t[size_t(fg)][size_t(bg)] = Choose(fg, bg, eight);
  return t;
}

}  // namespace

const AnsiPalette& XtermDefaultPalette() { return kXterm; }
const AnsiPalette& VteDefaultPalette() { return kVte; }

double ContrastRatio(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ColourDistance(Rgb a, Rgb b) {
  const Lab x = ToLab(a), y = ToLab(b);
  return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

LegibleColour LegibleForeground(int pc_fg, int pc_bg, ColourDepth depth) {
  static const Table eight = MakeTable(true), sixteen = MakeTable(false);
  const Table& t = depth == ColourDepth::k8 ? eight : sixteen;
  return t[size_t(pc_fg & 15)][size_t(pc_bg & 7)];
}

}  // namespace qx415
