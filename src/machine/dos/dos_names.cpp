/*
 * Turns names between three forms: a host's UTF-8 name, a DOS name in code page 437, and the
 * blank-padded FcbName that Matches compares. ValidDosName goes through Cp437HostName and UpperDos
 * and either gives a whole 8.3 name or refuses, while FitName cuts what is too long and MakeAlias
 * builds a short name from whatever characters are usable. The functions keep no state; FcbOf and
 * DisplayName do not check characters, so they rely on names already fit for DOS.
 */
#include "machine/dos/dos_names.h"

#include <array>
#include <cstring>

#include <qx415/shared/cp437.h>
#include "shared/utf8.h"

namespace qx415::dos {

namespace {

constexpr std::string_view kNameSigns = "!#$%&'()-@^_`{}~";

// Code page 437's letters 80h-A5h in upper case; 0 for the signs among
// them (9Bh-9Fh: ¢ £ ¥ ₧ ƒ), which are no letters.
constexpr std::array<uint8_t, 0x26> kUpperOfHigh = {
    0x80, 0x9A, 0x90, 'A', 0x8E, 'A',  0x8F, 0x80, 'E', 'E',  'E',  'I', 'I', 'I', 0x8E, 0x8F,  // 80h
    0x90, 0x92, 0x92, 'O', 0x99, 'O',  'U',  'U',  'Y', 0x99, 0x9A, 0,   0,   0,   0,    0,     // 90h
    'A',  'I',  'O',  'U', 0xA5, 0xA5,                                                          // A0h
};
// Has no capital in code page 437, so it counts as a letter and stands for itself in upper case.
constexpr uint8_t kSharpS = 0xE1;

// The upper case of one of the letters 80h-A5h; 0 for any other byte.
uint8_t UpperOfHigh(uint8_t c) {
  return c >= 0x80 && c < 0x80 + kUpperOfHigh.size() ? kUpperOfHigh[c - 0x80] : 0;
}

bool IsCp437Letter(uint8_t c) { return UpperOfHigh(c) != 0 || c == kSharpS; }

// Fills one field of `out` from `part`; false on a refused character.
bool FitField(std::string_view part, bool wildcards, char* field, size_t len) {
  std::memset(field, ' ', len);
  size_t n = 0;
  for (const char raw : part) {
    const char c = UpperDos(raw);
    if (c == '*' && wildcards) {
      while (n < len) field[n++] = '?';
      continue;  // further characters are ignored but must still be valid
    }
    const bool ok = IsDosNameChar(c) || c == ' ' || (c == '?' && wildcards);
    if (!ok) return false;
    if (n < len) field[n++] = c;
  }
  return true;
}

// The limit counts the characters kept, not those read: "a.b c" with limit 3 gives "ABC".
std::string ValidChars(std::string_view s, size_t limit) {
  std::string out;
  for (const char c : s) {
    if (out.size() >= limit) break;
    const char u = UpperAscii(c);
    if (IsNameChar(u)) out += u;
  }
  return out;
}

}  // namespace

bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Shuts out control characters, the blank and the bytes of UTF-8 sequences beyond ASCII, which
  // is how ValidChars drops them from aliases.
  if (u >= 0x80 || u <= 0x20) return false;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return kNameSigns.find(c) != std::string_view::npos;
}

bool IsDosNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // A letter that UpperDos would change is lower case and refused, so callers convert first.
  return IsNameChar(c) || (IsCp437Letter(u) && UpperDos(c) == c);
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

char UpperDos(char c) {
  const uint8_t upper = UpperOfHigh(static_cast<uint8_t>(c));
  return upper != 0 ? static_cast<char>(upper) : UpperAscii(c);
}

std::string UpperDos(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperDos(c);
  return out;
}

