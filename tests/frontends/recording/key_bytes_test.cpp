// The bytes an xterm sends for each PC key, as a cast records them.

#include <gtest/gtest.h>

#include <string>

#include "frontends/recording/key_bytes.h"

namespace qx415 {
namespace {

// Checks how a PC key, held as a character and scan code pair, becomes the bytes a terminal sends.
// The table gives a script key name with its expected bytes; the parameterised test looks the name
// up with KeyByName and stops there if it is unknown, since an empty optional must not be
// dereferenced. The last test builds its keys directly, for pairs best given as codes.
struct KeyCase {
  const char* script_name;
  std::string bytes;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.script_name; }

class KeyBytes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBytes, AreWhatAnXtermSends) {
  const auto key = KeyByName(GetParam().script_name);
  ASSERT_TRUE(key.has_value()) << GetParam().script_name;
  EXPECT_EQ(TerminalKeyBytes(*key), GetParam().bytes) << GetParam().script_name;
}

// Alt+A is split into two literals because a hex escape takes in every hex digit after it: "\x1ba"
// would be one escape, 0x1BA. The letters p, l, z and m are not hex digits, so those strings need
// no split.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyBytes,
    ::testing::Values(KeyCase{"Enter", "\r"}, KeyCase{"Esc", "\x1b"}, KeyCase{"Tab", "\t"},
                      KeyCase{"Backspace", "\x7f"}, KeyCase{"Space", " "}, KeyCase{"ShiftTab", "\x1b[Z"},
                      KeyCase{"Up", "\x1b[A"}, KeyCase{"Down", "\x1b[B"}, KeyCase{"Right", "\x1b[C"},
                      KeyCase{"Left", "\x1b[D"}, KeyCase{"Home", "\x1b[H"}, KeyCase{"End", "\x1b[F"},
                      KeyCase{"PgUp", "\x1b[5~"}, KeyCase{"PgDn", "\x1b[6~"}, KeyCase{"Ins", "\x1b[2~"},
                      KeyCase{"Del", "\x1b[3~"}, KeyCase{"CtrlLeft", "\x1b[1;5D"},
                      KeyCase{"CtrlRight", "\x1b[1;5C"}, KeyCase{"F1", "\x1bOP"}, KeyCase{"F4", "\x1bOS"},
                      KeyCase{"F5", "\x1b[15~"}, KeyCase{"F6", "\x1b[17~"}, KeyCase{"F10", "\x1b[21~"},
                      KeyCase{"Alt+A",
                              "\x1b"
                              "a"},
                      KeyCase{"Alt+P", "\x1bp"}, KeyCase{"Alt+L", "\x1bl"}, KeyCase{"Alt+Z", "\x1bz"},
                      KeyCase{"Alt+M", "\x1bm"}));

// Character 0xE0 has two readings, told apart by the scan code: with scan 0 it is a letter, with
// scan 0x48 it gives the same bytes as Up.
TEST(KeyBytes, CharactersAreSentInUtf8AndControlCodesAsThemselves) {
  EXPECT_EQ(TerminalKeyBytes(KeyForChar('a')), "a");
  EXPECT_EQ(TerminalKeyBytes(KeyForChar('"')), "\"");
  EXPECT_EQ(TerminalKeyBytes(PcKey{0x82, 0}), "\xc3\xa9");   // é
  EXPECT_EQ(TerminalKeyBytes(PcKey{0xE0, 0}), "\xce\xb1");   // α, not an extended key
  EXPECT_EQ(TerminalKeyBytes(PcKey{0x01, 0x1E}), "\x01");    // Ctrl+A
  EXPECT_EQ(TerminalKeyBytes(PcKey{0xE0, 0x48}), "\x1b[A");  // the grey Up key
  EXPECT_EQ(TerminalKeyBytes(PcKey{0x00, 0x03}), "") << "Ctrl+2 has no sequence of its own";
}

}  // namespace
}  // namespace qx415
