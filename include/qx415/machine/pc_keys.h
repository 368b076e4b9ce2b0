#pragma once
// The key codes a PC keyboard gives: a character and a scan code for each
// key, as the keyboard BIOS stores them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qx415 {

struct PcKey {
  uint8_t ch;    // character, 00h for an extended key
  uint8_t scan;  // scan code
  friend bool operator==(PcKey, PcKey) = default;
};

namespace scan {
constexpr uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kSpace = 0x39;
constexpr uint8_t kF1 = 0x3B, kF10 = 0x44;
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
constexpr uint8_t kShiftF1 = 0x54, kCtrlF1 = 0x5E, kAltF1 = 0x68;
constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74;
}  // namespace scan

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
