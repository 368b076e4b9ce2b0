#include "reliability/monkey_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qx415::monkey {

namespace fs = std::filesystem;

namespace {

std::string Lines(int count, int width, const char* ending) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    while (static_cast<int>(line.size()) < width) line += static_cast<char>('a' + line.size() % 26);
    out += line.substr(0, static_cast<size_t>(width)) + ending;
  }
  return out;
}

// Lines of the lengths around the viewer's cuts: 76 fits, 77 splits,
// 152 fills two list lines, longer ones lose their end, 255 fills the
// line buffer and 300 overflows it.
std::string LongLines() {
  std::string out;
  for (const int width : {0, 1, 75, 76, 77, 151, 152, 153, 200, 254, 255, 256, 300, 1000})
    out += std::string(static_cast<size_t>(width), 'x') + "|\r\n";
  return out;
}

// Every kind of line end, control characters, code page 437 bytes, and a
// Ctrl-Z after which nothing is shown.
std::string MixedText() {
  std::string out = "crlf line\r\nlf line\nlone cr\rtab\there\r\n";
  for (int c = 1; c < 256; ++c)
    if (c != '\r' && c != '\n' && c != 0x1A) out += static_cast<char>(c);
  out += "\r\n\r\n\n\r\rlast before ctrl-z\r\n";
  out += '\x1A';
  out += "after ctrl-z: never shown\r\n";
  return out;
}

}  // namespace

FixtureDrive::FixtureDrive() {
  const std::string base = (fs::temp_directory_path() / "qmXXXXXX").string();
  std::string tmpl = base;
  if (mkdtemp(tmpl.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory from " + base);
  root_ = fs::canonical(tmpl).string();
  try {
    Fill();
  } catch (...) {
    std::error_code ec;
    fs::remove_all(root_, ec);
    throw;
  }
}

FixtureDrive::~FixtureDrive() {
  if (keep_) return;
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void FixtureDrive::Fill() {
  const auto file = [this](const std::string& rel, const std::string& content) {
    std::ofstream out(root_ + "/" + rel, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write the fixture file " + rel);
  };
  const auto dir = [this](const std::string& rel) { fs::create_directories(root_ + "/" + rel); };

  file("README.TXT", Lines(40, 60, "\r\n"));
  file("NOTES.TXT", Lines(30, 70, "\n"));
  file("NOEOL.TXT", "the last line has no line end");
  file("LONG.TXT", LongLines());
  file("MIXED.TXT", MixedText());
  file("EMPTY.TXT", "");
  // 1100 lines of 100 characters: 2200 list lines, more than the 2000 the
  // viewer's table holds.
  file("BIG.TXT", Lines(1100, 100, "\r\n"));
  file(".hidden", "a hidden file\r\n");
  file("a long host name.text", "shown under a short alias\r\n");
  dir("DOCS/DEEP");
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT", "F.TXT", "G.DOC"})
    file(std::string("DOCS/") + name, Lines(5, 20, "\r\n"));
  file("DOCS/DEEP/INNER.TXT", Lines(3, 30, "\n"));
  dir("EMPTYDIR");
  dir("MANY");
  for (int i = 1; i <= 45; ++i) {
    const std::string n = (i < 10 ? "F0" : "F") + std::to_string(i);
    file("MANY/" + n + ".TXT", Lines(i % 7, 10 + i, i % 2 ? "\r\n" : "\n"));
  }
  dir("MANY/SUB1");
  dir("MANY/SUB2");
}

}  // namespace qx415::monkey
