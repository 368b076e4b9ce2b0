/*
 * Pads a file name into fixed columns for a list, dropping its directory; names ending in a
 * backslash stay as they are.
 */
#include <qx415/lists/pad_file_name.h>

#include <qx415/dosinfo/dos_services.h>

namespace qx415 {

namespace {

constexpr size_t kNameWidth = 8;
constexpr size_t kExtWidth = 4;

std::string PaddedTo(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::string PadFileName(const std::string& Name) {
  if (!Name.empty() && Name.back() == '\\') return Name;
  std::string dir, name, ext;
  FSplit(Name, dir, name, ext);
  // ext comes with its dot: "README  .TXT".
  return PaddedTo(name, kNameWidth) + PaddedTo(ext, kExtWidth);
}

}  // namespace qx415
