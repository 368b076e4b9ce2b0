/*
 * Turns characters and key names into the pair of character code and scan code that a PC keyboard
 * read returns. Printable and control characters get their scan code from one layout table, and
 * names are looked up in lower case, first in a fixed list and then as function keys or Alt with a
 * letter. A key without a character carries 0 in its place, leaving the scan code to tell it
 * apart.
 */
#include <qx415/machine/pc_keys.h>

#include <cctype>
#include <string>

namespace qx415 {

namespace {

// Scan codes of the US layout, indexed by the unshifted character.
uint8_t ScanOf(uint8_t c) {
  // Scan codes run on within a row, so a row's first code plus the index is enough: 'e' is index 2
  // of the second row, 0x10 + 2 = 0x12.
  static const char* const rows[] = {
      "1234567890-=",  // 02h..0Dh
      "qwertyuiop[]",  // 10h..1Bh
      "asdfghjkl;'`",  // 1Eh..29h
      "\\zxcvbnm,./",  // 2Bh..35h
  };
  static const uint8_t firsts[] = {0x02, 0x10, 0x1E, 0x2B};
  // The two strings pair up by position and must stay equally long. ':' becomes ';', which gives
  // 0x1E + 9 = 0x27.
  static const char shifted_from[] = "!@#$%^&*()_+{}:\"~|<>?";
  static const char shifted_to[] = "1234567890-=[];'`\\,./";
  if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
  // No replacement is itself in shifted_from, so going on after a match cannot map a character
  // twice.
  for (int i = 0; shifted_from[i]; ++i)
    if (static_cast<uint8_t>(shifted_from[i]) == c) c = static_cast<uint8_t>(shifted_to[i]);
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (static_cast<uint8_t>(rows[r][i]) == c) return static_cast<uint8_t>(firsts[r] + i);
  return 0;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

PcKey KeyForChar(uint8_t c) {
  // Enter, Backspace and Tab lie within 1 to 26, so they must be taken out before the Ctrl+letter
  // rule, which would give them the scan codes of M, H and I.
  switch (c) {
    case 0x0D: return {0x0D, scan::kEnter};
    case 0x1B: return {0x1B, scan::kEsc};
    case 0x08: return {0x08, scan::kBackspace};
    case 0x09: return {0x09, scan::kTab};
    case ' ': return {' ', scan::kSpace};
    default: break;
  }
  // 3 is Ctrl+C: the code stays 3 and the scan code is that of 'c', 0x2E.
  if (c >= 1 && c <= 26) return {c, ScanOf(static_cast<uint8_t>('a' + c - 1))};  // Ctrl+letter
  return {c, c < 0x80 ? ScanOf(c) : uint8_t{0}};
}

std::optional<PcKey> AltLetter(char letter) {
  const int c = std::tolower(static_cast<unsigned char>(letter));
  if (c < 'a' || c > 'z') return std::nullopt;
  return PcKey{0, ScanOf(static_cast<uint8_t>(c))};
}

// n counts from 1 and is not checked here; KeyByName passes only 1 to 10.
PcKey FunctionKey(int n, Modifier mod) {
  const int i = n - 1;
  switch (mod) {
    case Modifier::kNone: return {0, static_cast<uint8_t>(scan::kF1 + i)};
    case Modifier::kShift: return {0, static_cast<uint8_t>(scan::kShiftF1 + i)};
    case Modifier::kCtrl: return {0, static_cast<uint8_t>(scan::kCtrlF1 + i)};
    case Modifier::kAlt: return {0, static_cast<uint8_t>(scan::kAltF1 + i)};
  }
  return {0, 0};
}

std::optional<PcKey> KeyByName(std::string_view name) {
  const std::string n = Lower(name);
  struct Named {
    const char* name;
    PcKey key;
  };
  static const Named table[] = {
      {"enter", {0x0D, scan::kEnter}},
      {"esc", {0x1B, scan::kEsc}},
      {"tab", {0x09, scan::kTab}},
      {"shifttab", {0, scan::kTab}},
      {"backspace", {0x08, scan::kBackspace}},
      {"space", {' ', scan::kSpace}},
      {"up", Extended(scan::kUp)},
      {"down", Extended(scan::kDown)},
      {"left", Extended(scan::kLeft)},
      {"right", Extended(scan::kRight)},
      {"home", Extended(scan::kHome)},
      {"end", Extended(scan::kEnd)},
      {"pgup", Extended(scan::kPgUp)},
      {"pgdn", Extended(scan::kPgDn)},
      {"ins", Extended(scan::kIns)},
      {"del", Extended(scan::kDel)},
      {"ctrlleft", Extended(scan::kCtrlLeft)},
      {"ctrlright", Extended(scan::kCtrlRight)},
  };
  for (const Named& t : table)
    if (n == t.name) return t.key;
  if (n.size() >= 2 && n[0] == 'f') {
    const std::string digits = n.substr(1);
    // Comparing whole strings refuses "f0", "f01" and "f11", and means std::stoi gets nothing it
    // could throw on.
    if (digits == "1" || digits == "2" || digits == "3" || digits == "4" || digits == "5" || digits == "6" ||
        digits == "7" || digits == "8" || digits == "9" || digits == "10")
      return FunctionKey(std::stoi(digits));
  }
  // Exactly one character may follow "alt+", and AltLetter refuses it unless it is a letter.
  if (n.size() == 5 && n.rfind("alt+", 0) == 0) return AltLetter(n[4]);
  return std::nullopt;
}

}  // namespace qx415
