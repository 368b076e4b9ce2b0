// Blinking in a picture: a character with the blink bit and the cursor
// show in their visible phase and are gone in the other, where the cell
// is its background alone. A cell drawn alone (the web page's cursor and
// blinking cells) is drawn as in the whole screen.

#include "frontends/png/screen_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

// A font whose every glyph is solid, so that a cell's foreground shows in
// each of its pixels.
Cp437Font SolidFont() {
  Cp437Font::Glyphs g{};
  for (auto& glyph : g) glyph.fill(0xFF);
  return Cp437Font(g);
}

// The red component of the top-left pixel of a cell (0-based).
uint8_t Red(const Picture& p, int row, int col, int y = 0) {
  return p.rgb[((static_cast<size_t>(row) * 16 + y) * p.width + col * 8) * 3];
}

class ScreenPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    m.SetBda(0x61, 0x20);                            // cursor hidden
    m.memory().SetByte(kColorTextSegment, 1, 0x9C);  // blinking bright red on blue
    m.memory().SetByte(kColorTextSegment, 3, 0x1C);  // the same, steady
  }
  Machine m{Profile::Vga()};
  Cp437Font font = SolidFont();
};

TEST_F(ScreenPicture, BlinkingTextShowsOnlyInItsVisiblePhase) {
  EXPECT_EQ(Red(RenderScreen(m, font), 0, 0), 0xFF);
  EXPECT_EQ(Red(RenderScreen(m, font, {false, true}), 0, 0), 0x00);  // the blue background
  EXPECT_EQ(Red(RenderScreen(m, font, {false, true}), 0, 1), 0xFF);  // no blink bit: steady
}

TEST_F(ScreenPicture, CursorShowsOnlyInItsVisiblePhase) {
  m.memory().SetByte(kColorTextSegment, 1, 0x1C);
  m.memory().SetByte(kColorTextSegment, 0, ' ');
  const Cp437Font blank{};  // empty glyphs: only the cursor's line is foreground
  m.SetBda(0x61, 6);        // the normal cursor, at row 1 column 1
  m.SetBda(0x60, 7);
  m.SetBda(0x50, 0);
  m.SetBda(0x51, 0);
  EXPECT_EQ(Red(RenderScreen(m, blank), 0, 0, 15), 0xFF);
  EXPECT_EQ(Red(RenderScreen(m, blank, {true, false}), 0, 0, 15), 0x00);
}

// The pixels of cell (row, col) of a screen picture, row after row.
std::vector<uint8_t> CellPixels(const Picture& p, int row, int col) {
  std::vector<uint8_t> out;
  for (int y = 0; y < 16; ++y) {
    const auto* line = &p.rgb[((static_cast<size_t>(row) * 16 + y) * p.width + col * 8) * 3];
    out.insert(out.end(), line, line + 8 * 3);
  }
  return out;
}

TEST_F(ScreenPicture, ACellAloneIsDrawnAsInTheWholeScreen) {
  m.SetBda(0x61, 0);  // a block cursor on the blinking cell (row 1, column 1)
  m.SetBda(0x60, 15);
  m.SetBda(0x50, 0);
  m.SetBda(0x51, 0);
  EXPECT_NE(RenderCell(m, font, 0, 0).rgb, RenderCell(m, font, 0, 0, {true, false}).rgb);
  for (const BlinkPhase phase : {BlinkPhase{true, true}, BlinkPhase{false, true}, BlinkPhase{true, false}}) {
    const Picture cell = RenderCell(m, font, 0, 0, phase);
    ASSERT_EQ(cell.width, 8);
    ASSERT_EQ(cell.height, 16);
    EXPECT_EQ(cell.rgb, CellPixels(RenderScreen(m, font, phase), 0, 0));
    EXPECT_EQ(RenderCell(m, font, 0, 1, phase).rgb, CellPixels(RenderScreen(m, font, phase), 0, 1));
  }
}

}  // namespace
}  // namespace qx415
