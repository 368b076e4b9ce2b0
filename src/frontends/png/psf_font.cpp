#include "frontends/png/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include <qx415/shared/cp437.h>

namespace qx415 {

namespace {

// The largest console fonts (512 glyphs of 32 x 64 with their tables) are
// far below this; a file that unpacks to more is no font.
constexpr size_t kMaxFontBytes = 4 << 20;
constexpr uint32_t kMaxGlyphSide = 256;

bool ReadGzipped(const std::string& path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0 && out.size() <= kMaxFontBytes)
    out.insert(out.end(), buf, buf + n);
  const bool ok = n == 0 && out.size() <= kMaxFontBytes;
  gzclose(f);
  return ok;
}

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }

// Glyphs whose codepoint a font may lack but whose look another has.
char32_t Alternate(char32_t u) {
  switch (u) {
    case U'►': return U'▶';
    case U'◄': return U'◀';
    case U'▓': return U'▒';
    case U'⌂': return U'△';
    default: return 0;
  }
}

}  // namespace

bool PsfFont::Load(const std::string& path, std::string& error) {
  std::vector<uint8_t> d;
  if (!ReadGzipped(path, d)) {
    error = "cannot read font " + path;
    return false;
  }
  size_t count = 0, offset = 0;
  bool has_table = false, utf8_table = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    has_table = d[2] & 2;
    width_ = 8;
    height_ = d[3];
    bytes_per_glyph_ = d[3];
    offset = 4;
  } else if (d.size() >= 32 && Le32(d.data()) == 0x864AB572) {
    offset = Le32(&d[8]);
    has_table = Le32(&d[12]) & 1;
    utf8_table = true;
    count = Le32(&d[16]);
    bytes_per_glyph_ = Le32(&d[20]);
    const uint32_t height = Le32(&d[24]), width = Le32(&d[28]);
    height_ = static_cast<int>(std::min(height, kMaxGlyphSide + 1));
    width_ = static_cast<int>(std::min(width, kMaxGlyphSide + 1));
  } else {
    error = path + " is not a PSF font";
    return false;
  }
  // Every glyph must hold its rows: Glyph hands out height rows of
  // (width + 7) / 8 bytes each.
  if (width_ < 1 || height_ < 1 || width_ > static_cast<int>(kMaxGlyphSide) ||
      height_ > static_cast<int>(kMaxGlyphSide) ||
      bytes_per_glyph_ < static_cast<size_t>(height_) * ((width_ + 7) / 8)) {
    error = path + " has glyphs of no usable size";
    return false;
  }
  if (offset + count * bytes_per_glyph_ > d.size()) {
    error = path + " is cut short";
    return false;
  }
  glyphs_.assign(d.begin() + offset, d.begin() + offset + count * bytes_per_glyph_);
  index_.clear();
  if (!has_table) {
    for (uint32_t g = 0; g < count; ++g) index_.emplace(g, g);
    return true;
  }
  size_t i = offset + count * bytes_per_glyph_;
  uint32_t g = 0;
  while (i < d.size() && g < count) {
    if (!utf8_table) {
      if (i + 1 >= d.size()) break;
      const uint16_t v = static_cast<uint16_t>(d[i] | (d[i + 1] << 8));
      i += 2;
      if (v == 0xFFFF) { ++g; continue; }
      if (v == 0xFFFE) {  // sequences follow until the glyph's end
        while (i + 1 < d.size() && (d[i] | (d[i + 1] << 8)) != 0xFFFF) i += 2;
        continue;
      }
      index_.emplace(v, g);
    } else {
      const uint8_t b = d[i];
      if (b == 0xFF) { ++g; ++i; continue; }
      if (b == 0xFE) {
        while (i < d.size() && d[i] != 0xFF) ++i;
        continue;
      }
      char32_t u;
      size_t len;
      if (b < 0x80) { u = b; len = 1; }
      else if (b < 0xE0) { u = b & 0x1F; len = 2; }
      else if (b < 0xF0) { u = b & 0x0F; len = 3; }
      else { u = b & 0x07; len = 4; }
      if (i + len > d.size()) break;
      for (size_t k = 1; k < len; ++k) u = (u << 6) | (d[i + k] & 0x3F);
      i += len;
      index_.emplace(u, g);
    }
  }
  return true;
}

const uint8_t* PsfFont::Glyph(char32_t u) const {
  const auto it = index_.find(u);
  if (it == index_.end()) return nullptr;
  return glyphs_.data() + it->second * bytes_per_glyph_;
}

// FullGreek comes first: it has the PC's own double-line box characters
// and symbols, where Uni2 and Lat15 map those to single-line look-alikes.
#ifndef QX415_CONSOLE_FONT_DIR
#define QX415_CONSOLE_FONT_DIR "/usr/share/consolefonts"
#endif

bool Cp437Font::Load(std::string& error) {
  const std::string dir = QX415_CONSOLE_FONT_DIR "/";
  return Load({dir + "FullGreek-VGA16.psf.gz", dir + "Uni2-VGA16.psf.gz", dir + "Lat15-VGA16.psf.gz"},
              error);
}

bool Cp437Font::Load(const std::vector<std::string>& paths, std::string& error) {
  std::vector<PsfFont> fonts;
  for (const std::string& p : paths) {
    PsfFont f;
    std::string e;
    if (f.Load(p, e) && f.width() == 8 && f.height() == 16) fonts.push_back(std::move(f));
  }
  if (fonts.empty()) {
    error = "no 8x16 console font found in " QX415_CONSOLE_FONT_DIR " (install the console-setup-linux package)";
    return false;
  }
  for (int c = 0; c < 256; ++c) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
    const uint8_t* glyph = nullptr;
    for (const char32_t want : {u, Alternate(u)}) {
      for (const PsfFont& f : fonts)
        if (!glyph && want) glyph = f.Glyph(want);
    }
    if (glyph) std::memcpy(glyphs_[c].data(), glyph, 16);
  }
  return true;
}

}  // namespace qx415
