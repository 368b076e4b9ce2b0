/*
 * Derives the name a program goes by from its argv[0] and reports the library's version string.
 */
#include <qx415/program/program_info.h>

#include <cstring>

#include <qx415/version.h>

namespace qx415 {

std::string ProgramNameOf(const char* argv0, const std::string& fallback) {
  if (argv0 == nullptr) return fallback;
  const char* slash = std::strrchr(argv0, '/');
  std::string name = slash ? slash + 1 : argv0;
#ifdef _WIN32
  // "C:\bin\qx415.exe" is qx415, as its messages name it everywhere.
  name = name.substr(name.find_last_of("\\:") + 1);
  if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0) name.resize(name.size() - 4);
#endif
  // A path ending in a separator, such as "bin/", leaves nothing after it, so the fallback serves
  // here too.
  return name.empty() ? fallback : name;
}

const char* LibraryVersion() { return QX415_VERSION_STRING; }

}  // namespace qx415
