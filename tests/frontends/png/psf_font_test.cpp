#include "frontends/png/psf_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace qx415 {
namespace {

using Bytes = std::vector<uint8_t>;

void Le32(Bytes& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void Le16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Glyph g of a font of 16-row glyphs: every row the byte g + 1.
void Glyphs(Bytes& out, int count) {
  for (int g = 0; g < count; ++g) out.insert(out.end(), 16, static_cast<uint8_t>(g + 1));
}

// A PSF 2 font of three 8 x 16 glyphs: "A" and "Å" (U+00C5) for glyph 0,
// "─" (U+2500) and a sequence for glyph 1, nothing for glyph 2.
Bytes Psf2(bool table = true) {
  Bytes d;
  for (uint32_t w : {0x864AB572u, 0u, 32u, table ? 1u : 0u, 3u, 16u, 16u, 8u}) Le32(d, w);
  Glyphs(d, 3);
  if (table) {
    for (int b : {int{'A'}, 0xC3, 0x85, 0xFF, 0xE2, 0x94, 0x80, 0xFE, int{'x'}, 0xCC, 0x81, 0xFF, 0xFF}) d.push_back(static_cast<uint8_t>(b));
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
  testing::TempTree tree;
  PsfFont font;
  std::string error;
};

TEST_F(PsfFontTest, Psf2TableMapsEachCodePointToItsGlyph) {
  ASSERT_TRUE(font.Load(Write(Psf2()), error)) << error;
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

TEST_F(PsfFontTest, Psf1TableIsReadAsUcs2) {
  ASSERT_TRUE(font.Load(Write(Psf1()), error)) << error;
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 16);
  ASSERT_NE(font.Glyph(U'Å'), nullptr);
  EXPECT_EQ(font.Glyph(U'Å')[0], 1);
  ASSERT_NE(font.Glyph(U'─'), nullptr);
  EXPECT_EQ(font.Glyph(U'─')[0], 2);
  EXPECT_EQ(font.Glyph(U'x'), nullptr);
}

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
