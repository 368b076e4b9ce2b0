/*
 * Draws text through the console calls, renders the machine's screen with the loaded font and
 * compares single pixels, then checks glyph bitmaps and the encoded PNG directly. The console
 * calls take no machine as an argument, so each test that draws creates its TestMachine first and
 * hands that same machine to RenderScreen. A cell is 8 pixels wide and 16 high, which turns
 * 1-based rows and columns into the pixel offsets used here.
 */
#include <gtest/gtest.h>

#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include "frontends/png/screen_png.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

struct Pixel {
  uint8_t r, g, b;
  friend bool operator==(Pixel, Pixel) = default;
};

// Pixels are three bytes each, row after row; the caller keeps x and y inside the picture, as
// nothing is checked here.
Pixel At(const Picture& p, int x, int y) {
  const uint8_t* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
  return {px[0], px[1], px[2]};
}

class ScreenPngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp keeps the test body from running with a font that did not load.
    ASSERT_TRUE(font_.Load(error)) << error;
  }
  Cp437Font font_;
};

TEST_F(ScreenPngTest, FullBlockIsForegroundAndBlankIsBackground) {
  testing::TestMachine m;
  PutStr(1, 1, "\xDB ", 0x1E);  // yellow on blue
  const Picture p = RenderScreen(m.machine(), font_);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);
  EXPECT_EQ(At(p, 3, 8), (Pixel{0xFF, 0xFF, 0x55}));      // inside the block
  EXPECT_EQ(At(p, 8 + 3, 8), (Pixel{0x00, 0x00, 0xAA}));  // the blank
}

TEST_F(ScreenPngTest, EveryCp437CharacterHasAGlyphButTheBlanks) {
  // Characters 0, 32 and 255 are the blanks left out.
  for (int c = 1; c < 255; ++c) {
    if (c == ' ') continue;
    const auto& g = font_.Glyph(static_cast<uint8_t>(c));
    bool any = false;
    for (uint8_t row : g) any = any || row != 0;
    EXPECT_TRUE(any) << "character " << c;
  }
}

// Rows of a glyph whose eight pixels are all set.
int FullRows(const std::array<uint8_t, 16>& g) {
  int n = 0;
  for (uint8_t row : g) n += row == 0xFF;
  return n;
}

// Separate runs of set pixels in one glyph row.
int Strokes(uint8_t row) {
  int n = 0;
  for (int x = 0; x < 8; ++x)
    if ((row & (0x80 >> x)) && (x == 0 || !(row & (0x80 >> (x - 1))))) ++n;
  return n;
}

TEST_F(ScreenPngTest, DoubleLinesAreDrawnDoubleAndSingleLinesSingle) {
  EXPECT_EQ(FullRows(font_.Glyph(0xCD)), 2);     // ═
  EXPECT_EQ(FullRows(font_.Glyph(0xC4)), 1);     // ─
  EXPECT_EQ(Strokes(font_.Glyph(0xBA)[3]), 2);   // ║
  EXPECT_EQ(Strokes(font_.Glyph(0xB3)[3]), 1);   // │
  EXPECT_EQ(Strokes(font_.Glyph(0xC9)[15]), 2);  // ╔ below its corner
}

struct CursorCase {
  const char* name;
  void (*shape)();
  bool underline_lit;  // pixel row 15 of the blank cell in the foreground colour
  bool top_lit;        // pixel row 3 as well
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class ScreenPngCursorTest : public ScreenPngTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(ScreenPngCursorTest, TheCursorCellShowsItsShape) {
  testing::TestMachine m;
  const Pixel yellow{0xFF, 0xFF, 0x55}, blue{0x00, 0x00, 0xAA};
  PutStr(3, 5, " ", 0x1E);
  SetTextWindow(1, 1, 80, 25);
  SetCursor(5, 3);
  GetParam().shape();
  const Picture p = RenderScreen(m.machine(), font_);
  // Column 5, row 3 starts at pixel (32, 32); the 3 moves the sample inside the cell.
  const int x = 4 * 8 + 3, y = 2 * 16;
  EXPECT_EQ(At(p, x, y + 15), GetParam().underline_lit ? yellow : blue);
  EXPECT_EQ(At(p, x, y + 3), GetParam().top_lit ? yellow : blue);
  EXPECT_EQ(At(p, x + 8, y + 15), (Pixel{0, 0, 0}));  // the next cell has no cursor
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenPngCursorTest,
                         ::testing::Values(CursorCase{"normal", CursorNormal, true, false},
                                           CursorCase{"block", CursorBlock, true, true},
                                           CursorCase{"hidden", CursorHidden, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenPngTest, MonochromeShowsReverseAndInvisible) {
  testing::TestMachine m(Profile::Mono());
  PutStr(1, 1, "\xDB\xDB", 0x70);
  PutStr(1, 3, "\xDB", 0x00);
  const Picture p = RenderScreen(m.machine(), font_);
  // A solid block shows only its foreground, so black here proves the colours were swapped.
  EXPECT_EQ(At(p, 3, 8), (Pixel{0, 0, 0}));       // reverse: black glyph
  EXPECT_EQ(At(p, 16 + 3, 8), (Pixel{0, 0, 0}));  // invisible
}

TEST_F(ScreenPngTest, EncodesAPngWithTheScreenSize) {
  testing::TestMachine m;
  const std::vector<uint8_t> png = EncodePng(RenderScreen(m.machine(), font_));
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  // After the 8-byte signature come a 4-byte length and the chunk type, so the big-endian width
  // starts at byte 16 and the height at 20.
  const uint32_t w = (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
  const uint32_t h = (png[20] << 24) | (png[21] << 16) | (png[22] << 8) | png[23];
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(h, 400u);
}

}  // namespace
}  // namespace qx415
