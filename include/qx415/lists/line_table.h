#pragma once
/// @file
/// Line tables: the caller-owned lists that the list window browses. Each
/// line is a length-prefixed string of at most 76 characters in its own
/// heap block; a list gives all its blocks back at once by releasing the
/// heap to a mark taken before its first line:
///
///     LineTable lines{};
///     uint16_t count = 0;
///     FarPtr mark;
///     Mark(mark);
///     AddLine(lines, count, "first line");
///     ...
///     Release(mark);

#include <array>
#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

/// The most lines a table holds.
constexpr uint16_t kMaxLines = 2000;
/// The longest line a table holds.
constexpr uint16_t kMaxLineLength = 76;

/// Slots 1 to the line count hold the lines' heap blocks; slot 0 is never
/// read.
using LineTable = std::array<FarPtr, kMaxLines + 1>;

/// The text of a line block (at most 76 characters).
QX415_API std::string LineText(FarPtr Line);

/// Stores `Text`, cut to 76 characters, in a new heap block as line
/// `Count` + 1, and counts it. Gives false and adds nothing when the table
/// is full (2000 lines) or the heap cannot hold another line.
QX415_API bool AddLine(LineTable& Lines, uint16_t& Count, const std::string& Text);

}  // namespace qx415
