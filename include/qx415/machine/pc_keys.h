#pragma once
// The key codes a PC keyboard gives: a character and a scan code for each
// key, as the keyboard BIOS stores them.

#include <cstdint>
#include <optional>
#include <string_view>

#include <qx415/machine/scan_codes.h>

namespace qx415 {

struct PcKey {
  uint8_t ch;    // character, 00h for an extended key
  uint8_t scan;  // scan code
  friend bool operator==(PcKey, PcKey) = default;
};

// The key that types ASCII character c on a US keyboard (scan code 0 for
// characters no key types directly).
PcKey KeyForChar(uint8_t c);
// Alt with letter A-Z (either case).
std::optional<PcKey> AltLetter(char letter);
// Function key n (1-10), plain or with Shift, Ctrl or Alt.
enum class Modifier { kNone, kShift, kCtrl, kAlt };
PcKey FunctionKey(int n, Modifier mod = Modifier::kNone);
// An extended key by its scan code.
inline PcKey Extended(uint8_t scan_code) { return PcKey{0, scan_code}; }

// The name the headless script language uses for a key ("Enter", "F5",
// "Alt+X", ...), case-insensitive.
std::optional<PcKey> KeyByName(std::string_view name);

}  // namespace qx415
