// The text-file reader and the file viewer's line splitting on arbitrary
// file contents, read from drive C: through the DOS handle services.
//
// Properties, against a model of the rules written here from their
// description:
// - reading line by line until the end-of-file test is true gives the
//   model's lines: a line ends at CR, CR LF or a lone LF, a Ctrl-Z ends the
//   data, a line keeps its first 255 characters, no read reports an error;
// - a file whose data is valid UTF-8 (a last character cut short counts)
//   and not plain ASCII is read as UTF-8: a byte-order mark at its start
//   is dropped, each character comes as its code page 437 byte, and one
//   the PC lacks or that the end of the data cuts short as "?"; a line's
//   length counts those characters. Any other file comes byte for byte;
// - the viewer's table holds at most 2000 lines of at most 76 characters:
//   each file line's first 76 characters, and for a longer line its
//   characters 77 to 152 as a second line, up to a full table, which is
//   then marked as cut short;
// - releasing the heap to the mark gives back every line.

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/dosinfo/heap_mark.h>
#include <qx415/dosinfo/text_file.h>
#include <qx415/machine/machine.h>
#include <qx415/program/program_run.h>
#include <qx415/shared/cp437.h>
#include "demo/list_file.h"
#include "support/fuzz_check.h"
#include "support/temp_dir.h"

