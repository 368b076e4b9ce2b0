#pragma once
// A picture of the emulated screen: each cell drawn with an 8 x 16 code
// page 437 font in the standard 16-colour text palette (in video mode 7,
// as a monochrome display shows its attributes), with the cursor as the
// terminal shows it: an underline, or a reversed cell for the block
// cursor. Blinking text (attribute bit 7) and the cursor are drawn in the
// phase asked for; a still picture shows both in their visible phase.

#include <cstdint>
#include <vector>

#include "frontends/png/psf_font.h"

namespace qx415 {

class Machine;
struct ScreenInfo;

// Attribute bit 7: the character blinks.
constexpr uint8_t kBlinkBit = 0x80;

// RGB pixels, row after row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

struct BlinkPhase {
  bool text_visible = true;    // blinking characters show
  bool cursor_visible = true;  // the cursor shows
};

Picture RenderScreen(const Machine& m, const Cp437Font& font, BlinkPhase phase = {});
// One cell (0-based row and column on the screen) as RenderScreen draws
// it: an 8 x 16 picture.
Picture RenderCell(const Machine& m, const Cp437Font& font, int row, int col, BlinkPhase phase = {});

// Whether the cursor shows: not hidden, and on the screen.
bool CursorShows(const ScreenInfo& s);

}  // namespace qx415
