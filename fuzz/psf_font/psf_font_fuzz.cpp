// The PSF font loader on arbitrary font files, as they are and gzipped,
// alone and as the source of the code page 437 glyphs the pictures are
// drawn with.
//
// Properties: a font that loads has a size and glyphs that hold it: every
// glyph the loader hands out has rows of (width + 7) / 8 bytes for its
// whole height in the font's memory (AddressSanitizer sees each byte
// read); a font that does not load says why.
//
// Input: the first byte chooses gzip or not; the rest is the file.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include <qx415/shared/cp437.h>
#include "frontends/png/psf_font.h"
#include "support/fuzz_check.h"
#include "support/temp_dir.h"

namespace qx415 {
namespace {

std::string Gzipped(std::string_view bytes, int level) {
  std::string path = fuzz::TempDir() + "/font.gz";
  gzFile f = gzopen(path.c_str(), ("wb" + std::to_string(level)).c_str());
  FUZZ_CHECK(f != nullptr, "gzopen for writing");
  if (!bytes.empty()) gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(f);
  return path;
}

// Reads every byte of the glyph, so that a short one shows.
unsigned Touch(const uint8_t* glyph, size_t bytes) {
  unsigned sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum += glyph[i];
  return sum;
}

}  // namespace
}  // namespace qx415

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx415;
  if (size == 0) return 0;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string path;
  if (data[0] & 1) {
    path = Gzipped(file, data[0] >> 5);
  } else {
    path = fuzz::TempDir() + "/font.psf";
    fuzz::WriteFile(path, file);
  }
  PsfFont font;
  std::string error;
  if (!font.Load(path, error)) {
    FUZZ_CHECK(!error.empty(), "a font that does not load says nothing");
  } else {
    FUZZ_CHECK(font.width() > 0 && font.height() > 0, "a font of " + std::to_string(font.width()) + " x " +
                                                          std::to_string(font.height()) + " loads");
    const size_t glyph_bytes =
        static_cast<size_t>(font.height()) * ((static_cast<size_t>(font.width()) + 7) / 8);
    volatile unsigned sum = 0;
    for (char32_t u = 0; u < 0x300; ++u)
      if (const uint8_t* g = font.Glyph(u)) sum = sum + Touch(g, glyph_bytes);
    for (int c = 0; c < 256; ++c)
      if (const uint8_t* g = font.Glyph(Cp437ToUnicode(static_cast<uint8_t>(c))))
        sum = sum + Touch(g, glyph_bytes);
  }
  Cp437Font cp437;
  if (!cp437.Load({path}, error))
    FUZZ_CHECK(!error.empty(), "a code page 437 font that does not load says nothing");
  return 0;
}
