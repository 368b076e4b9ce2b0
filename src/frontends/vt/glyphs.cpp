#include "frontends/vt/glyphs.h"

#include <qx415/shared/cp437.h>
#include "frontends/vt/term_caps.h"

namespace qx415 {

namespace {

// clang-format off
// ASCII stand-ins, 00h-1Fh, then 80h-FFh.
constexpr char kAsciiLow[] =
    " oo*****oOoo+dd*" "><|!PS-|^v><L-^v";
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>" ":%#|++++++|+++++"
    "++++-++++++++=++" "+++++++++++#####"
    "aBGpSsutFTOd8fen" "=+><()/~o..Vn2* ";
// VT100 line-drawing characters for B0h-DFh (0 where none fits).
constexpr char kLineHigh[] =
    "aaaxuuukkuxkjjjk" "mvwtqntt" "mlvwtqnv"
    "vwwmmllnnjl00000";
// clang-format on
static_assert(sizeof kAsciiLow == 0x20 + 1 && sizeof kAsciiHigh == 0x80 + 1);
static_assert(sizeof kLineHigh == 0x30 + 1);

}  // namespace

char AsciiFor(unsigned char c) {
  if (c < 0x20) return kAsciiLow[c];
  if (c == 0x7F) return '^';
  if (c < 0x80) return static_cast<char>(c);
  return kAsciiHigh[c - 0x80];
}

char LineDrawingFor(unsigned char c) {
  if (c >= 0xB0 && c <= 0xDF) return kLineHigh[c - 0xB0];
  switch (c) {
    case 0x04: return '`';  // diamond
    case 0x07:
    case 0xF9:
    case 0xFA: return '~';  // bullet
    case 0x10:
    case 0x1A: return '+';  // right arrow
    case 0x11:
    case 0x1B: return ',';  // left arrow
    case 0x18:
    case 0x1E: return '-';  // up arrow
    case 0x19:
    case 0x1F: return '.';  // down arrow
    case 0x9C: return '}';  // pound sign
    case 0xE3: return '{';  // pi
    case 0xF1: return 'g';  // plus-minus
    case 0xF2: return 'z';  // greater or equal
    case 0xF3: return 'y';  // less or equal
    case 0xF8: return 'f';  // degree
    default: return 0;
  }
}

GlyphTable Utf8Glyphs() {
  GlyphTable t;
  for (int c = 0; c < 256; ++c) t[c].text = Cp437ToUtf8(static_cast<uint8_t>(c));
  return t;
}

namespace {

constexpr unsigned char kLightHatch = 0xB0, kMediumHatch = 0xB1, kHeavyHatch = 0xB2, kFullBlock = 0xDB;

// The line-drawing set's board, checkerboard and block where the terminal
// has them; ASCII for the rest, and a reverse-video blank for a full
// block with no block to draw it.
void GiveShadesTheirOwnLooks(const TermCaps& caps, GlyphTable& t) {
  auto line_or = [&](unsigned char c, char line, char ascii) {
    const char shown = caps.acs[static_cast<unsigned char>(line)];
    t[c] = shown ? Glyph{std::string(1, shown), true} : Glyph{std::string(1, ascii), false};
  };
  line_or(kLightHatch, 'h', ':');
  line_or(kMediumHatch, 'a', '%');
  t[kHeavyHatch] = Glyph{"#", false};
  if (caps.acs['0'])
    t[kFullBlock] = Glyph{std::string(1, caps.acs['0']), true};
  else
    t[kFullBlock] = Glyph{" ", false, true};
}

}  // namespace

GlyphTable FallbackGlyphs(const TermCaps& caps) {
  GlyphTable t;
  for (int c = 0; c < 256; ++c) {
    const auto uc = static_cast<unsigned char>(c);
    const char line = LineDrawingFor(uc);
    const char shown = line ? caps.acs[static_cast<unsigned char>(line)] : 0;
    if (shown) {
      t[c].text = std::string(1, shown);
      t[c].acs = true;
    } else {
      t[c].text = std::string(1, AsciiFor(uc));
    }
  }
  GiveShadesTheirOwnLooks(caps, t);
  return t;
}

}  // namespace qx415
