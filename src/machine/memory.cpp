#include <qx415/machine/memory.h>

#include <cstdlib>
#include <new>

namespace qx415 {

// Zeroed pages from the system: the megabyte costs nothing until the
// program touches it, and most of it never is.
Memory::Memory() : bytes_(static_cast<uint8_t*>(std::calloc(kMemorySize, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

void Memory::FreeBytes::operator()(uint8_t* p) const { std::free(p); }

uint8_t* Memory::Span(uint32_t linear, uint32_t size) {
  if (linear >= kMemorySize || size > kMemorySize - linear) return nullptr;
  return bytes_.get() + linear;
}

const uint8_t* Memory::Span(uint32_t linear, uint32_t size) const {
  if (linear >= kMemorySize || size > kMemorySize - linear) return nullptr;
  return bytes_.get() + linear;
}

}  // namespace qx415
