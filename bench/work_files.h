#pragma once
// The files the benchmark's programs work on: texts of varied lines for
// the file viewer, directories of many entries for the picker.

#include <cstddef>
#include <string>

namespace qx415::bench {

// A text file of 2000 lines of up to 76 characters.
void WriteBigFile(const std::string& path);
// A text file of such lines, `bytes` long.
void WriteTextFile(const std::string& path, size_t bytes);
// A directory of `entries` empty files, half of them with names DOS takes
// as they are, half with long names that get aliases.
void WriteDirectory(const std::string& dir, int entries);

}  // namespace qx415::bench
