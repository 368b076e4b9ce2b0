// The program's own files by name, through POSIX calls: the names are
// the bytes the command line gave.

#include <sys/stat.h>

#include "machine/files/program_files.h"

namespace qx415::files {

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0777); }

}  // namespace qx415::files
