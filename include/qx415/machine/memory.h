#pragma once
/// @file
/// 1 MiB of real-mode memory. Every access is segment:offset with the
/// offset wrapping inside its 64 KiB segment and the linear address
/// wrapping inside the megabyte, so no address a program computes can
/// reach host memory.

#include <cstdint>
#include <memory>

#include <qx415/export.h>

namespace qx415 {

/// The size of the machine's memory: 1 MiB.
constexpr uint32_t kMemorySize = 1u << 20;
/// The BIOS data area's segment (<qx415/machine/bios_data_area.h>).
constexpr uint16_t kBiosDataSegment = 0x0040;
/// The cell memory of colour text modes.
constexpr uint16_t kColorTextSegment = 0xB800;
/// The cell memory of the monochrome text mode 7.
constexpr uint16_t kMonoTextSegment = 0xB000;

/// A real-mode address, segment:offset; null is 0000:0000.
struct FarPtr {
  uint16_t seg = 0;  ///< segment: 16-byte paragraphs
  uint16_t off = 0;  ///< offset in the segment
  /// Whether it is 0000:0000.
  bool IsNull() const { return seg == 0 && off == 0; }
  /// The linear address, seg x 16 + off, inside the megabyte.
  uint32_t Linear() const { return ((uint32_t{seg} << 4) + off) & (kMemorySize - 1); }
  /// The same segment and offset (not merely the same linear address).
  friend bool operator==(FarPtr, FarPtr) = default;
};

/// The normalised pointer (offset 0-15) for a linear address below 1 MiB.
inline FarPtr FarFromLinear(uint32_t linear) {
  return FarPtr{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF)};
}

/// The machine's memory.
class QX415_API Memory {
 public:
  /// A megabyte of zeros.
  Memory();

  /// The linear address of `seg`:`off`, wrapped inside the megabyte.
  static uint32_t Linear(uint16_t seg, uint16_t off) {
    return ((uint32_t{seg} << 4) + off) & (kMemorySize - 1);
  }
  /// The byte at `seg`:`off`.
  uint8_t Byte(uint16_t seg, uint16_t off) const { return bytes_[Linear(seg, off)]; }
  /// Sets the byte at `seg`:`off`.
  void SetByte(uint16_t seg, uint16_t off, uint8_t v) { bytes_[Linear(seg, off)] = v; }
  /// The little-endian word at `seg`:`off`, its high byte at the next
  /// offset (wrapping inside the segment).
  uint16_t Word(uint16_t seg, uint16_t off) const {
    return static_cast<uint16_t>(Byte(seg, off) | (Byte(seg, static_cast<uint16_t>(off + 1)) << 8));
  }
  /// Sets the little-endian word at `seg`:`off`.
  void SetWord(uint16_t seg, uint16_t off, uint16_t v) {
    SetByte(seg, off, static_cast<uint8_t>(v & 0xFF));
    SetByte(seg, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(v >> 8));
  }
  /// The byte at a linear address (wrapped inside the megabyte).
  uint8_t At(uint32_t linear) const { return bytes_[linear & (kMemorySize - 1)]; }
  /// Sets the byte at a linear address (wrapped inside the megabyte).
  void SetAt(uint32_t linear, uint8_t v) { bytes_[linear & (kMemorySize - 1)] = v; }

  /// A host pointer to `size` bytes at `linear`; the range must lie inside
  /// the megabyte (heap blocks always do). Returns nullptr otherwise.
  uint8_t* Span(uint32_t linear, uint32_t size);
  /// The same, read only.
  const uint8_t* Span(uint32_t linear, uint32_t size) const;

 private:
  struct FreeBytes {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
};

}  // namespace qx415
