#pragma once
// How each code page 437 character is shown: as its Unicode glyph in a
// UTF-8 locale, else through the terminal's line-drawing set or as the
// nearest ASCII character. The three hatches and the full block keep
// four different looks either way.

#include <array>
#include <string>

namespace qx415 {

struct TermCaps;

struct Glyph {
  std::string text;      // never a control character
  bool acs = false;      // printed in the alternate character set
  bool inverse = false;  // printed in reverse video: a blank so is a full block
};

using GlyphTable = std::array<Glyph, 256>;

GlyphTable Utf8Glyphs();
GlyphTable FallbackGlyphs(const TermCaps& caps);

// The VT100 line-drawing character standing for c, or 0.
char LineDrawingFor(unsigned char c);
// The ASCII character standing for c.
char AsciiFor(unsigned char c);

}  // namespace qx415
