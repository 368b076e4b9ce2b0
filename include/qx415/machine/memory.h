#pragma once
// 1 MiB of real-mode memory. Every access is segment:offset with the offset
// wrapping inside its 64 KiB segment and the linear address wrapping inside
// the megabyte, so no address a program computes can reach host memory.

#include <cstdint>
#include <memory>

#include <qx415/export.h>

namespace qx415 {

constexpr uint32_t kMemorySize = 1u << 20;
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kColorTextSegment = 0xB800;
constexpr uint16_t kMonoTextSegment = 0xB000;

// A real-mode address.
struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;
  bool IsNull() const { return seg == 0 && off == 0; }
  uint32_t Linear() const { return ((uint32_t{seg} << 4) + off) & (kMemorySize - 1); }
  friend bool operator==(FarPtr, FarPtr) = default;
};

// Normalised pointer for a linear address below 1 MiB.
inline FarPtr FarFromLinear(uint32_t linear) {
  return FarPtr{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF)};
}

class QX415_API Memory {
 public:
  Memory();

  static uint32_t Linear(uint16_t seg, uint16_t off) {
    return ((uint32_t{seg} << 4) + off) & (kMemorySize - 1);
  }
  uint8_t Byte(uint16_t seg, uint16_t off) const { return bytes_[Linear(seg, off)]; }
  void SetByte(uint16_t seg, uint16_t off, uint8_t v) { bytes_[Linear(seg, off)] = v; }
  uint16_t Word(uint16_t seg, uint16_t off) const {
    return static_cast<uint16_t>(Byte(seg, off) | (Byte(seg, static_cast<uint16_t>(off + 1)) << 8));
  }
  void SetWord(uint16_t seg, uint16_t off, uint16_t v) {
    SetByte(seg, off, static_cast<uint8_t>(v & 0xFF));
    SetByte(seg, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(v >> 8));
  }
  uint8_t At(uint32_t linear) const { return bytes_[linear & (kMemorySize - 1)]; }
  void SetAt(uint32_t linear, uint8_t v) { bytes_[linear & (kMemorySize - 1)] = v; }

  // A host pointer to `size` bytes at `linear`; the range must lie inside
  // the megabyte (heap blocks always do). Returns nullptr otherwise.
  uint8_t* Span(uint32_t linear, uint32_t size);
  const uint8_t* Span(uint32_t linear, uint32_t size) const;

 private:
  struct FreeBytes {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
};

}  // namespace qx415