std::optional<std::string> Cp437HostName(std::string_view host_name) {
  std::string out;
  Utf8Reader reader;
  for (const char raw : host_name) {
    char32_t u = 0;
    const Utf8Reader::Result r = reader.Feed(static_cast<uint8_t>(raw), u);
    if (r == Utf8Reader::Result::kInvalid) return std::nullopt;
    if (r == Utf8Reader::Result::kMore) continue;
    // ASCII passes unjudged, even a character DOS refuses; ValidDosName does that check.
    if (u < 0x80) {
      out += static_cast<char>(u);
      continue;
    }
    const int c = UnicodeToCp437(u);
    if (c < 0 || !IsCp437Letter(static_cast<uint8_t>(c))) return std::nullopt;
    out += static_cast<char>(c);
  }
  // The name ended inside a UTF-8 sequence.
  if (reader.InTheMiddle()) return std::nullopt;
  return out;
}

std::optional<std::string> ValidDosName(std::string_view host_name) {
  const std::optional<std::string> cp437 = Cp437HostName(host_name);
  if (!cp437) return std::nullopt;
  const std::string name = UpperDos(*cp437);
  // The first dot splits the name, so a second one lands in ext and fails IsDosNameChar;
  // ".profile" fails for its empty base.
  const size_t dot = name.find('.');
  const std::string_view base = std::string_view(name).substr(0, dot);
  const std::string_view ext =
      dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
  if (base.empty() || base.size() > kNameLen || ext.size() > kExtLen) return std::nullopt;
  if (dot != std::string::npos && ext.empty()) return std::nullopt;  // "NAME." is no host name DOS has
  for (const char c : base)
    if (!IsDosNameChar(c)) return std::nullopt;
  for (const char c : ext)
    if (!IsDosNameChar(c)) return std::nullopt;
  return name;
}

FcbName FcbOf(std::string_view dos_name) {
  FcbName out;
  out.fill(' ');
  // Split at the dot, ".." would leave the name field blank, and IsDotName looks for a dot at its
  // front.
  if (dos_name == "." || dos_name == "..") {
    std::memcpy(out.data(), dos_name.data(), dos_name.size());
    return out;
  }
  const size_t dot = dos_name.find('.');
  const std::string_view base = dos_name.substr(0, dot);
  std::memcpy(out.data(), base.data(), std::min(base.size(), kNameLen));
  if (dot != std::string_view::npos) {
    const std::string_view ext = dos_name.substr(dot + 1);
    std::memcpy(out.data() + kNameLen, ext.data(), std::min(ext.size(), kExtLen));
  }
  return out;
}

bool FitName(std::string_view component, bool wildcards, FcbName& out) {
  const size_t dot = component.find('.');
  const std::string_view base = component.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  // A second dot is no more allowed in the extension than in the name.
  if (ext.find('.') != std::string_view::npos) return false;
  // On false, out may be partly written.
  return FitField(base, wildcards, out.data(), kNameLen) &&
         FitField(ext, wildcards, out.data() + kNameLen, kExtLen);
}

bool Matches(const FcbName& pattern, const FcbName& name) {
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

bool IsDotName(const FcbName& name) { return name[0] == '.'; }

std::string DisplayName(const FcbName& name) {
  std::string base(name.data(), kNameLen);
  std::string ext(name.data() + kNameLen, kExtLen);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  return ext.empty() ? base : base + "." + ext;
}

std::string MakeAlias(std::string_view host_name, unsigned number) {
  // Leading dots go first, so ".profile" gives "PROFIL~1" rather than an empty base with an
  // extension.
  std::string_view name = host_name;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  // Here the last dot counts: "Makefile.am.in" has the extension "in", and ValidChars drops the
  // dot left in the base.
  const size_t dot = name.rfind('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  const std::string suffix = "~" + std::to_string(number);
  // Number 1 leaves 6 characters, 100 leaves 4; a suffix of 8 or more leaves none, which also
  // keeps the unsigned subtraction from wrapping.
  const size_t room = suffix.size() >= kNameLen ? 0 : std::min<size_t>(6, kNameLen - suffix.size());
  std::string alias = ValidChars(base, room) + suffix;
  const std::string alias_ext = ValidChars(ext, kExtLen);
  if (!alias_ext.empty()) alias += "." + alias_ext;
  return alias;
}

}  // namespace qx415::dos
