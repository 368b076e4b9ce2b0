#pragma once
// The program heap, kept inside emulated conventional memory: blocks,
// mark and release, and the free-space figures. Blocks are rounded up to
// 8 bytes. A request that cannot be met ends the program (heap overflow).

#include <cstdint>
#include <map>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

class QX415_API Heap {
 public:
  Heap() = default;
  void Reset(uint32_t org, uint32_t end);

  // nullopt-free: returns false when the request cannot be met.
  bool TryGet(uint32_t size, FarPtr& out);
  void Free(FarPtr block, uint32_t size);

  FarPtr Mark() const { return FarFromLinear(ptr_); }
  // Gives back everything taken after `mark`.
  void Release(FarPtr mark);

  int32_t MemAvail() const;  // total free: above the top plus free blocks
  int32_t MaxAvail() const;  // largest single block
  uint32_t Origin() const { return org_; }
  uint32_t Top() const { return ptr_; }
  uint32_t End() const { return end_; }

 private:
  static uint32_t Round(uint32_t size) { return (size + 7) & ~7u; }
  void AbsorbFreeTop();

  uint32_t org_ = 0, ptr_ = 0, end_ = 0;
  std::map<uint32_t, uint32_t> free_;  // linear address -> size
};

}  // namespace qx415
