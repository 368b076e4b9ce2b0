#pragma once
/// @file
/// The scan codes of a PC keyboard's keys, as the keyboard BIOS stores
/// them beside the key's character. An extended key (one that types no
/// character) is known by its scan code alone, which GetKey hands on as
/// Ext; <qx415/input/keys.h> names those for programs.

#include <cstdint>

/// The keyboard's scan codes.
namespace qx415::scan {

/// @name Keys that type a character
/// Shift+Tab has Tab's scan code and no character.
/// @{

constexpr uint8_t kEsc = 0x01;        ///< Esc
constexpr uint8_t kBackspace = 0x0E;  ///< Backspace
constexpr uint8_t kTab = 0x0F;        ///< Tab, and Shift+Tab
constexpr uint8_t kEnter = 0x1C;      ///< Enter
constexpr uint8_t kSpace = 0x39;      ///< the space bar
/// @}

/// @name Function keys
/// F1 to F10 plain: kF1 + n - 1 for Fn. With Shift, Ctrl or Alt they
/// count on from kShiftF1, kCtrlF1 and kAltF1 the same way.
/// @{

constexpr uint8_t kF1 = 0x3B;       ///< F1
constexpr uint8_t kF10 = 0x44;      ///< F10
constexpr uint8_t kShiftF1 = 0x54;  ///< Shift+F1
constexpr uint8_t kCtrlF1 = 0x5E;   ///< Ctrl+F1
constexpr uint8_t kAltF1 = 0x68;    ///< Alt+F1
/// @}

/// @name The cursor pad
/// @{

constexpr uint8_t kHome = 0x47;       ///< Home
constexpr uint8_t kUp = 0x48;         ///< Up
constexpr uint8_t kPgUp = 0x49;       ///< PgUp
constexpr uint8_t kLeft = 0x4B;       ///< Left
constexpr uint8_t kRight = 0x4D;      ///< Right
constexpr uint8_t kEnd = 0x4F;        ///< End
constexpr uint8_t kDown = 0x50;       ///< Down
constexpr uint8_t kPgDn = 0x51;       ///< PgDn
constexpr uint8_t kIns = 0x52;        ///< Ins
constexpr uint8_t kDel = 0x53;        ///< Del
constexpr uint8_t kCtrlLeft = 0x73;   ///< Ctrl+Left
constexpr uint8_t kCtrlRight = 0x74;  ///< Ctrl+Right
/// @}

}  // namespace qx415::scan
