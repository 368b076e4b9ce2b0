#pragma once
/// @file
/// The bytes of the BIOS data area (segment 0040h) that the machine keeps
/// and the toolkit and front ends read, by offset.

#include <cstdint>

/// Offsets in the BIOS data area (Machine::Bda, Machine::BdaWord).
namespace qx415::bda {

constexpr uint16_t kEquipment = 0x10;        ///< word; bits 4-5: the initial video mode
constexpr uint16_t kMemoryKb = 0x13;         ///< word: conventional memory in KB
constexpr uint16_t kKeyboardFlags = 0x17;    ///< shift and lock states
constexpr uint16_t kKeyboardFlags2 = 0x18;   ///< keys held down
constexpr uint16_t kKeyBufferHead = 0x1A;    ///< word: offset of the next key to read
constexpr uint16_t kKeyBufferTail = 0x1C;    ///< word: offset of the next free slot
constexpr uint16_t kKeyBuffer = 0x1E;        ///< the ring: 16 slots of a word,
constexpr uint16_t kKeyBufferLimit = 0x3E;   ///< up to here
constexpr uint16_t kVideoMode = 0x49;        ///< the video mode
constexpr uint16_t kScreenCols = 0x4A;       ///< word: columns per row
constexpr uint16_t kPageBytes = 0x4C;        ///< word: bytes of a video page
constexpr uint16_t kPageStart = 0x4E;        ///< word: offset of the active page
constexpr uint16_t kCursorCol = 0x50;        ///< page p's cursor: column at 50h + 2p,
constexpr uint16_t kCursorRow = 0x51;        ///< row at 51h + 2p
constexpr uint16_t kCursorEndLine = 0x60;    ///< the cursor's last scan line
constexpr uint16_t kCursorStartLine = 0x61;  ///< the cursor's first scan line (bit 5 hides it)
constexpr uint16_t kActivePage = 0x62;       ///< the video page shown
constexpr uint16_t kCrtcPort = 0x63;         ///< word: the display controller's port
constexpr uint16_t kKeyBufferStart = 0x80;   ///< word: offset of the ring's first slot
constexpr uint16_t kKeyBufferEnd = 0x82;     ///< word: offset just past its last slot
constexpr uint16_t kScreenRowsLess1 = 0x84;  ///< text rows less one (EGA and VGA)
constexpr uint16_t kCharHeight = 0x85;       ///< word: scan lines of a character

/// The Num Lock bit of kKeyboardFlags.
constexpr uint8_t kNumLock = 0x20;

}  // namespace qx415::bda
