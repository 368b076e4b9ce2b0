/*
 * Hands out blocks of machine memory between org_ and end_ by raising ptr_, and keeps returned
 * blocks in free_, a map from linear address to length. Allocation tries the returned blocks
 * first; Free joins neighbours, and a free block that reaches ptr_ is given back by lowering ptr_.
 * Lengths pass through Round on both sides, so Free must be told the size that was asked for.
 */
#include <qx415/machine/heap.h>

#include <algorithm>

namespace qx415 {

void Heap::Reset(uint32_t org, uint32_t end) {
  org_ = ptr_ = (org + 7) & ~7u;
  end_ = end;
  free_.clear();
}

bool Heap::TryGet(uint32_t size, FarPtr& out) {
  if (size > end_ - org_) return false;  // also keeps the rounding from wrapping
  const uint32_t need = Round(std::max<uint32_t>(size, 1));
  // First fit in address order; what is left of the block goes back under its higher address.
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const uint32_t addr = it->first;
    const uint32_t rest = it->second - need;
    free_.erase(it);
    if (rest) free_[addr + need] = rest;
    out = FarFromLinear(addr);
    return true;
  }
  if (need > end_ - ptr_) return false;
  out = FarFromLinear(ptr_);
  ptr_ += need;
  return true;
}

void Heap::Free(FarPtr block, uint32_t size) {
  if (size > ptr_ - org_) return;  // larger than all that was ever taken
  uint32_t addr = block.Linear();
  uint32_t len = Round(std::max<uint32_t>(size, 1));
  if (addr < org_ || addr + len > ptr_) return;  // not a block of ours
  // Free blocks of 8 at 0x1C008 and 8 at 0x1C020 around a freed 16 at 0x1C010 become one of 32 at
  // 0x1C008.
  auto next = free_.lower_bound(addr);
  if (next != free_.end() && next->first == addr + len) {
    len += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == addr) {
      addr = prev->first;
      len += prev->second;
      free_.erase(prev);
    }
  }
  free_[addr] = len;
  AbsorbFreeTop();
}

void Heap::Release(FarPtr mark) {
  const uint32_t m = mark.Linear();
  if (m < org_ || m > ptr_) return;
  ptr_ = m;
  // Free blocks from the mark up are dropped, since that space now counts as never taken.
  free_.erase(free_.lower_bound(m), free_.end());
  // A free block that straddles the mark is cut back to it.
  if (!free_.empty()) {
    auto last = std::prev(free_.end());
    if (last->first + last->second > m) last->second = m - last->first;
  }
  AbsorbFreeTop();
}

void Heap::AbsorbFreeTop() {
  while (!free_.empty()) {
    auto last = std::prev(free_.end());
    if (last->first + last->second != ptr_) break;
    ptr_ = last->first;
    free_.erase(last);
  }
}

int32_t Heap::MemAvail() const {
  uint32_t total = end_ - ptr_;
  for (const auto& [addr, len] : free_) total += len;
  return static_cast<int32_t>(total);
}

int32_t Heap::MaxAvail() const {
  uint32_t best = end_ - ptr_;
  for (const auto& [addr, len] : free_) best = std::max(best, len);
  return static_cast<int32_t>(best);
}

}  // namespace qx415
