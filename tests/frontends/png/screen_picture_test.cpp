// Blinking in a picture: a character with the blink bit and the cursor
// show in their visible phase and are gone in the other, where the cell
// is its background alone; ScreenBlinks tells when a redraw is needed.

#include "frontends/png/screen_picture.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(ScreenBlinks(m));
  m.memory().SetByte(kColorTextSegment, 1, 0x1C);
  EXPECT_FALSE(ScreenBlinks(m));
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
  EXPECT_TRUE(ScreenBlinks(m));
}

}  // namespace
}  // namespace qx415
