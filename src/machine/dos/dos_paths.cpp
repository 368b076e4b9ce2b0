/*
 * Resolves a path the program passes against the current directory into FcbName directories and,
 * for ParsePath, a last component left as text. Canonical first works on text, joining, splitting
 * and folding dots; FitDirs then fits each part to 8.3 and checks the total length. The output
 * counts only when the result is error::kNone, since a failure can leave it partly filled.
 */
#include "machine/dos/dos_paths.h"

namespace qx415::dos {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string_view TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void SplitCurrentDir(std::string_view current_dir, std::vector<std::string>& parts) {
  size_t i = 0;
  while (i < current_dir.size()) {
    const size_t j = std::min(current_dir.find('\\', i), current_dir.size());
    if (j > i) parts.emplace_back(current_dir.substr(i, j - i));
    i = j + 1;
  }
}

// The path's components from the root with "." and ".." folded away (".."
// never climbs above the root). `open_end` is set when the path ends in a
// separator or is empty after its drive: it then names a directory, not
// an entry in one.
uint16_t Canonical(std::string_view path, std::string_view current_dir, std::vector<std::string>& parts,
                   bool& open_end) {
  if (path.size() >= 2 && path[1] == ':') {
    // C: is the only drive; "C:FOO" without a separator is still relative to current_dir.
    if (UpperAscii(path[0]) != 'C') return error::kPathNotFound;
    path.remove_prefix(2);
  }
  const bool absolute = !path.empty() && IsSeparator(path[0]);
  if (!absolute) SplitCurrentDir(current_dir, parts);
  open_end = false;
  size_t i = absolute ? 1 : 0;
  for (;;) {
    size_t j = i;
    while (j < path.size() && !IsSeparator(path[j])) ++j;
    const std::string_view comp = path.substr(i, j - i);
    const bool last = j >= path.size();
    if (comp.empty()) {
      if (!last) return error::kPathNotFound;  // two separators in a row
      open_end = true;
      return error::kNone;
    }
    // Blanks are trimmed only to recognise dots; the part keeps them, and FitName treats them as
    // padding.
    const std::string_view bare = TrimTrailingBlanks(comp);
    if (bare == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (bare != ".") {
      parts.emplace_back(comp);
    }
    if (last) return error::kNone;
    i = j + 1;
  }
}

uint16_t FitDirs(const std::vector<std::string>& parts, DirPath& out) {
  out.clear();
  for (const std::string& part : parts) {
    FcbName fcb;
    if (!FitName(part, false, fcb)) return error::kPathNotFound;
    out.push_back(fcb);
  }
  // Measured on the fitted names, without drive or leading separator.
  if (JoinDirPath(out).size() > kMaxDirLen) return error::kPathNotFound;
  return error::kNone;
}

}  // namespace

uint16_t ParsePath(std::string_view path, std::string_view current_dir, ParsedPath& out) {
  std::vector<std::string> parts;
  bool open_end = false;
  if (const uint16_t e = Canonical(path, current_dir, parts, open_end)) return e;
  out.name.clear();
  // After dots are folded, ".." in "A\B" leaves the part "A", which becomes the name with no
  // directories; for the root the name stays empty.
  if (!open_end && !parts.empty()) {
    // Not fitted here, so it may still hold wildcards or be too long.
    out.name = parts.back();
    parts.pop_back();
  }
  return FitDirs(parts, out.dirs);
}

uint16_t ParseDirPath(std::string_view path, std::string_view current_dir, DirPath& out) {
  std::vector<std::string> parts;
  bool open_end = false;
  if (const uint16_t e = Canonical(path, current_dir, parts, open_end)) return e;
  return FitDirs(parts, out);
}

std::string JoinDirPath(const DirPath& dirs) {
  std::string out;
  for (const FcbName& d : dirs) {
    if (!out.empty()) out += '\\';
    out += DisplayName(d);
  }
  return out;
}

}  // namespace qx415::dos
