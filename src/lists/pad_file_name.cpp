#include "lists/pad_file_name.h"

#include <algorithm>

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
  const size_t dir_end = Name.find_last_of("\\:");
  const size_t name_start = dir_end == std::string::npos ? 0 : dir_end + 1;
  const size_t dot = std::min(Name.find('.', name_start), Name.size());
  const std::string name = Name.substr(name_start, std::min(dot - name_start, kNameWidth));
  const std::string ext = Name.substr(dot, kExtWidth);
  return PaddedTo(name, kNameWidth) + PaddedTo(ext, kExtWidth);
}

}  // namespace qx415
