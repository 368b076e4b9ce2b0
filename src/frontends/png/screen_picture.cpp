#include "frontends/png/screen_picture.h"

#include <utility>

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {

constexpr uint8_t kBlack = 0, kLightGrey = 7, kWhite = 15;

struct CellLook {
  uint8_t fore, back;
  bool underline;
};

// A monochrome display knows normal, intense, underlined, reverse and
// invisible; everything else falls into one of those.
CellLook MonoLook(uint8_t attr) {
  const uint8_t fg = attr & 0x07, bg = (attr >> 4) & 0x07;
  if (fg == 0 && bg == 0) return {kBlack, kBlack, false};
  if (fg == 0 && bg == 7) return {kBlack, kLightGrey, false};
  return {static_cast<uint8_t>((attr & 0x08) ? kWhite : kLightGrey), kBlack, fg == 1};
}

CellLook ColourLook(uint8_t attr) {
  return {static_cast<uint8_t>(attr & 0x0F), static_cast<uint8_t>((attr >> 4) & 0x07), false};
}

// How the cursor marks its cell, as the terminal shows it: an underline
// of the bottom two pixel rows, or the whole cell reversed.
enum class CursorMark { kNone, kUnderline, kBlock };

bool OnScreen(const ScreenInfo& s, int row, int col) { return row < s.rows && col < s.cols; }

CursorMark CursorMarkAt(const ScreenInfo& s, int row, int col) {
  if (s.CursorHidden() || row != s.cursor_row || col != s.cursor_col) return CursorMark::kNone;
  return s.CursorBlock() ? CursorMark::kBlock : CursorMark::kUnderline;
}

void DrawCell(IndexedPicture& p, int row, int col, const std::array<uint8_t, 16>& glyph, CellLook look,
              CursorMark cursor) {
  if (cursor == CursorMark::kBlock) std::swap(look.fore, look.back);
  for (int y = 0; y < kCellHeight; ++y) {
    const bool line = (look.underline && y == 14) || (cursor == CursorMark::kUnderline && y >= 14);
    uint8_t* px = &p.pixels[(static_cast<size_t>(row) * kCellHeight + y) * p.width + col * kCellWidth];
    for (int x = 0; x < kCellWidth; ++x) px[x] = (line || (glyph[y] & (0x80 >> x))) ? look.fore : look.back;
  }
}

}  // namespace

bool CursorShown(const Machine& m) {
  const ScreenInfo s = m.Screen();
  return !s.CursorHidden() && OnScreen(s, s.cursor_row, s.cursor_col);
}

IndexedPicture DrawScreen(const Machine& m, const Cp437Font& font, bool cursor) {
  const ScreenInfo s = m.Screen();
  const bool mono = s.mode == 7;
  IndexedPicture p;
  p.width = s.cols * kCellWidth;
  p.height = s.rows * kCellHeight;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) {
      const uint8_t attr = m.CellAttr(row, col);
      DrawCell(p, row, col, font.Glyph(m.CellChar(row, col)), mono ? MonoLook(attr) : ColourLook(attr),
               cursor ? CursorMarkAt(s, row, col) : CursorMark::kNone);
    }
  return p;
}

}  // namespace qx415
