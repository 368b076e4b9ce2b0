// The program's own files by name, through the C runtime's wide forms of
// its calls: UTF-8 names become UTF-16, so the names the ANSI code page
// lacks are found too.

#include <direct.h>

#include <cerrno>
#include <cstdio>

#include "machine/files/program_files.h"
#include "machine/files/windows_text.h"

namespace qx415::files {

std::FILE* OpenFile(const std::string& path, const char* mode) {
  const std::wstring wpath = Wide(path);
  if (wpath.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(wpath.c_str(), Wide(mode).c_str());
}

int MakeFolder(const std::string& path) {
  const std::wstring wpath = Wide(path);
  if (wpath.empty()) {
    errno = ENOENT;
    return -1;
  }
  return _wmkdir(wpath.c_str());
}

}  // namespace qx415::files
