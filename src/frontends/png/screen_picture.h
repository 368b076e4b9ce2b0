#pragma once
// The emulated screen as a picture of palette indices: each cell drawn
// with an 8 x 16 code page 437 font in the standard 16-colour text
// palette (in video mode 7, as a monochrome display shows its
// attributes), with the cursor as the terminal shows it: an underline, or
// a reversed cell for the block cursor. The PNG pictures and the GIF
// recordings are both drawn so.

#include <cstdint>
#include <vector>

#include "frontends/png/psf_font.h"

namespace qx415 {

class Machine;

// Pixels are the PC's 16 text colours by number (0 black, 1 blue, ... 15
// white), whose VGA values VgaColour gives.
constexpr int kTextColours = 16;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// One palette index a pixel, row after row.
struct IndexedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  friend bool operator==(const IndexedPicture&, const IndexedPicture&) = default;
};

// The screen as the machine shows it now; with `cursor` false the cursor
// is left out (a blinking cursor in its dark half).
IndexedPicture DrawScreen(const Machine& m, const Cp437Font& font, bool cursor = true);

// Whether the machine shows a cursor on the screen now.
bool CursorShown(const Machine& m);

}  // namespace qx415
