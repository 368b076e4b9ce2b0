#include "frontends/web/browser_keys.h"

#include <qx415/input/keys.h>
#include <qx415/shared/cp437.h>

namespace qx415 {

namespace {

struct NamedKey {
  std::string_view name;
  PcKey plain, shifted, with_ctrl;
};

const NamedKey kNamed[] = {
    {"Enter", {0x0D, scan::kEnter}, {0x0D, scan::kEnter}, {0x0A, scan::kEnter}},
    {"Escape", {0x1B, scan::kEsc}, {0x1B, scan::kEsc}, {0x1B, scan::kEsc}},
    {"Tab", {0x09, scan::kTab}, Extended(scan::kTab), {0x09, scan::kTab}},
    {"Backspace", {0x08, scan::kBackspace}, {0x08, scan::kBackspace}, {0x7F, scan::kBackspace}},
    {"ArrowUp", Extended(key::kUp), Extended(key::kUp), Extended(key::kUp)},
    {"ArrowDown", Extended(key::kDown), Extended(key::kDown), Extended(key::kDown)},
    {"ArrowLeft", Extended(key::kLeft), Extended(key::kLeft), Extended(key::kCtrlLeft)},
    {"ArrowRight", Extended(key::kRight), Extended(key::kRight), Extended(key::kCtrlRight)},
    {"Home", Extended(key::kHome), Extended(key::kHome), Extended(key::kHome)},
    {"End", Extended(key::kEnd), Extended(key::kEnd), Extended(key::kEnd)},
    {"PageUp", Extended(key::kPgUp), Extended(key::kPgUp), Extended(key::kPgUp)},
    {"PageDown", Extended(key::kPgDn), Extended(key::kPgDn), Extended(key::kPgDn)},
    {"Insert", Extended(key::kIns), Extended(key::kIns), Extended(key::kIns)},
    {"Delete", Extended(key::kDel), Extended(key::kDel), Extended(key::kDel)},
};

// The one code point of `s` (UTF-8), or 0 when it holds none or more.
char32_t SingleCodePoint(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = static_cast<unsigned char>(s[0]);
  size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (s.size() != len) return 0;
  char32_t u = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t i = 1; i < len; ++i) u = (u << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return u;
}

std::optional<PcKey> CharacterKey(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return KeyForChar(static_cast<uint8_t>(u));
  for (int c = 0x80; c < 0xFF; ++c)
    if (Cp437ToUnicode(static_cast<uint8_t>(c)) == u) return PcKey{static_cast<uint8_t>(c), 0};
  return std::nullopt;
}

std::optional<int> FunctionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10) return std::nullopt;
  return n;
}

}  // namespace

std::optional<PcKey> PcKeyFor(const BrowserKey& k) {
  if (k.meta) return std::nullopt;
  for (const NamedKey& named : kNamed)
    if (k.key == named.name) return k.ctrl ? named.with_ctrl : k.shift ? named.shifted : named.plain;
  if (const auto n = FunctionKeyNumber(k.key)) {
    const Modifier mod = k.alt     ? Modifier::kAlt
                         : k.ctrl  ? Modifier::kCtrl
                         : k.shift ? Modifier::kShift
                                   : Modifier::kNone;
    return FunctionKey(*n, mod);
  }
  // Ctrl with Alt is AltGr on many layouts: the character it types.
  const bool alt_gr = k.ctrl && k.alt;
  if (k.alt && !alt_gr) {
    if (k.code.size() == 4 && k.code.substr(0, 3) == "Key") return AltLetter(k.code[3]);
    return std::nullopt;
  }
  if (k.ctrl && !alt_gr) return std::nullopt;
  const char32_t u = SingleCodePoint(k.key);
  if (u == 0) return std::nullopt;
  return CharacterKey(u);
}

}  // namespace qx415
