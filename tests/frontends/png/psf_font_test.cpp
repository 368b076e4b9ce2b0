#include "frontends/png/psf_font.h"

#include <zlib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace qx415 {
namespace {

using testing::TempTree;

std::string Reproducer(const char* name) {
  return std::string(QX415_SOURCE_DIR) + "/tests/frontends/png/reproducers/" + name;
}

using Bytes = std::vector<uint8_t>;

void Le32(Bytes& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void Le16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The header of a PSF 2 font, with a table or without.
void Psf2Header(Bytes& out, bool table, uint32_t count, uint32_t bytes_per_glyph, uint32_t height,
                uint32_t width) {
  for (const uint32_t v : {0x864AB572u, 0u, 32u, table ? 1u : 0u, count, bytes_per_glyph, height, width})
    Le32(out, v);
}

// A PSF 2 font of `count` glyphs whose bytes count up from the glyph's
// number, with a UTF-8 table giving glyph g the character 'A' + g.
Bytes CountingPsf2(uint32_t count, uint32_t width, uint32_t height, uint32_t bytes_per_glyph) {
  Bytes out;
  Psf2Header(out, true, count, bytes_per_glyph, height, width);
  for (uint32_t g = 0; g < count; ++g)
    for (uint32_t b = 0; b < bytes_per_glyph; ++b) out.push_back(static_cast<uint8_t>(g + b));
  for (uint32_t g = 0; g < count; ++g) {
    out.push_back(static_cast<uint8_t>('A' + g));
    out.push_back(0xFF);
  }
  return out;
}

// Glyph g of a font of 16-row glyphs: every row the byte g + 1.
void Glyphs(Bytes& out, int count) {
  for (int g = 0; g < count; ++g) out.insert(out.end(), 16, static_cast<uint8_t>(g + 1));
}

// A PSF 2 font of three 8 x 16 glyphs: "A" and "Å" (U+00C5) for glyph 0,
// "─" (U+2500) and a sequence for glyph 1, nothing for glyph 2.
Bytes Psf2(bool table = true) {
  Bytes d;
  Psf2Header(d, table, 3, 16, 16, 8);
  Glyphs(d, 3);
  if (table) {
    for (int b : {int{'A'}, 0xC3, 0x85, 0xFF, 0xE2, 0x94, 0x80, 0xFE, int{'x'}, 0xCC, 0x81, 0xFF, 0xFF})
      d.push_back(static_cast<uint8_t>(b));
  }
  return d;
}

// The same glyphs as a PSF 1 font of 256 with a UCS-2 table.
Bytes Psf1() {
  Bytes d = {0x36, 0x04, 0x02, 16};
  Glyphs(d, 256);
  for (uint16_t v : {uint16_t{'A'}, uint16_t{0xC5}, uint16_t{0xFFFF}, uint16_t{0x2500}, uint16_t{0xFFFE},
                     uint16_t{'x'}, uint16_t{0x301}, uint16_t{0xFFFF}})
    Le16(d, v);
  for (int g = 2; g < 256; ++g) Le16(d, 0xFFFF);
  return d;
}

class PsfFontTest : public ::testing::Test {
 protected:
  std::string Write(const Bytes& d) {
    tree.File("font.psf", std::string(d.begin(), d.end()));
    return tree.Path("font.psf");
  }
  TempTree tree;
  PsfFont font;
  std::string error;
};

// Fonts found by fuzzing: each loaded, and the glyphs handed out were
// shorter than their rows (one byte for 16 rows; no rows at all).
class BrokenFontTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenFontTest, IsRefusedWithAReason) {
  PsfFont font;
  std::string error;
  EXPECT_FALSE(font.Load(Reproducer(GetParam()), error));
  EXPECT_NE(error.find("has glyphs of no usable size"), std::string::npos) << error;
  Cp437Font cp437;
  EXPECT_FALSE(cp437.Load({Reproducer(GetParam())}, error));
}

INSTANTIATE_TEST_SUITE_P(Reproducers, BrokenFontTest,
                         ::testing::Values("psf2-short-glyphs.psf", "psf1-zero-height.psf"));

TEST_F(PsfFontTest, GlyphsOfTheirRowsLoad) {
  // 12 pixels wide: two bytes a row, 24 rows, some spare bytes each.
  ASSERT_TRUE(font.Load(Write(CountingPsf2(3, 12, 24, 50)), error)) << error;
  EXPECT_EQ(font.width(), 12);
  EXPECT_EQ(font.height(), 24);
  const uint8_t* b = font.Glyph(U'B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[47], 48);
  EXPECT_EQ(font.Glyph(U'D'), nullptr);
}

TEST_F(PsfFontTest, GlyphsShorterThanTheirRowsAreRefused) {
  EXPECT_FALSE(font.Load(Write(CountingPsf2(3, 12, 24, 47)), error));
  EXPECT_FALSE(font.Load(Write(CountingPsf2(3, 5000, 1, 625)), error));
}

TEST_F(PsfFontTest, FileThatUnpacksToMoreThanAnyFontIsRefused) {
  const std::string path = tree.Path("huge.psf.gz");
  gzFile f = gzopen(path.c_str(), "wb9");
  ASSERT_NE(f, nullptr);
  const Bytes header = CountingPsf2(1, 8, 16, 16);
  gzwrite(f, header.data(), static_cast<unsigned>(header.size()));
  const std::vector<char> zeros(1 << 20);
  for (int i = 0; i < 5; ++i) gzwrite(f, zeros.data(), static_cast<unsigned>(zeros.size()));
  gzclose(f);
  EXPECT_FALSE(font.Load(path, error));
  EXPECT_FALSE(error.empty());
}

// The same glyphs and code points in either format's table.
struct TableCase {
  const char* name;
  Bytes font;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class PsfTable : public PsfFontTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(PsfTable, MapsEachCodePointToItsGlyph) {
  ASSERT_TRUE(font.Load(Write(GetParam().font), error)) << error;
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 16);
  ASSERT_NE(font.Glyph(U'A'), nullptr);
  EXPECT_EQ(font.Glyph(U'A')[15], 1);
  ASSERT_NE(font.Glyph(U'Å'), nullptr);
  EXPECT_EQ(font.Glyph(U'Å')[0], 1);
  ASSERT_NE(font.Glyph(U'─'), nullptr);
  EXPECT_EQ(font.Glyph(U'─')[0], 2);
  EXPECT_EQ(font.Glyph(U'x'), nullptr) << "a sequence's first character is not a glyph of its own";
  EXPECT_EQ(font.Glyph(U'B'), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, PsfTable,
                         ::testing::Values(TableCase{"Psf2Utf8", Psf2()}, TableCase{"Psf1Ucs2", Psf1()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PsfFontTest, WithoutATableGlyphsAreTheirOwnCodePoints) {
  ASSERT_TRUE(font.Load(Write(Psf2(false)), error)) << error;
  ASSERT_NE(font.Glyph(2), nullptr);
  EXPECT_EQ(font.Glyph(2)[0], 3);
  EXPECT_EQ(font.Glyph(3), nullptr);
}

TEST_F(PsfFontTest, BadFilesAreRefusedWithAReason) {
  EXPECT_FALSE(font.Load(tree.Path("missing.psf"), error));
  EXPECT_EQ(error, "cannot read font " + tree.Path("missing.psf"));
  const std::string text = Write(Bytes{'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(font.Load(text, error));
  EXPECT_EQ(error, text + " is not a PSF font");
  Bytes cut = Psf2();
  cut.resize(32 + 40);
  const std::string short_font = Write(cut);
  EXPECT_FALSE(font.Load(short_font, error));
  EXPECT_EQ(error, short_font + " is cut short");
}

}  // namespace
}  // namespace qx415
