#include "frontends/png/screen_png.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <utility>

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

struct CellLook {
  Rgb fore, back;
  bool underline;
};

// A monochrome display knows normal, intense, underlined, reverse and
// invisible; everything else falls into one of those.
CellLook MonoLook(uint8_t attr) {
  const Rgb black{0, 0, 0}, normal{0xAA, 0xAA, 0xAA}, intense{0xFF, 0xFF, 0xFF};
  const uint8_t fg = attr & 0x07, bg = (attr >> 4) & 0x07;
  if (fg == 0 && bg == 0) return {black, black, false};
  if (fg == 0 && bg == 7) return {black, normal, false};
  return {(attr & 0x08) ? intense : normal, black, fg == 1};
}

CellLook ColourLook(uint8_t attr) { return {kPalette[attr & 0x0F], kPalette[(attr >> 4) & 0x07], false}; }

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v >> 24);
  out.push_back((v >> 16) & 0xFF);
  out.push_back((v >> 8) & 0xFF);
  out.push_back(v & 0xFF);
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// How the cursor marks its cell, as the terminal shows it: an underline
// of the bottom two pixel rows, or the whole cell reversed.
enum class CursorMark { kNone, kUnderline, kBlock };

CursorMark CursorMarkAt(const ScreenInfo& s, int row, int col) {
  if (s.CursorHidden() || row != s.cursor_row || col != s.cursor_col) return CursorMark::kNone;
  return s.CursorBlock() ? CursorMark::kBlock : CursorMark::kUnderline;
}

void DrawCell(Picture& p, int row, int col, const std::array<uint8_t, 16>& glyph, CellLook look,
              CursorMark cursor) {
  if (cursor == CursorMark::kBlock) std::swap(look.fore, look.back);
  for (int y = 0; y < 16; ++y) {
    const bool line = (look.underline && y == 14) || (cursor == CursorMark::kUnderline && y >= 14);
    for (int x = 0; x < 8; ++x) {
      const bool on = line || (glyph[y] & (0x80 >> x));
      const Rgb c = on ? look.fore : look.back;
      uint8_t* px = &p.rgb[((static_cast<size_t>(row) * 16 + y) * p.width + col * 8 + x) * 3];
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
    }
  }
}

}  // namespace

Picture RenderScreen(const Machine& m, const Cp437Font& font) {
  const ScreenInfo s = m.Screen();
  const bool mono = s.mode == 7;
  Picture p;
  p.width = s.cols * 8;
  p.height = s.rows * 16;
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) {
      const uint8_t attr = m.CellAttr(row, col);
      DrawCell(p, row, col, font.Glyph(m.CellChar(row, col)), mono ? MonoLook(attr) : ColourLook(attr),
               CursorMarkAt(s, row, col));
    }
  return p;
}

std::vector<uint8_t> EncodePng(const Picture& p) {
  std::vector<uint8_t> raw;
  raw.reserve((static_cast<size_t>(p.width) * 3 + 1) * p.height);
  for (int y = 0; y < p.height; ++y) {
    raw.push_back(0);  // no filter
    const uint8_t* row = &p.rgb[static_cast<size_t>(y) * p.width * 3];
    raw.insert(raw.end(), row, row + p.width * 3);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packed_size);
  compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packed_size);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBE32(header, static_cast<uint32_t>(p.width));
  PutBE32(header, static_cast<uint32_t>(p.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

bool WriteScreenPng(const Machine& m, const Cp437Font& font, const std::string& path,
                    std::string& error) {
  const std::vector<uint8_t> png = EncodePng(RenderScreen(m, font));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (std::fclose(f) != 0 || !ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace qx415
