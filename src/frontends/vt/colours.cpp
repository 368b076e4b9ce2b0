/*
 * Turns a PC attribute byte into the Pen that draws a cell. The depth is parsed from a name or
 * derived from the terminal's capabilities, and ColourPen uses it to choose how the two colours
 * are numbered: through the legibility table at 8 and 16 colours, by plain renumbering for the
 * theme, by nearest palette entry at 256, or as RGB values. MonoPen reads the same byte as video
 * attributes alone and leaves both colours at the terminal's default.
 */
#include "frontends/vt/colours.h"

#include <array>

#include "frontends/vt/legible_colours.h"

namespace qx415 {

namespace {

constexpr std::array<Rgb, 16> kVga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Red(Rgb c) { return int(c >> 16) & 0xFF; }
int Green(Rgb c) { return int(c >> 8) & 0xFF; }
int Blue(Rgb c) { return int(c) & 0xFF; }

// Squared, since only the order matters; at most 3 * 255 * 255 = 195075, which fits an int.
int Distance(Rgb a, Rgb b) {
  const int dr = Red(a) - Red(b), dg = Green(a) - Green(b), db = Blue(a) - Blue(b);
  return dr * dr + dg * dg + db * db;
}

// Needs an entry of at least 16. Cube entries are 16 + 36r + 6g + b: 130 has levels 3, 1, 0 and
// gives 0xAF5F00.
Rgb PaletteColour(int entry) {
  if (entry >= 232) {
    const auto grey = Rgb(8 + 10 * (entry - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int i = entry - 16;
  return Rgb(kCubeLevels[size_t(i / 36)]) << 16 | Rgb(kCubeLevels[size_t(i / 6 % 6)]) << 8 |
         Rgb(kCubeLevels[size_t(i % 6)]);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<ColourDepth> ColourDepthNamed(std::string_view name) {
  if (name == "theme") return ColourDepth::kTheme16;
  if (name == "8") return ColourDepth::k8;
  if (name == "16") return ColourDepth::k16;
  if (name == "256") return ColourDepth::k256;
  if (name == "truecolor" || name == "24bit") return ColourDepth::kTrueColour;
  return std::nullopt;
}

ColourDepth DetectedColourDepth(const TermCaps& caps, std::string_view term, std::string_view colorterm) {
  // Matching the prefix also catches names like screen-256color. Only COLORTERM is discounted
  // here; direct colour in caps still wins.
  const bool multiplexer = StartsWith(term, "screen") || StartsWith(term, "tmux");
  const bool says_direct = colorterm == "truecolor" || colorterm == "24bit";
  if (caps.direct_colour || (says_direct && !multiplexer)) return ColourDepth::kTrueColour;
  if (caps.colors >= 256) return ColourDepth::k256;
  if (caps.colors >= 16) return ColourDepth::k16;
  return ColourDepth::k8;
}

Rgb VgaColour(int pc_colour) { return kVga[size_t(pc_colour & 15)]; }

int NearestPaletteEntry(Rgb rgb) {
  int best = 16, best_distance = Distance(rgb, PaletteColour(16));
  for (int entry = 17; entry < 256; ++entry) {
    const int d = Distance(rgb, PaletteColour(entry));
    // On a tie the lowest entry stays.
    if (d < best_distance) {
      best = entry;
      best_distance = d;
    }
  }
  return best;
}

int AnsiColour(int pc_colour) {
  // Swaps bits 0 and 2, blue and red: PC 9 becomes 8 + 4 = 12.
  static constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (pc_colour & 8) + kAnsiOfPc[pc_colour & 7];
}

Pen ColourPen(uint8_t attr, ColourDepth depth) {
  Pen p;
  // Bit 7 is blink, so the background has three bits: 1Eh is foreground 14 on background 1.
  const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  switch (depth) {
    case ColourDepth::k8:
    case ColourDepth::k16: {
      const LegibleColour legible = LegibleForeground(fg, bg, depth);
      p.fg = legible.fg;
      p.bold = legible.bold;
      p.underline = legible.underline;
      p.bg = AnsiColour(bg);
      break;
    }
    case ColourDepth::kTheme16:  // the user's own colours, as they are
      p.fg = AnsiColour(fg);
      p.bg = AnsiColour(bg);
      break;
    case ColourDepth::k256: {
      // Searched once, on first use, because each colour is compared with 240 entries. Light grey,
      // 170 a channel, gets 248, which is 168 a channel.
      static const std::array<int, 16> entries = [] {
        std::array<int, 16> e{};
        for (int c = 0; c < 16; ++c) e[size_t(c)] = NearestPaletteEntry(VgaColour(c));
        return e;
      }();
      p.fg = entries[size_t(fg)];
      p.bg = entries[size_t(bg)];
      break;
    }
    case ColourDepth::kTrueColour:
      p.fg = int(VgaColour(fg));
      p.bg = int(VgaColour(bg));
      break;
  }
  p.blink = (attr & 0x80) != 0;
  return p;
}

Pen MonoPen(uint8_t attr) {
  Pen p;
  // The mask drops intensity and blink, so 08h and 80h are hidden too and 78h is plain reverse.
  const int colours = attr & 0x77;
  if (colours == 0x00) {
    p.hidden = true;
    return p;
  }
  p.blink = (attr & 0x80) != 0;
  if (colours == 0x70) {
    p.reverse = true;
    return p;
  }
  p.underline = (attr & 0x07) == 1;
  p.bold = (attr & 0x08) != 0;
  return p;
}

}  // namespace qx415
