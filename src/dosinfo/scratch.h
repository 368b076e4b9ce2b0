#pragma once
// The toolkit's own transfer area for DOS calls: a fixed block in the
// program's image below the heap, so that passing a path or a buffer to
// DOS never changes the free-heap figures. Every call fills what it needs
// and is done with it before it returns.

#include <cstdint>
#include <string>

#include <qx415/machine/memory.h>

namespace qx415::scratch {

constexpr uint16_t kSegment = 0x17F0;    // linear 17F00h, up to the heap at 1C000h
constexpr uint16_t kPath = 0x0000;       // ASCIIZ path, 128 bytes
constexpr uint16_t kDta = 0x0080;        // disk transfer area, 43 bytes
constexpr uint16_t kDirBuffer = 0x00C0;  // current directory, 64 bytes
constexpr uint16_t kReadBuffer = 0x0100;
constexpr uint16_t kReadBufferSize = 0x4000;  // to 4100h

// The block ends where the heap starts.
static_assert((uint32_t{kSegment} << 4) + kReadBuffer + kReadBufferSize <= 0x1C000);

constexpr uint16_t kDtaBytes = 43;
constexpr uint16_t kMaxPath = 79;  // longest path the toolkit passes

// Puts the first 79 characters of `path` at kPath, zero-terminated.
void PutPath(const std::string& path);
// The zero-terminated text at `off`, at most `limit` characters.
std::string GetAsciiz(uint16_t off, uint16_t limit);

}  // namespace qx415::scratch
