#pragma once
/// @file
/// The scan codes of a PC keyboard's keys, as the keyboard BIOS stores
/// them beside the key's character. An extended key (one that types no
/// character) is known by its scan code alone, which GetKey hands on as
/// Ext; <qx415/input/keys.h> names those for programs.

#include <cstdint>

namespace qx415::scan {

/// Keys that type a character: Esc, Backspace, Tab, Enter, the space bar.
/// Shift+Tab has Tab's scan code and no character.
constexpr uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kSpace = 0x39;

/// F1 to F10 plain: kF1 + n - 1 for Fn. With Shift, Ctrl or Alt they
/// count on from kShiftF1, kCtrlF1 and kAltF1 the same way.
constexpr uint8_t kF1 = 0x3B, kF10 = 0x44;
constexpr uint8_t kShiftF1 = 0x54, kCtrlF1 = 0x5E, kAltF1 = 0x68;

/// The cursor pad, plain.
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
/// Ctrl with Left and Right.
constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74;

}  // namespace qx415::scan
