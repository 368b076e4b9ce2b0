#include "frontends/png/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A PSF 2 font of `count` glyphs whose bytes count up from the glyph's
// number, with a UTF-8 table giving glyph g the character 'A' + g.
std::string Psf2(uint32_t count, uint32_t width, uint32_t height, uint32_t bytes_per_glyph) {
  std::string out;
  for (const uint32_t v : {0x864AB572u, 0u, 32u, 1u, count, bytes_per_glyph, height, width}) PutLe32(out, v);
  for (uint32_t g = 0; g < count; ++g)
    for (uint32_t b = 0; b < bytes_per_glyph; ++b) out += static_cast<char>(g + b);
  for (uint32_t g = 0; g < count; ++g) out += std::string(1, static_cast<char>('A' + g)) + "\xFF";
  return out;
}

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

TEST(PsfFont, GlyphsOfTheirRowsLoad) {
  TempTree tree;
  // 12 pixels wide: two bytes a row, 24 rows, some spare bytes each.
  tree.File("font.psf", Psf2(3, 12, 24, 50));
  PsfFont font;
  std::string error;
  ASSERT_TRUE(font.Load(tree.Path("font.psf"), error)) << error;
  EXPECT_EQ(font.width(), 12);
  EXPECT_EQ(font.height(), 24);
  const uint8_t* b = font.Glyph(U'B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[47], 48);
  EXPECT_EQ(font.Glyph(U'D'), nullptr);
}

TEST(PsfFont, GlyphsShorterThanTheirRowsAreRefused) {
  TempTree tree;
  tree.File("short.psf", Psf2(3, 12, 24, 47));
  tree.File("wide.psf", Psf2(3, 5000, 1, 625));
  PsfFont font;
  std::string error;
  EXPECT_FALSE(font.Load(tree.Path("short.psf"), error));
  EXPECT_FALSE(font.Load(tree.Path("wide.psf"), error));
}

TEST(PsfFont, FileThatUnpacksToMoreThanAnyFontIsRefused) {
  TempTree tree;
  const std::string path = tree.Path("huge.psf.gz");
  gzFile f = gzopen(path.c_str(), "wb9");
  ASSERT_NE(f, nullptr);
  const std::string header = Psf2(1, 8, 16, 16);
  gzwrite(f, header.data(), static_cast<unsigned>(header.size()));
  const std::vector<char> zeros(1 << 20);
  for (int i = 0; i < 5; ++i) gzwrite(f, zeros.data(), static_cast<unsigned>(zeros.size()));
  gzclose(f);
  PsfFont font;
  std::string error;
  EXPECT_FALSE(font.Load(path, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qx415
