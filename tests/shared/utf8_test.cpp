/*
 * Checks the decoding of UTF-8 one byte at a time and the mapping between Unicode and code page
 * 437. Steps turns the answers of Utf8Reader into a string of letters, one a byte, so a table row
 * can state a whole exchange; the parameterized test compares that string and the last character
 * decoded. The remaining tests ask whether a character is begun, take bytes to Unicode and back,
 * and try single characters.
 */
#include "shared/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include <qx415/shared/cp437.h>

namespace qx415 {
namespace {

// Feeds the bytes; "C" for a character (with its code point), "M" for
// more to come, "X" for a byte that cannot come there.
std::string Steps(const std::string& bytes, char32_t* last = nullptr) {
  // One reader takes the whole string, so what a refused byte leaves behind shows in the letters
  // after it.
  Utf8Reader r;
  std::string out;
  for (const char b : bytes) {
    char32_t u = 0;
    switch (r.Feed(static_cast<uint8_t>(b), u)) {
      case Utf8Reader::Result::kMore: out += 'M'; break;
      case Utf8Reader::Result::kChar:
        out += 'C';
        // Overwritten at each character, so the final one remains; with no C the caller's value
        // stays as it was.
        if (last) *last = u;
        break;
      case Utf8Reader::Result::kInvalid: out += 'X'; break;
    }
  }
  return out;
}

struct StepCase {
  const char* what;
  std::string bytes;
  const char* steps;
  char32_t last;  // the last character read, when one is
};
// GoogleTest finds this overload by itself and names a failing case by its label instead of
// dumping the struct's bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }
class Utf8Steps : public ::testing::TestWithParam<StepCase> {};
TEST_P(Utf8Steps, ByteByByte) {
  char32_t last = 0;
  EXPECT_EQ(Steps(GetParam().bytes, &last), GetParam().steps);
  // Zero marks a row without a character to compare, so U+0000 could not be checked through this
  // table.
  if (GetParam().last) {
    EXPECT_EQ(last, GetParam().last);
  }
}
// A sequence is refused at the first byte that rules it out: F4 90 would start at 0x110000, so 90
// already gives X.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Steps,
    ::testing::Values(StepCase{"ASCII", "a", "C", U'a'}, StepCase{"two bytes", "\xC3\xA9", "MC", U'é'},
                      StepCase{"three bytes", "\xE2\x95\x94", "MMC", U'╔'},
                      StepCase{"four bytes", "\xF0\x9F\x98\x80", "MMMC", U'\U0001F600'},
                      StepCase{"the highest", "\xF4\x8F\xBF\xBF", "MMMC", U'\U0010FFFF'},
                      StepCase{"past U+10FFFF", "\xF4\x90", "MX", 0},
                      StepCase{"overlong two bytes", "\xC1\xBF", "XX", 0},
                      StepCase{"overlong three bytes", "\xE0\x9F", "MX", 0},
                      StepCase{"overlong four bytes", "\xF0\x8F", "MX", 0},
                      StepCase{"a surrogate", "\xED\xA0", "MX", 0},
                      StepCase{"the last before surrogates", "\xED\x9F\xBF", "MMC", U'\uD7FF'},
                      StepCase{"a lone continuation", "\x80", "X", 0},
                      StepCase{"a lead cut short by ASCII: the caller reads that afresh",
                               "\xC3"
                               "aa",
                               "MXC", U'a'},
                      StepCase{"bytes never in UTF-8", "\xF5\xFF", "XX", 0}));

TEST(Utf8Reader, SaysWhenACharacterIsBegun) {
  Utf8Reader r;
  char32_t u = 0;
  r.Feed(0xE2, u);
  EXPECT_TRUE(r.InTheMiddle());
  r.Feed(0x95, u);
  EXPECT_TRUE(r.InTheMiddle());
  r.Feed(0x94, u);
  EXPECT_FALSE(r.InTheMiddle());
}

// Every glyph the PC shows comes back to its byte; ASCII is itself.
TEST(UnicodeToCp437, TheGlyphsOfEveryByte) {
  for (int c = 1; c < 0xFF; ++c) {
    if (c < 0x80 && c != 0x7F && c >= 0x20) continue;  // printable ASCII is itself
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(c))), c) << std::hex << c;
  }
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 0xFF);
  EXPECT_EQ(UnicodeToCp437(U'\t'), 0x09);
  EXPECT_EQ(UnicodeToCp437(U'A'), 'A');
  EXPECT_EQ(UnicodeToCp437(U'é'), 0x82);
  EXPECT_EQ(UnicodeToCp437(U'ß'), 0xE1);
  // -1 lies outside 0 to 0xFF, so "no such byte" cannot be taken for a real one.
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
}

}  // namespace
}  // namespace qx415
