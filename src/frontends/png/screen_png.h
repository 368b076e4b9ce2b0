#pragma once
// A picture of the emulated screen as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/png/screen_picture.h"

namespace qx415 {

class Machine;

std::vector<uint8_t> EncodePng(const Picture& p);
bool WriteScreenPng(const Machine& m, const Cp437Font& font, const std::string& path, std::string& error);

}  // namespace qx415
