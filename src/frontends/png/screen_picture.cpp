/*
 * Paints a text screen, or one cell of it, into RGB pixels. RenderScreen and RenderCell both go
 * through DrawScreenCell, which turns the machine's attribute into colours, applies the blink
 * phase and leaves the pixels to DrawCell. Nothing is kept between calls, and the cursor is
 * settled apart from the cell's colours.
 */
#include "frontends/png/screen_picture.h"

#include <array>
#include <utility>

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kPalette[16] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                              {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                              {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                              {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

struct CellLook {
  Rgb fore, back;
  bool underline;
};

// A blinking character in its dark phase: the background alone.
CellLook Hidden(CellLook look) { return {look.back, look.back, false}; }

// A monochrome display knows normal, intense, underlined, reverse and
// invisible; everything else falls into one of those.
CellLook MonoLook(uint8_t attr) {
  const Rgb black{0, 0, 0}, normal{0xAA, 0xAA, 0xAA}, intense{0xFF, 0xFF, 0xFF};
  // 0x07 is normal, 0x0F intense, 0x09 intense and underlined, 0x70 reverse, 0x00 invisible. 0x17
  // has a background that is neither 0 nor 7 and shows as normal on black.
  const uint8_t fg = attr & 0x07, bg = (attr >> 4) & 0x07;
  if (fg == 0 && bg == 0) return {black, black, false};
  if (fg == 0 && bg == 7) return {black, normal, false};
  return {(attr & 0x08) ? intense : normal, black, fg == 1};
}

// The background has three bits because bit 7 means blinking. 0x1E gives entry 14, yellow, on
// entry 1, blue.
CellLook ColourLook(uint8_t attr) { return {kPalette[attr & 0x0F], kPalette[(attr >> 4) & 0x07], false}; }

// How the cursor marks its cell, as the terminal shows it: an underline
// of the bottom two pixel rows, or the whole cell reversed.
enum class CursorMark { kNone, kUnderline, kBlock };

CursorMark CursorMarkAt(const ScreenInfo& s, int row, int col, bool visible) {
  if (!visible || s.IsCursorHidden() || row != s.cursor_row || col != s.cursor_col) return CursorMark::kNone;
  return s.IsCursorBlock() ? CursorMark::kBlock : CursorMark::kUnderline;
}

void DrawCell(Picture& p, int row, int col, const std::array<uint8_t, 16>& glyph, CellLook look,
              CursorMark cursor) {
  if (cursor == CursorMark::kBlock) std::swap(look.fore, look.back);
  for (int y = 0; y < 16; ++y) {
    // The attribute's underline takes row 14; the cursor's takes 14 and 15.
    const bool line = (look.underline && y == 14) || (cursor == CursorMark::kUnderline && y >= 14);
    for (int x = 0; x < 8; ++x) {
      // A glyph row of 0x18 lights x = 3 and 4.
      const bool on = line || (glyph[y] & (0x80 >> x));
      const Rgb c = on ? look.fore : look.back;
      // In a picture 640 wide, row 1, col 2, y 3, x 4 is pixel 19 * 640 + 20 = 12180, which starts
      // at byte 36540.
      uint8_t* px = &p.rgb[((static_cast<size_t>(row) * 16 + y) * p.width + col * 8 + x) * 3];
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
    }
  }
}

// Cell (row, col) of the screen drawn at (at_row, at_col) of `p`.
void DrawScreenCell(Picture& p, int at_row, int at_col, const Machine& m, const ScreenInfo& s,
                    const Cp437Font& font, int row, int col, BlinkPhase phase) {
  const uint8_t attr = m.CellAttr(row, col);
  CellLook look = s.mode == 7 ? MonoLook(attr) : ColourLook(attr);
  if ((attr & kBlinkBit) && !phase.text_visible) look = Hidden(look);
  DrawCell(p, at_row, at_col, font.Glyph(m.CellChar(row, col)), look,
           CursorMarkAt(s, row, col, phase.cursor_visible));
}

Picture Blank(int cols, int rows) {
  Picture p;
  p.width = cols * 8;
  p.height = rows * 16;
  // 80 x 25 cells make 640 x 400 pixels, 768000 bytes, zeroed by resize.
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  return p;
}

}  // namespace

Picture RenderScreen(const Machine& m, const Cp437Font& font, BlinkPhase phase) {
  const ScreenInfo s = m.Screen();
  Picture p = Blank(s.cols, s.rows);
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) DrawScreenCell(p, row, col, m, s, font, row, col, phase);
  return p;
}

Picture RenderCell(const Machine& m, const Cp437Font& font, int row, int col, BlinkPhase phase) {
  Picture p = Blank(1, 1);
  // Drawn at the picture's corner, but attribute, character and cursor are looked up at the cell's
  // place on the screen.
  DrawScreenCell(p, 0, 0, m, m.Screen(), font, row, col, phase);
  return p;
}

bool CursorShows(const ScreenInfo& s) {
  return !s.IsCursorHidden() && s.cursor_row < s.rows && s.cursor_col < s.cols;
}

}  // namespace qx415
