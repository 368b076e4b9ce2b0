/*
 * Turns a browser key press into a PC key by trying rules in a fixed order, the first that fits
 * giving the answer. Meta is refused at once, then come the table of named keys, the function
 * keys, Alt with a letter and finally the typed character. The character rule has to be last,
 * because by then Ctrl or Alt alone has been dealt with and only plain, shifted or AltGr typing
 * remains.
 */
#include "frontends/web/browser_keys.h"

#include <qx415/input/keys.h>
#include <qx415/shared/cp437.h>
#include "shared/utf8.h"

namespace qx415 {

namespace {

struct NamedKey {
  std::string_view name;
  // Ctrl is looked at before Shift, and Alt is ignored: Alt with ArrowUp gives the plain key.
  PcKey plain, shifted, with_ctrl;
};

// Where the columns repeat a value the modifier makes no difference. Shift matters for Tab alone,
// Ctrl for Enter, Backspace and the left and right arrows.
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
  Utf8Reader reader;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = 0;
    const Utf8Reader::Result r = reader.Feed(static_cast<uint8_t>(s[i]), u);
    if (r == Utf8Reader::Result::kInvalid) return 0;
    // A character that is complete before the last byte means more text follows, as in a key name
    // like "Dead", and that counts as none. A sequence cut short leaves the loop and gives 0 too.
    if (r == Utf8Reader::Result::kChar) return i + 1 == s.size() ? u : 0;
  }
  return 0;
}

// Printable ASCII with its key's scan code; the rest of code page 437's
// characters without one, as the keypad's Alt codes give them.
std::optional<PcKey> CharacterKey(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return KeyForChar(static_cast<uint8_t>(u));
  const int c = UnicodeToCp437(u);
  // For example é becomes 0x82 with scan code 0.
  if (c >= 0x80 && c < 0xFF) return PcKey{static_cast<uint8_t>(c), 0};
  return std::nullopt;
}

std::optional<int> FunctionKeyNumber(std::string_view key) {
  // The length limit keeps n to two digits, and a lone "F" is left to be typed as a letter.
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
    // One modifier counts, Alt before Ctrl before Shift.
    const Modifier mod = k.alt     ? Modifier::kAlt
                         : k.ctrl  ? Modifier::kCtrl
                         : k.shift ? Modifier::kShift
                                   : Modifier::kNone;
    return FunctionKey(*n, mod);
  }
  // Ctrl with Alt is AltGr on many layouts: the character it types.
  const bool alt_gr = k.ctrl && k.alt;
  if (k.alt && !alt_gr) {
    // Goes by the physical key, since Alt can change the character in key on some layouts. "KeyA"
    // passes on 'A'.
    if (k.code.size() == 4 && k.code.substr(0, 3) == "Key") return AltLetter(k.code[3]);
    return std::nullopt;
  }
  if (k.ctrl && !alt_gr) return std::nullopt;
  // Shift needs no handling here, as key already holds the shifted character.
  const char32_t u = SingleCodePoint(k.key);
  if (u == 0) return std::nullopt;
  return CharacterKey(u);
}

}  // namespace qx415
