#include <qx415/machine/memory.h>

#include <cstring>

namespace qx415 {

Memory::Memory() : bytes_(new uint8_t[kMemorySize]) { std::memset(bytes_.get(), 0, kMemorySize); }

uint8_t* Memory::Span(uint32_t linear, uint32_t size) {
  if (linear >= kMemorySize || size > kMemorySize - linear) return nullptr;
  return bytes_.get() + linear;
}

const uint8_t* Memory::Span(uint32_t linear, uint32_t size) const {
  if (linear >= kMemorySize || size > kMemorySize - linear) return nullptr;
  return bytes_.get() + linear;
}

}  // namespace qx415
