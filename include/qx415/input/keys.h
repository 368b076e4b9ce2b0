#pragma once
/// @file
/// The key pairs GetKey gives, by name: Ch of the character keys programs
/// look for, and Ext, the extended scan code, of the extended keys (their
/// Ch is 00h). Field editing and form input end with an extended key's
/// Ext as their exit code. Ext is the key's scan code on the PC's
/// keyboard, as the machine names it.

#include <qx415/machine/scan_codes.h>

/// The key codes GetKey gives, by name.
namespace qx415::key {

/// @name Ch of character keys
/// @{
constexpr char kBackspace = 0x08;  ///< Backspace
constexpr char kTab = 0x09;        ///< Tab
constexpr char kEnter = 0x0D;      ///< Enter, and the left mouse button
constexpr char kEsc = 0x1B;        ///< Esc, and the right mouse button
/// @}

/// @name Ext of extended keys
/// @{
constexpr char kShiftTab = scan::kTab;         ///< Shift+Tab
constexpr char kF1 = scan::kF1;                ///< F1
constexpr char kF2 = kF1 + 1;                  ///< F2
constexpr char kF3 = kF1 + 2;                  ///< F3
constexpr char kF4 = kF1 + 3;                  ///< F4
constexpr char kF5 = kF1 + 4;                  ///< F5
constexpr char kF6 = kF1 + 5;                  ///< F6
constexpr char kF7 = kF1 + 6;                  ///< F7
constexpr char kF8 = kF1 + 7;                  ///< F8
constexpr char kF9 = kF1 + 8;                  ///< F9
constexpr char kF10 = scan::kF10;              ///< F10
constexpr char kHome = scan::kHome;            ///< Home
constexpr char kUp = scan::kUp;                ///< Up, and the mouse pushed up
constexpr char kPgUp = scan::kPgUp;            ///< PgUp
constexpr char kLeft = scan::kLeft;            ///< Left, and the mouse pushed left
constexpr char kRight = scan::kRight;          ///< Right, and the mouse pushed right
constexpr char kEnd = scan::kEnd;              ///< End
constexpr char kDown = scan::kDown;            ///< Down, and the mouse pushed down
constexpr char kPgDn = scan::kPgDn;            ///< PgDn
constexpr char kIns = scan::kIns;              ///< Ins
constexpr char kDel = scan::kDel;              ///< Del
constexpr char kCtrlLeft = scan::kCtrlLeft;    ///< Ctrl+Left
constexpr char kCtrlRight = scan::kCtrlRight;  ///< Ctrl+Right
/// @}

/// Ext of function key `n`, 1 to 10.
constexpr char FunctionKey(int n) { return static_cast<char>(kF1 + n - 1); }

}  // namespace qx415::key
