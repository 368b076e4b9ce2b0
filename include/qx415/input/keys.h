#pragma once
// The key pairs GetKey gives, by name: Ch of the character keys programs
// look for, and Ext, the extended scan code, of the extended keys (their
// Ch is 00h). Field editing and form input end with an extended key's
// Ext as their exit code.

namespace qx415::key {

// Ch of character keys.
constexpr char kBackspace = 0x08;
constexpr char kTab = 0x09;
constexpr char kEnter = 0x0D;
constexpr char kEsc = 0x1B;

// Ext of extended keys.
constexpr char kShiftTab = 0x0F;
constexpr char kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
constexpr char kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
constexpr char kHome = 0x47, kUp = 0x48, kPgUp = 0x49;
constexpr char kLeft = 0x4B, kRight = 0x4D;
constexpr char kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51;
constexpr char kIns = 0x52, kDel = 0x53;
constexpr char kCtrlLeft = 0x73, kCtrlRight = 0x74;

// Function key n, 1 to 10.
constexpr char FunctionKey(int n) { return static_cast<char>(kF1 + n - 1); }

}  // namespace qx415::key
