#pragma once
// A picture of the emulated screen as a PNG file: each cell drawn with an
// 8 x 16 code page 437 font in the standard 16-colour text palette (in
// video mode 7, as a monochrome display shows its attributes), with the
// cursor as the terminal shows it: an underline, or a reversed cell for
// the block cursor.

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/png/psf_font.h"

namespace qx415 {

class Machine;

// RGB pixels, row after row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

Picture RenderScreen(const Machine& m, const Cp437Font& font);
std::vector<uint8_t> EncodePng(const Picture& p);
bool WriteScreenPng(const Machine& m, const Cp437Font& font, const std::string& path,
                    std::string& error);

}  // namespace qx415
