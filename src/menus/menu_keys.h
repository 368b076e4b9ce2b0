#pragma once
// Key tests shared by the bar and the pop-up menu.

#include <cstdint>
#include <string>

namespace qx415::menu_keys {

// Only a-z are folded; code page 437 letters above 7Fh stay as they are.
inline char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether typing `typed` chooses an item with this text.
inline bool IsHotLetter(const std::string& item, char typed) {
  return !item.empty() && UpCase(item[0]) == UpCase(typed);
}

// Character `pos` (1-based) of a flag string, 00h past its end or before it.
inline char FlagAt(const std::string& flags, int16_t pos) {
  return (pos >= 1 && pos <= static_cast<int16_t>(flags.size())) ? flags[static_cast<size_t>(pos - 1)] : '\0';
}

// Brings an item number that stepped off either end back to the other.
inline int16_t Wrap(int16_t item, int16_t count) {
  if (item > count) return 1;
  if (item < 1) return count;
  return item;
}

}  // namespace qx415::menu_keys
