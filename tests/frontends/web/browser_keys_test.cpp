// Browser key presses as PC keys: characters with Shift and Caps Lock as
// the browser reports them, the named keys with their modifiers, Alt with
// a letter by its position, and what is left to the browser.

#include "frontends/web/browser_keys.h"

#include <gtest/gtest.h>

namespace qx415 {
namespace {

// Each case pairs a browser key press with the PC key that PcKeyFor must give for it, and one
// parameterized test runs the whole table. The helpers below build presses with at most one
// modifier; the cases with Meta, or with Ctrl and Alt together, spell out the BrowserKey.
struct KeyCase {
  // Ends the test's name, so it must be unique in the table and hold only letters, digits and
  // underscores.
  const char* label;
  BrowserKey key;
  // The character, then the scan code. Keys without a character have 0 first, as Up with {0,
  // 0x48}; no value means the press gives no PC key.
  std::optional<PcKey> pc;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

// The initialisers go by position: key, code, then the Shift, Ctrl, Alt and Meta flags, so a
// change in the order of BrowserKey's fields must be matched here.
BrowserKey Plain(const char* key, const char* code = "") { return {key, code}; }
BrowserKey Shift(const char* key, const char* code = "") { return {key, code, true}; }
BrowserKey Ctrl(const char* key, const char* code = "") { return {key, code, false, true}; }
// The code has no default here, because Alt with a letter is found by its position: "x" and "≈" on
// KeyX both give 0x2D.
BrowserKey Alt(const char* key, const char* code) { return {key, code, false, false, true}; }

class BrowserKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, GiveThePcsCodes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(PcKeyFor(c.key), c.pc);
}

// With Ctrl and Alt both set, "@" on KeyQ still gives its character, and the scan code 0x03
// follows from that character, not from the key's position.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeys,
    ::testing::Values(
        KeyCase{"letter", Plain("a", "KeyA"), PcKey{'a', 0x1E}},
        KeyCase{"shifted_letter", Shift("A", "KeyA"), PcKey{'A', 0x1E}},
        KeyCase{"caps_lock_letter", Plain("Q", "KeyQ"), PcKey{'Q', 0x10}},
        KeyCase{"digit", Plain("7", "Digit7"), PcKey{'7', 0x08}},
        KeyCase{"shifted_digit", Shift("*", "Digit8"), PcKey{'*', 0x09}},
        KeyCase{"space", Plain(" ", "Space"), PcKey{' ', 0x39}},
        KeyCase{"code_page_letter", Plain("é", "Quote"), PcKey{0x82, 0}},
        KeyCase{"no_such_character", Plain("€", "KeyE"), std::nullopt},
        KeyCase{"enter", Plain("Enter", "Enter"), PcKey{0x0D, 0x1C}},
        KeyCase{"escape", Plain("Escape", "Escape"), PcKey{0x1B, 0x01}},
        KeyCase{"tab", Plain("Tab", "Tab"), PcKey{0x09, 0x0F}},
        KeyCase{"shift_tab", Shift("Tab", "Tab"), PcKey{0, 0x0F}},
        KeyCase{"backspace", Plain("Backspace", "Backspace"), PcKey{0x08, 0x0E}},
        KeyCase{"up", Plain("ArrowUp", "ArrowUp"), PcKey{0, 0x48}},
        KeyCase{"ctrl_left", Ctrl("ArrowLeft", "ArrowLeft"), PcKey{0, 0x73}},
        KeyCase{"ctrl_right", Ctrl("ArrowRight", "ArrowRight"), PcKey{0, 0x74}},
        KeyCase{"page_down", Plain("PageDown", "PageDown"), PcKey{0, 0x51}},
        KeyCase{"insert", Plain("Insert", "Insert"), PcKey{0, 0x52}},
        KeyCase{"delete", Plain("Delete", "Delete"), PcKey{0, 0x53}},
        KeyCase{"f1", Plain("F1", "F1"), PcKey{0, 0x3B}}, KeyCase{"f10", Plain("F10", "F10"), PcKey{0, 0x44}},
        KeyCase{"shift_f2", Shift("F2", "F2"), PcKey{0, 0x55}},
        KeyCase{"alt_f1", Alt("F1", "F1"), PcKey{0, 0x68}},
        KeyCase{"f11_is_the_browsers", Plain("F11", "F11"), std::nullopt},
        KeyCase{"alt_letter", Alt("x", "KeyX"), PcKey{0, 0x2D}},
        // A Mac's Option key types a character; the position still names the letter.
        KeyCase{"alt_letter_by_position", Alt("≈", "KeyX"), PcKey{0, 0x2D}},
        KeyCase{"alt_digit_is_the_browsers", Alt("1", "Digit1"), std::nullopt},
        KeyCase{"ctrl_letter_is_the_browsers", Ctrl("c", "KeyC"), std::nullopt},
        KeyCase{"meta_is_the_browsers", BrowserKey{"r", "KeyR", false, false, false, true}, std::nullopt},
        KeyCase{"alt_gr_character", BrowserKey{"@", "KeyQ", false, true, true}, PcKey{'@', 0x03}},
        KeyCase{"modifier_alone", Shift("Shift", "ShiftLeft"), std::nullopt},
        KeyCase{"dead_key", Plain("Dead", "BracketLeft"), std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qx415
