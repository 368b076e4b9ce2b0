/*
 * Keeps lines of text as length-prefixed blocks on the machine's heap, with a table of far
 * pointers to them; AddLine writes a block and LineText reads it back as a string.
 */
#include <qx415/lists/line_table.h>

#include <algorithm>

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
// A length byte and room for the longest line.
constexpr uint32_t kLineBlockSize = 1 + kMaxLineLength;
}  // namespace

std::string LineText(FarPtr Line) {
  const Memory& mem = Machine::Current().memory();
  const uint8_t len = std::min<uint8_t>(mem.Byte(Line.seg, Line.off), kMaxLineLength);
  std::string text(len, ' ');
  for (uint8_t i = 0; i < len; ++i)
    text[i] = static_cast<char>(mem.Byte(Line.seg, static_cast<uint16_t>(Line.off + 1 + i)));
  return text;
}

bool AddLine(LineTable& Lines, uint16_t& Count, const std::string& Text) {
  if (Count >= kMaxLines) return false;
  Machine& m = Machine::Current();
  FarPtr block;
  if (!m.heap().TryGet(kLineBlockSize, block)) return false;
  const auto len = static_cast<uint8_t>(std::min<size_t>(Text.size(), kMaxLineLength));
  Memory& mem = m.memory();
  mem.SetByte(block.seg, block.off, len);
  for (uint8_t i = 0; i < len; ++i)
    mem.SetByte(block.seg, static_cast<uint16_t>(block.off + 1 + i), static_cast<uint8_t>(Text[i]));
  // Entries count from 1: the first line added goes to Lines[1]. Count rises only once the block
  // is filled, so a failed call leaves it as it was.
  Lines[++Count] = block;
  return true;
}

}  // namespace qx415
