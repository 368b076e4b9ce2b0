#pragma once
// The files a program names on its command line for itself, apart from
// the drive: a script to read, pictures and recordings to write. Their
// names are UTF-8, as the command line gives them on every platform, and
// reach the host by its own calls: POSIX's (posix_files.cpp), or Windows'
// wide-character ones (windows_files.cpp), which alone take every name.

#include <cstdio>
#include <string>

namespace qx415::files {

// Opens the file named `path` as std::fopen does ("rb", "wb"); nullptr
// with errno set when it cannot.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Makes the folder `path` as mkdir does: 0, or -1 with errno set (EEXIST
// when something of that name is there).
int MakeFolder(const std::string& path);

}  // namespace qx415::files
