#pragma once
/// @file
/// The key codes a PC keyboard gives: a character and a scan code for
/// each key, as the keyboard BIOS stores them; for front ends that feed a
/// machine (Machine::PushKey).

#include <cstdint>
#include <optional>
#include <string_view>

#include <qx415/export.h>
#include <qx415/machine/scan_codes.h>

namespace qx415 {

/// One key as the keyboard BIOS stores it.
struct PcKey {
  uint8_t ch;    ///< character, 00h for an extended key
  uint8_t scan;  ///< scan code
  /// The same character and scan code.
  friend bool operator==(PcKey, PcKey) = default;
};

/// The key that types ASCII character `c` on a US keyboard (scan code 0
/// for characters no key types directly).
QX415_API PcKey KeyForChar(uint8_t c);
/// Alt with letter `letter`, A-Z in either case; nothing for another
/// character.
QX415_API std::optional<PcKey> AltLetter(char letter);
/// A function key's modifier.
enum class Modifier {
  kNone,   ///< the key alone
  kShift,  ///< with Shift
  kCtrl,   ///< with Ctrl
  kAlt,    ///< with Alt
};
/// Function key `n` (1-10), plain or with Shift, Ctrl or Alt.
QX415_API PcKey FunctionKey(int n, Modifier mod = Modifier::kNone);
/// An extended key by its scan code.
inline PcKey Extended(uint8_t scan_code) { return PcKey{0, scan_code}; }

/// The key the headless script language names `name` ("Enter", "F5",
/// "Alt+X", ...), in any case; nothing for a name it does not know.
QX415_API std::optional<PcKey> KeyByName(std::string_view name);

}  // namespace qx415
