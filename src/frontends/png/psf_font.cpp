#include "frontends/png/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include <qx415/shared/cp437.h>

#include "shared/utf8.h"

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
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// PSF 1: two magic bytes, a mode byte and the glyph height; 8 pixels wide.
constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf1Has512Glyphs = 0x01, kPsf1HasTable = 0x02;
constexpr size_t kPsf1HeaderSize = 4;
// Its table: UCS-2 code points, each glyph's list ended by kPsf1End;
// after kPsf1Sequence come sequences of code points, which are passed over.
constexpr uint16_t kPsf1End = 0xFFFF, kPsf1Sequence = 0xFFFE;

// PSF 2: a header of eight little-endian 32-bit words.
constexpr uint32_t kPsf2Magic = 0x864AB572;
constexpr size_t kPsf2HeaderSize = 32;
enum Psf2Word { kMagic, kVersion, kHeaderSize, kFlags, kGlyphCount, kBytesPerGlyph, kHeight, kWidth };
constexpr uint32_t kPsf2HasTable = 0x01;
// Its table: UTF-8, each glyph's list ended by kPsf2End, sequences after
// kPsf2Sequence.
constexpr uint8_t kPsf2End = 0xFF, kPsf2Sequence = 0xFE;

struct PsfHeader {
  size_t count = 0, offset = 0, bytes_per_glyph = 0;
  int width = 0, height = 0;
  bool has_table = false, utf8_table = false;
};

bool ReadPsf1Header(const std::vector<uint8_t>& d, PsfHeader& h) {
  if (d.size() < kPsf1HeaderSize || d[0] != kPsf1Magic[0] || d[1] != kPsf1Magic[1]) return false;
  const uint8_t mode = d[2];
  h.count = (mode & kPsf1Has512Glyphs) ? 512 : 256;
  h.has_table = mode & kPsf1HasTable;
  h.width = 8;
  h.height = d[3];
  h.bytes_per_glyph = d[3];
  h.offset = kPsf1HeaderSize;
  return true;
}

bool ReadPsf2Header(const std::vector<uint8_t>& d, PsfHeader& h) {
  if (d.size() < kPsf2HeaderSize) return false;
  const auto word = [&](Psf2Word w) { return Le32(&d[size_t(w) * 4]); };
  if (word(kMagic) != kPsf2Magic) return false;
  h.offset = word(kHeaderSize);
  h.has_table = word(kFlags) & kPsf2HasTable;
  h.utf8_table = true;
  h.count = word(kGlyphCount);
  h.bytes_per_glyph = word(kBytesPerGlyph);
  h.height = static_cast<int>(std::min(word(kHeight), kMaxGlyphSide + 1));
  h.width = static_cast<int>(std::min(word(kWidth), kMaxGlyphSide + 1));
  return true;
}

// Every glyph must hold its rows: Glyph hands out height rows of
// (width + 7) / 8 bytes each.
bool GlyphsHoldTheirRows(const PsfHeader& h) {
  const int side = static_cast<int>(kMaxGlyphSide);
  return h.width >= 1 && h.height >= 1 && h.width <= side && h.height <= side &&
         h.bytes_per_glyph >= static_cast<size_t>(h.height) * size_t((h.width + 7) / 8);
}

// Calls `add(code point, glyph)` for each entry of a PSF 1 table that
// starts at `i`.
template <typename Add>
void ReadUcs2Table(const std::vector<uint8_t>& d, size_t i, size_t count, Add add) {
  for (uint32_t g = 0; i + 1 < d.size() && g < count;) {
    const uint16_t v = Le16(&d[i]);
    i += 2;
    if (v == kPsf1End) {
      ++g;
    } else if (v == kPsf1Sequence) {  // sequences follow until the glyph's end
      while (i + 1 < d.size() && Le16(&d[i]) != kPsf1End) i += 2;
    } else {
      add(v, g);
    }
  }
}

// The same for a PSF 2 table.
template <typename Add>
void ReadUtf8Table(const std::vector<uint8_t>& d, size_t i, size_t count, Add add) {
  Utf8Reader reader;
  for (uint32_t g = 0; i < d.size() && g < count; ++i) {
    const uint8_t b = d[i];
    if (!reader.InTheMiddle() && b == kPsf2End) {
      ++g;
    } else if (!reader.InTheMiddle() && b == kPsf2Sequence) {
      while (i + 1 < d.size() && d[i + 1] != kPsf2End) ++i;
    } else if (char32_t u = 0; reader.Feed(b, u) == Utf8Reader::Result::kChar) {
      add(u, g);
    }
  }
}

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
  PsfHeader h;
  if (!ReadPsf1Header(d, h) && !ReadPsf2Header(d, h)) {
    error = path + " is not a PSF font";
    return false;
  }
  if (!GlyphsHoldTheirRows(h)) {
    error = path + " has glyphs of no usable size";
    return false;
  }
  const size_t glyphs_end = h.offset + h.count * h.bytes_per_glyph;
  if (glyphs_end > d.size()) {
    error = path + " is cut short";
    return false;
  }
  width_ = h.width;
  height_ = h.height;
  bytes_per_glyph_ = h.bytes_per_glyph;
  glyphs_.assign(d.begin() + static_cast<ptrdiff_t>(h.offset),
                 d.begin() + static_cast<ptrdiff_t>(glyphs_end));
  index_.clear();
  const auto add = [this](char32_t u, uint32_t g) { index_.emplace(u, g); };
  if (!h.has_table)
    for (uint32_t g = 0; g < h.count; ++g) add(g, g);
  else if (h.utf8_table)
    ReadUtf8Table(d, glyphs_end, h.count, add);
  else
    ReadUcs2Table(d, glyphs_end, h.count, add);
  return true;
}

const uint8_t* PsfFont::Glyph(char32_t u) const {
  const auto it = index_.find(u);
  if (it == index_.end()) return nullptr;
  return glyphs_.data() + it->second * bytes_per_glyph_;
}

#ifndef QX415_CONSOLE_FONT_DIR
#define QX415_CONSOLE_FONT_DIR "/usr/share/consolefonts"
#endif

// FullGreek comes first: it has the PC's own double-line box characters
// and symbols, where Uni2 and Lat15 map those to single-line look-alikes.
bool Cp437Font::Load(std::string& error) {
  const std::string dir = QX415_CONSOLE_FONT_DIR "/";
  return Load({dir + "FullGreek-VGA16.psf.gz", dir + "Uni2-VGA16.psf.gz", dir + "Lat15-VGA16.psf.gz"}, error);
}

bool Cp437Font::Load(const std::vector<std::string>& paths, std::string& error) {
  std::vector<PsfFont> fonts;
  for (const std::string& p : paths) {
    PsfFont f;
    std::string e;
    if (f.Load(p, e) && f.width() == 8 && f.height() == 16) fonts.push_back(std::move(f));
  }
  if (fonts.empty()) {
    error =
        "no 8x16 console font found in " QX415_CONSOLE_FONT_DIR " (install the console-setup-linux package)";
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
