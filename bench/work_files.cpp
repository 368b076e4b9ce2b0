#include "work_files.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qx415::bench {

namespace {

// Lines of up to 76 characters, of varied length, as a viewer's text: the
// line numbers first, so that one line of scrolling changes most cells.
class TextLines {
 public:
  std::string Next() {
    static const char* const kWords[] = {"window", "frame", "shadow", "title",  "menu",   "bar",
                                         "list",   "field", "screen", "cursor", "key",    "mouse",
                                         "box",    "zoom",  "pop",    "calc",   "memory", "drive",
                                         "file",   "line",  "page",   "scroll", "text",   "colour"};
    std::string line = std::to_string(++number_) + ":";
    // From 20 to 76 characters. The last word may run past that, hence the cut at 76 below.
    const size_t length = 20 + Random() % 57;
    while (line.size() < length) line += std::string(" ") + kWords[Random() % std::size(kWords)];
    return line.substr(0, 76) + "\r\n";
  }

 private:
  // Steps the seed modulo 2^32, then gives bits 16 to 30, a number from 0 to 32767.
  uint32_t Random() { return seed_ = seed_ * 1103515245u + 12345u, (seed_ >> 16) & 0x7FFF; }
  uint32_t seed_ = 12345;
  int number_ = 0;
};

}  // namespace

void WriteBigFile(const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  TextLines lines;
  for (int i = 0; i < 2000; ++i) f << lines.Next();
}

void WriteTextFile(const std::string& path, size_t bytes) {
  std::ofstream f(path, std::ios::binary);
  TextLines lines;
  std::string text;
  while (text.size() < bytes) text += lines.Next();
  // Cuts to the exact size, so the last line may end midway.
  text.resize(bytes);
  f << text;
}

void WriteDirectory(const std::string& dir, int entries) {
  std::filesystem::create_directories(dir);
  for (int i = 0; i < entries; ++i) {
    char name[64];
    if (i % 2 == 0)
      std::snprintf(name, sizeof name, "f%05d.txt", i);
    else
      std::snprintf(name, sizeof name, "long file name %05d.text", i);
    // The temporary stream creates the file and closes it at once.
    std::ofstream(dir + "/" + name);
  }
}

}  // namespace qx415::bench
