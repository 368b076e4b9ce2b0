#include <qx415/program/program_info.h>

#include <cstring>

#include <qx415/version.h>

namespace qx415 {

std::string ProgramNameOf(const char* argv0, const std::string& fallback) {
  if (argv0 == nullptr) return fallback;
  const char* slash = std::strrchr(argv0, '/');
  const std::string name = slash ? slash + 1 : argv0;
  return name.empty() ? fallback : name;
}

const char* LibraryVersion() { return QX415_VERSION_STRING; }

}  // namespace qx415
