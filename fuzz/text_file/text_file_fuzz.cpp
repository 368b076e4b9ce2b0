// The text-file reader and the file viewer's line splitting on arbitrary
// file contents, read from drive C: through the DOS handle services.
//
// Properties, against a model of the rules written here from their
// description:
// - reading line by line until the end-of-file test is true gives the
//   model's lines: a line ends at CR, CR LF or a lone LF, a Ctrl-Z ends the
//   data, a line keeps its first 255 characters, no read reports an error;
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
#include "demo/list_file.h"
#include "support/fuzz_check.h"
#include "support/temp_dir.h"

namespace qx415 {
namespace {

using fuzz::Escaped;

constexpr size_t kMaxTextLine = 255;

// The lines a reading loop gets: ReadLn once, then again while the
// end-of-file test is false.
std::vector<std::string> ModelLines(std::string_view bytes) {
  const size_t end = std::min(bytes.find('\x1A'), bytes.size());
  std::vector<std::string> lines;
  size_t p = 0;
  do {
    std::string line;
    while (p < end) {
      const char c = bytes[p++];
      if (c == '\r') {
        if (p < end && bytes[p] == '\n') ++p;
        break;
      }
      if (c == '\n') break;
      if (line.size() < kMaxTextLine) line += c;
    }
    lines.push_back(line);
  } while (p < end);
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
    const std::string d = fuzz::TempDir() + "/drive";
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