namespace qx415 {
namespace {

using fuzz::Escaped;

constexpr size_t kMaxTextLine = 255;

// The length of the well-formed UTF-8 sequence `lead` begins (2 to 4),
// and the range its second byte must lie in; 0 when it begins none.
int SequenceLength(uint8_t lead, uint8_t& low, uint8_t& high) {
  low = 0x80;
  high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    return 4;
  }
  return 0;
}

// How many bytes of data[at...] the character there is, 0 when it is no
// well-formed UTF-8 (a character cut short by the end of `data` counts,
// with the bytes that came).
size_t Utf8Char(std::string_view data, size_t at) {
  const auto lead = static_cast<uint8_t>(data[at]);
  if (lead < 0x80) return 1;
  uint8_t low, high;
  const int length = SequenceLength(lead, low, high);
  if (length == 0) return 0;
  for (int k = 1; k < length; ++k) {
    if (at + k >= data.size()) return data.size() - at;
    const auto b = static_cast<uint8_t>(data[at + k]);
    if (b < low || b > high) return 0;
    low = 0x80;
    high = 0xBF;
  }
  return static_cast<size_t>(length);
}

char32_t Decode(std::string_view bytes) {
  const uint8_t lead_bits = bytes.size() == 2 ? 0x1F : bytes.size() == 3 ? 0x0F : 0x07;
  char32_t u = static_cast<uint8_t>(bytes[0]) & lead_bits;
  for (size_t k = 1; k < bytes.size(); ++k) u = (u << 6) | (static_cast<uint8_t>(bytes[k]) & 0x3F);
  return u;
}

// The code page 437 byte of each character the PC shows, from the glyph
// table: ASCII as itself, the no-break space as FFh.
int Cp437Of(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  if (u == 0xA0) return 0xFF;
  for (int c = 1; c < 0xFF; ++c)
    if ((c < 0x20 || c >= 0x7F) && Cp437ToUnicode(static_cast<uint8_t>(c)) == u) return c;
  return -1;
}

// The lines a reading loop gets: ReadLn once, then again while the
// end-of-file test is false.
std::vector<std::string> ModelLines(std::string_view bytes) {
  const std::string_view data = bytes.substr(0, std::min(bytes.find('\x1A'), bytes.size()));
  bool beyond_ascii = false, valid = true;
  for (size_t at = 0; at < data.size() && valid;) {
    const size_t n = Utf8Char(data, at);
    valid = n > 0;
    beyond_ascii = beyond_ascii || static_cast<uint8_t>(data[at]) >= 0x80;
    at += std::max<size_t>(n, 1);
  }
  const bool utf8 = valid && beyond_ascii;
  std::vector<std::string> lines;
  size_t p = utf8 && data.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  do {
    std::string line;
    while (p < data.size()) {
      char c = data[p];
      if (c == '\r') {
        ++p;
        if (p < data.size() && data[p] == '\n') ++p;
        break;
      }
      if (c == '\n') {
        ++p;
        break;
      }
      size_t n = 1;
      if (utf8 && static_cast<uint8_t>(c) >= 0x80) {
        n = Utf8Char(data, p);
        uint8_t low, high;
        const bool whole = static_cast<int>(n) == SequenceLength(static_cast<uint8_t>(c), low, high);
        const int cp437 = whole ? Cp437Of(Decode(data.substr(p, n))) : -1;
        c = cp437 < 0 ? '?' : static_cast<char>(cp437);
      }
      p += n;
      if (line.size() < kMaxTextLine) line += c;
    }
    lines.push_back(line);
  } while (p < data.size());
  return lines;
}

struct ModelTable {
  std::vector<std::string> lines;
  bool cut_short = false;
};

ModelTable ModelViewer(const std::vector<std::string>& file_lines) {
  ModelTable t;
  for (const std::string& line : file_lines) {
    for (size_t from = 0; from == 0 || (from < line.size() && from < 2 * kMaxLineLength);
         from += kMaxLineLength) {
      if (t.lines.size() >= kMaxLines) {
        t.cut_short = true;
        return t;
      }
      t.lines.push_back(line.substr(from, kMaxLineLength));
    }
  }
  return t;
}

const std::string& Drive() {
  static const std::string dir = [] {
    std::string d = fuzz::TempDir() + "/drive";
    mkdir(d.c_str(), 0755);
    return d;
  }();
  return dir;
}

void CheckReader(std::string_view bytes, const std::vector<std::string>& model) {
  TextFile f;
  Assign(f, "TEXT.TXT");
  Reset(f);
  FUZZ_CHECK(IOResult() == 0 && f.IsOpen, "the file does not open");
  std::vector<std::string> got;
  do {
    std::string line;
    ReadLn(f, line);
    const int16_t error = IOResult();
    FUZZ_CHECK(error == 0, "reading " + Escaped(bytes) + " reports error " + std::to_string(error));
    FUZZ_CHECK(line.size() <= kMaxTextLine, "a line of " + std::to_string(line.size()) + " characters");
    got.push_back(line);
    FUZZ_CHECK(got.size() <= model.size(),
               "more lines than the model's " + std::to_string(model.size()) + " from " + Escaped(bytes));
  } while (!Eof(f));
  Close(f);
  FUZZ_CHECK(IOResult() == 0, "closing reports an error");
  FUZZ_CHECK(got.size() == model.size(), std::to_string(got.size()) + " lines where the model has " +
                                             std::to_string(model.size()) + " in " + Escaped(bytes));
  for (size_t i = 0; i < got.size(); ++i)
    FUZZ_CHECK(got[i] == model[i], "line " + std::to_string(i + 1) + " reads " + Escaped(got[i]) +
                                       " where the model has " + Escaped(model[i]) + " in " + Escaped(bytes));
}

void CheckViewer(std::string_view bytes, const std::vector<std::string>& model) {
  Machine& m = Machine::Current();
  const int32_t free_before = m.heap().MemAvail();
  TextFile f;
  Assign(f, "TEXT.TXT");
  Reset(f);
  FUZZ_CHECK(IOResult() == 0, "the file does not open for the viewer");
  HeapMark = m.heap().Mark();
  auto lines = std::make_unique<FileLines>();
  ReadFileLines(f, *lines);
  Close(f);
  IOResult();
  const ModelTable table = ModelViewer(model);
  FUZZ_CHECK(!lines->ReadFailed, "the viewer's read failed");
  FUZZ_CHECK(lines->Count <= kMaxLines, "the table holds " + std::to_string(lines->Count) + " lines");
  FUZZ_CHECK(lines->Count == table.lines.size() && lines->CutShort == table.cut_short,
             "the table holds " + std::to_string(lines->Count) + (lines->CutShort ? " (cut short)" : "") +
                 " lines where the model has " + std::to_string(table.lines.size()) +
                 (table.cut_short ? " (cut short)" : "") + " from " + Escaped(bytes));
  for (uint16_t i = 1; i <= lines->Count; ++i) {
    const std::string text = LineText(lines->Lines[i]);
    FUZZ_CHECK(text.size() <= kMaxLineLength,
               "a list line of " + std::to_string(text.size()) + " characters");
    FUZZ_CHECK(text == table.lines[i - 1], "list line " + std::to_string(i) + " is " + Escaped(text) +
                                               " where the model has " + Escaped(table.lines[i - 1]));
  }
  m.heap().Release(HeapMark);
  FUZZ_CHECK(m.heap().MemAvail() == free_before, "the heap did not get every line back");
}

}  // namespace
}  // namespace qx415

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx415;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(Drive() + "/TEXT.TXT", bytes);
  Machine m(Profile().WithDrive(Drive()));
  ResetProgramState();
  const std::vector<std::string> model = ModelLines(bytes);
  CheckReader(bytes, model);
  CheckViewer(bytes, model);
  return 0;
}
