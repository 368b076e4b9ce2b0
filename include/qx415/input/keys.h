#pragma once
// The key pairs GetKey gives, by name: Ch of the character keys programs
// look for, and Ext, the extended scan code, of the extended keys (their
// Ch is 00h). Field editing and form input end with an extended key's
// Ext as their exit code. Ext is the key's scan code on the PC's
// keyboard, as the machine names it.

#include <qx415/machine/scan_codes.h>

namespace qx415::key {

// Ch of character keys.
constexpr char kBackspace = 0x08;
constexpr char kTab = 0x09;
constexpr char kEnter = 0x0D;
constexpr char kEsc = 0x1B;

// Ext of extended keys.
constexpr char kShiftTab = scan::kTab;
constexpr char kF1 = scan::kF1, kF2 = kF1 + 1, kF3 = kF1 + 2, kF4 = kF1 + 3, kF5 = kF1 + 4;
constexpr char kF6 = kF1 + 5, kF7 = kF1 + 6, kF8 = kF1 + 7, kF9 = kF1 + 8, kF10 = scan::kF10;
constexpr char kHome = scan::kHome, kUp = scan::kUp, kPgUp = scan::kPgUp;
constexpr char kLeft = scan::kLeft, kRight = scan::kRight;
constexpr char kEnd = scan::kEnd, kDown = scan::kDown, kPgDn = scan::kPgDn;
constexpr char kIns = scan::kIns, kDel = scan::kDel;
constexpr char kCtrlLeft = scan::kCtrlLeft, kCtrlRight = scan::kCtrlRight;

// Function key n, 1 to 10.
constexpr char FunctionKey(int n) { return static_cast<char>(kF1 + n - 1); }

}  // namespace qx415::key
