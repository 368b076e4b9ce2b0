// Writes the code page 437 glyphs that the PNG pictures draw with, from
// the console fonts, as a C++ table for the web page. Built and run on the
// build machine.

#include <cstdio>
#include <string>

#include "frontends/png/psf_font.h"

namespace {

int Fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "make_glyph_table: %s\n", message.c_str());
  return status;
}

bool Write(const qx415::Cp437Font& font, std::FILE* out) {
  std::fprintf(out,
               "// Made by make_glyph_table from the console fonts; not to be edited.\n"
               "#include \"frontends/web/page/glyph_table.h\"\n\n"
               "namespace qx415 {\n\nconst Cp437Font::Glyphs kGlyphTable = {{\n");
  for (int c = 0; c < 256; ++c) {
    std::fprintf(out, "    {{");
    for (int row = 0; row < 16; ++row)
      std::fprintf(out, "%s0x%02X", row ? ", " : "", font.Glyph(static_cast<uint8_t>(c))[row]);
    std::fprintf(out, "}},\n");
  }
  std::fprintf(out, "}};\n\n}  // namespace qx415\n");
  return !std::ferror(out);
}

}  // namespace

// make_glyph_table OUT.cpp
int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: make_glyph_table OUT.cpp", 2);
  qx415::Cp437Font font;
  std::string error;
  if (!font.Load(error)) return Fail(error);
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return Fail(std::string("cannot write ") + argv[1]);
  const bool written = Write(font, out);
  if (std::fclose(out) != 0 || !written) return Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
