#pragma once
// The code page 437 glyphs of the console fonts, made into a table when
// the page is built (glyph_table/make_glyph_table.cpp).

#include "frontends/png/psf_font.h"

namespace qx415 {

extern const Cp437Font::Glyphs kGlyphTable;

}  // namespace qx415
