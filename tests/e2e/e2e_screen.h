#pragma once
// Helpers for reading the dumps of qx415-headless runs of the
// demonstration: attribute runs, repeated box characters and the key
// sequences that lead to each demonstration.

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "support/spawn_headless.h"

namespace qx415::testing {

// The splash key (discarded), then the Demos pull-down by its hot letter.
inline constexpr const char* kToDemos = "\"x\" \"d\" ";
inline constexpr const char* kToListFile = "\"x\" \"d\" \"l\" ";
inline constexpr const char* kToDosPage = "\"x\" \"d\" \"d\" ";
inline constexpr const char* kToPayment = "\"x\" \"d\" \"f\" ";

inline std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// True when `len` cells of `row` from `col` all have `attr`; names the
// first cell that has not.
inline ::testing::AssertionResult AttrRun(const HeadlessDump& d, int row, int col, int len,
                                          uint8_t attr) {
  for (int c = col; c < col + len; ++c) {
    const uint8_t got = d.Attr(row, c);
    if (got != attr) {
      std::ostringstream out;
      out << "row " << row << ", column " << c << " has " << std::hex << std::uppercase
          << std::setw(2) << std::setfill('0') << int{got} << "h, not " << std::setw(2)
          << int{attr} << "h";
      return ::testing::AssertionFailure() << out.str();
    }
  }
  return ::testing::AssertionSuccess();
}

// The same over a rectangle.
inline ::testing::AssertionResult AttrBlock(const HeadlessDump& d, int row, int col, int rows,
                                            int len, uint8_t attr) {
  for (int r = row; r < row + rows; ++r) {
    auto result = AttrRun(d, r, col, len, attr);
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qx415::testing
