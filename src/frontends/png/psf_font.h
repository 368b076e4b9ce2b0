#pragma once
// Console fonts in the PC Screen Font format (PSF 1 and 2, gzipped or
// not) with their Unicode tables, as console-setup-linux ships them.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx415 {

class PsfFont {
 public:
  // Loads a font; false with `error` set when it cannot be read.
  bool Load(const std::string& path, std::string& error);
  int width() const { return width_; }
  int height() const { return height_; }
  // The glyph's rows (one byte per row for 8-pixel fonts), or nullptr.
  const uint8_t* Glyph(char32_t u) const;

 private:
  int width_ = 0, height_ = 0;
  size_t bytes_per_glyph_ = 0;
  std::vector<uint8_t> glyphs_;
  std::unordered_map<char32_t, uint32_t> index_;
};

// 8 x 16 glyphs for all 256 code page 437 characters, gathered from the
// installed console fonts (no single one holds all of them).
class Cp437Font {
 public:
  using Glyphs = std::array<std::array<uint8_t, 16>, 256>;

  Cp437Font() = default;
  // Glyphs gathered before, such as a table made from the fonts at build time.
  explicit Cp437Font(const Glyphs& glyphs) : glyphs_(glyphs) {}
  bool Load(std::string& error);  // from the console font folder chosen at build time
  bool Load(const std::vector<std::string>& paths, std::string& error);
  // 16 rows of 8 pixels, bit 7 the leftmost.
  const std::array<uint8_t, 16>& Glyph(uint8_t c) const { return glyphs_[c]; }

 private:
  Glyphs glyphs_{};
};

}  // namespace qx415
