/*
 * Moves zero-terminated text between strings and the fixed scratch block in the Machine's memory.
 */
#include "dosinfo/scratch.h"

#include <algorithm>

#include <qx415/machine/machine.h>

namespace qx415::scratch {

void PutPath(const std::string& path) {
  Memory& m = Machine::Current().memory();
  const size_t n = std::min<size_t>(path.size(), kMaxPath);
  for (size_t i = 0; i < n; ++i)
    m.SetByte(kSegment, static_cast<uint16_t>(kPath + i), static_cast<uint8_t>(path[i]));
  // A path of the full 79 characters puts this zero at offset 79, inside the 128 bytes set aside
  // for it.
  m.SetByte(kSegment, static_cast<uint16_t>(kPath + n), 0);
}

std::string GetAsciiz(uint16_t off, uint16_t limit) {
  const Memory& m = Machine::Current().memory();
  std::string out;
  for (uint16_t i = 0; i < limit; ++i) {
    const uint8_t c = m.Byte(kSegment, static_cast<uint16_t>(off + i));
    if (c == 0) break;
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace qx415::scratch
