#pragma once
/// @file
/// The program heap, kept inside emulated conventional memory: blocks,
/// mark and release, and the free-space figures. Blocks are rounded up to
/// 8 bytes. A request that cannot be met ends the program with runtime
/// error 203 (Machine::HeapGet).

#include <cstdint>
#include <map>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

/// The heap of one machine (Machine::heap()).
class QX415_API Heap {
 public:
  /// An empty heap; Reset gives it its memory.
  Heap() = default;
  /// Makes the linear range from `org` to `end` the heap, all of it free.
  void Reset(uint32_t org, uint32_t end);

  /// A block of `size` bytes in `out`; false, with `out` left alone, when
  /// the request cannot be met.
  bool TryGet(uint32_t size, FarPtr& out);
  /// Gives back the block at `block` of `size` bytes (the size it was
  /// taken with).
  void Free(FarPtr block, uint32_t size);

  /// The heap's top, for Release.
  FarPtr Mark() const { return FarFromLinear(ptr_); }
  /// Gives back everything taken after `mark`.
  void Release(FarPtr mark);

  /// The free bytes in all: above the top plus the free blocks.
  int32_t MemAvail() const;
  /// The largest single block that can be had.
  int32_t MaxAvail() const;
  /// The heap's first linear address.
  uint32_t Origin() const { return org_; }
  /// The linear address of the top: everything from here up is free.
  uint32_t Top() const { return ptr_; }
  /// The linear address just past the heap.
  uint32_t End() const { return end_; }

 private:
  static uint32_t Round(uint32_t size) { return (size + 7) & ~7u; }
  void AbsorbFreeTop();

  uint32_t org_ = 0, ptr_ = 0, end_ = 0;
  std::map<uint32_t, uint32_t> free_;  // linear address -> size
};

}  // namespace qx415
