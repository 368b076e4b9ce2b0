#pragma once
// Line tables: the caller-owned lists that the list window browses. Each
// line is a length-prefixed string of at most 76 characters in its own
// heap block; lists give all their blocks back at once through HeapMark.

#include <array>
#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

constexpr uint16_t kMaxLines = 2000;
constexpr uint16_t kMaxLineLength = 76;

// Slots 1 to the line count hold the lines; slot 0 is never read.
using LineTable = std::array<FarPtr, kMaxLines + 1>;

// The text of a line block (at most 76 characters).
QX415_API std::string LineText(FarPtr Line);

// Stores Text, cut to 76 characters, in a new heap block as line
// Count + 1. Gives false and adds nothing when the table is full or the
// heap cannot hold another line.
QX415_API bool AddLine(LineTable& Lines, uint16_t& Count, const std::string& Text);

}  // namespace qx415
