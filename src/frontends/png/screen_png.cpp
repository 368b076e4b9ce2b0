/*
 * Encodes a rendered screen as a PNG in memory with zlib, then writes it out in one go.
 * WriteScreenPng calls EncodePng, which packs the rows and wraps them in chunks.
 */
#include "frontends/png/screen_png.h"

#include <zlib.h>

#include <cstdio>

#include <qx415/machine/machine.h>
#include "machine/files/program_files.h"

namespace qx415 {

namespace {

// Most significant byte first, as PNG wants: 640 goes out as 00 00 02 80.
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v >> 24);
  out.push_back((v >> 16) & 0xFF);
  out.push_back((v >> 8) & 0xFF);
  out.push_back(v & 0xFF);
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  // The length just written covers the data alone, while the CRC covers type and data, hence a
  // start after the length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& p) {
  std::vector<uint8_t> raw;
  raw.reserve((static_cast<size_t>(p.width) * 3 + 1) * p.height);
  for (int y = 0; y < p.height; ++y) {
    raw.push_back(0);  // no filter
    const uint8_t* row = &p.rgb[static_cast<size_t>(y) * p.width * 3];
    raw.insert(raw.end(), row, row + p.width * 3);
  }
  // The worst case; compress2 puts the real size in its place, and the buffer is cut to it.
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

bool WriteScreenPng(const Machine& m, const Cp437Font& font, const std::string& path, std::string& error) {
  // Encoded before the file is opened, so an old file is not emptied until the bytes are ready.
  const std::vector<uint8_t> png = EncodePng(RenderScreen(m, font));
  FILE* f = files::OpenFile(path, "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose comes first in the test so that the file is closed after a short write too; it can
  // itself fail while flushing.
  if (std::fclose(f) != 0 || !ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace qx415
