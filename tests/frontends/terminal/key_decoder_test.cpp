/*
 * Feeds terminal bytes with explicit times to a KeyDecoder and compares the decoded keys, mouse
 * reports and signals with expected events. Feed adds bytes, and Take returns what can be decided
 * by the given time, so an unfinished escape sequence stays inside until more bytes come or the
 * escape delay has passed. Tables for each kind of terminal share one parameterized test, and the
 * single tests cover timing, split input, Latin-1 and the choice of flavour. Time is a plain
 * argument, so nothing here really waits.
 */
#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace qx415 {
namespace {

// This has to equal the decoder's default delay, because no test sets one. It is in the same unit
// as the times given to Feed and Take.
constexpr uint64_t kDelay = 25000;

InputEvent K(uint8_t ch, uint8_t scan) { return InputEvent::Key(PcKey{ch, scan}); }
// An extended key has character 0 and is told apart by its scan code alone.
InputEvent Ext(uint8_t scan) { return K(0, scan); }

InputEvent Mouse(int button, int col, int row, bool release = false, bool motion = false,
                 bool wheel = false) {
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse.button = button;
  e.mouse.col = col;
  e.mouse.row = row;
  e.mouse.release = release;
  e.mouse.motion = motion;
  e.mouse.wheel = wheel;
  return e;
}

// The tests compare these strings and not the events, so a failure shows both lists in readable
// form, and a missing or extra event counts as a difference. A kind other than key, mouse and
// break prints as suspend.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string s;
  char buf[64];
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::kKey)
      std::snprintf(buf, sizeof buf, "key %02X/%02X ", e.key.ch, e.key.scan);
    else if (e.kind == InputEvent::Kind::kMouse)
      std::snprintf(buf, sizeof buf, "mouse b%d %d,%d%s%s%s ", e.mouse.button, e.mouse.col, e.mouse.row,
                    e.mouse.release ? " up" : "", e.mouse.motion ? " move" : "",
                    e.mouse.wheel ? " wheel" : "");
    else
      std::snprintf(buf, sizeof buf, "%s ", e.kind == InputEvent::Kind::kBreak ? "break" : "suspend");
    s += buf;
  }
  return s;
}

// Bytes a terminal sends for one key press, all arriving at once, decoded
// after the escape delay so that a lone ESC is decided too.
struct Fixture {
  // The name becomes part of the test name, so it must stay unique within its table even after
  // NameOf has replaced the punctuation. num_lock comes last with a default, which lets most
  // tables leave it out.
  const char* name;
  TermFlavour flavour;
  std::string bytes;
  std::vector<InputEvent> expected;
  bool num_lock = true;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name in place of the
// object's raw bytes.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

// "shift+F1" -> "shift_F1": test names from the fixtures' names.
std::string NameOf(const ::testing::TestParamInfo<Fixture>& info) {
  std::string n;
  // The cast is needed because isalnum is undefined for negative values, and a plain char may be
  // signed.
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

// Take is called exactly when the delay has run out, the earliest time at which a lone ESC is
// decided. All bytes are fed in one piece, so no fixture depends on gaps between reads.
std::vector<InputEvent> DecodeAll(const Fixture& f) {
  DecoderOptions o;
  o.flavour = f.flavour;
  KeyDecoder d(o);
  d.Feed(f.bytes, 1000);
  return d.Take(1000 + kDelay, f.num_lock);
}

class Sequences : public ::testing::TestWithParam<Fixture> {};

TEST_P(Sequences, DecodeToPcKeys) {
  const Fixture& f = GetParam();
  const auto got = DecodeAll(f);
  EXPECT_EQ(Describe(got), Describe(f.expected)) << f.name;
}

using F = TermFlavour;
// Adding this string to the rest keeps the hex escape from swallowing digits that follow it, as
// "\x1b3" would be read as one escape. It must stay above the tables, whose initializers use it.
const std::string kEsc = "\x1b";

// The second parameter is 1 plus the modifier bits, with shift 1, alt 2 and ctrl 4, so "1;5D" is
// ctrl+left. Function keys have a scan range for each modifier: ctrl+F2 is 0x5E + 1 = 0x5F and
// alt+F3 is 0x68 + 2 = 0x6A. ESC O and ESC [ can each begin a longer sequence. When nothing
// follows in time, the first becomes Alt+O, while the second becomes Esc and a bracket. An unknown
// but complete sequence is dropped whole, so the x after "[99~" survives.
const Fixture kXterm[] = {
    {"letter", F::kXterm, "a", {K('a', 0x1E)}},
    {"capital", F::kXterm, "Q", {K('Q', 0x10)}},
    {"digit", F::kXterm, "7", {K('7', 0x08)}},
    {"punctuation", F::kXterm, "?", {K('?', 0x35)}},
    {"space", F::kXterm, " ", {K(' ', 0x39)}},
    {"enter", F::kXterm, "\r", {K(0x0D, 0x1C)}},
    {"tab", F::kXterm, "\t", {K(0x09, 0x0F)}},
    {"backspace as DEL", F::kXterm, "\x7f", {K(0x08, 0x0E)}},
    {"backspace as BS", F::kXterm, "\x08", {K(0x08, 0x0E)}},
    {"lone esc", F::kXterm, kEsc, {K(0x1B, 0x01)}},
    {"up CSI", F::kXterm, kEsc + "[A", {Ext(0x48)}},
    {"down SS3", F::kXterm, kEsc + "OB", {Ext(0x50)}},
    {"right SS3", F::kXterm, kEsc + "OC", {Ext(0x4D)}},
    {"left CSI", F::kXterm, kEsc + "[D", {Ext(0x4B)}},
    {"home CSI", F::kXterm, kEsc + "[H", {Ext(0x47)}},
    {"end SS3", F::kXterm, kEsc + "OF", {Ext(0x4F)}},
    {"ins", F::kXterm, kEsc + "[2~", {Ext(0x52)}},
    {"del", F::kXterm, kEsc + "[3~", {Ext(0x53)}},
    {"pgup", F::kXterm, kEsc + "[5~", {Ext(0x49)}},
    {"pgdn", F::kXterm, kEsc + "[6~", {Ext(0x51)}},
    {"ctrl+left", F::kXterm, kEsc + "[1;5D", {Ext(0x73)}},
    {"ctrl+right", F::kXterm, kEsc + "[1;5C", {Ext(0x74)}},
    {"shift+up is up", F::kXterm, kEsc + "[1;2A", {Ext(0x48)}},
    {"shift+tab", F::kXterm, kEsc + "[Z", {Ext(0x0F)}},
    {"F1", F::kXterm, kEsc + "OP", {Ext(0x3B)}},
    {"F4", F::kXterm, kEsc + "OS", {Ext(0x3E)}},
    {"F5", F::kXterm, kEsc + "[15~", {Ext(0x3F)}},
    {"F6", F::kXterm, kEsc + "[17~", {Ext(0x40)}},
    {"F10", F::kXterm, kEsc + "[21~", {Ext(0x44)}},
    {"shift+F1", F::kXterm, kEsc + "[1;2P", {Ext(0x54)}},
    {"ctrl+F2", F::kXterm, kEsc + "[1;5Q", {Ext(0x5F)}},
    {"alt+F3", F::kXterm, kEsc + "[1;3R", {Ext(0x6A)}},
    {"shift+F5", F::kXterm, kEsc + "[15;2~", {Ext(0x58)}},
    {"ctrl+F10", F::kXterm, kEsc + "[21;5~", {Ext(0x67)}},
    {"alt+F6", F::kXterm, kEsc + "[17;3~", {Ext(0x6D)}},
    {"old xterm shift+F1", F::kXterm, kEsc + "O2P", {Ext(0x54)}},
    {"F11", F::kXterm, kEsc + "[23~", {Ext(0x85)}},
    {"alt+x", F::kXterm, kEsc + "x", {Ext(0x2D)}},
    {"alt+shift+x", F::kXterm, kEsc + "X", {Ext(0x2D)}},
    {"alt+O after the delay", F::kXterm, kEsc + "O", {Ext(0x18)}},
    {"alt+3", F::kXterm, kEsc + "3", {Ext(0x7A)}},
    {"esc then esc-sequence", F::kXterm, kEsc + kEsc + "[A", {K(0x1B, 0x01), Ext(0x48)}},
    {"esc then bracket after the delay", F::kXterm, kEsc + "[", {K(0x1B, 0x01), K('[', 0x1A)}},
    {"several keys at once",
     F::kXterm,
     "ab" + kEsc + "[B\r",
     {K('a', 0x1E), K('b', 0x30), Ext(0x50), K(0x0D, 0x1C)}},
    {"device reply is no key", F::kXterm, kEsc + "[?1;2c", {}},
    {"unknown sequence dropped", F::kXterm, kEsc + "[99~x", {K('x', 0x2D)}},
    {"ctrl+c", F::kXterm, "\x03", {InputEvent{InputEvent::Kind::kBreak, {}, {}}}},
    {"ctrl+z", F::kXterm, "\x1a", {InputEvent{InputEvent::Kind::kSuspend, {}, {}}}},
    {"ctrl+a", F::kXterm, "\x01", {K(0x01, 0x1E)}},
};
// The suite's own prefix goes into the test names, so other tables can use the name F1 again.
INSTANTIATE_TEST_SUITE_P(Xterm, Sequences, ::testing::ValuesIn(kXterm), NameOf);

// These forms of Home and End differ from the "[H" and "OF" above, yet the same flavour has to
// accept both.
const Fixture kTmuxScreen[] = {
    {"home", F::kXterm, kEsc + "[1~", {Ext(0x47)}},
    {"end", F::kXterm, kEsc + "[4~", {Ext(0x4F)}},
    {"ctrl+left", F::kXterm, kEsc + "[1;5D", {Ext(0x73)}},
    {"F1", F::kXterm, kEsc + "OP", {Ext(0x3B)}},
};
INSTANTIATE_TEST_SUITE_P(TmuxScreen, Sequences, ::testing::ValuesIn(kTmuxScreen), NameOf);

// F1 to F5 carry a second bracket, which must not be taken for the end of a sequence. The same
// bytes can mean different keys elsewhere: "[25~" is shift+F1 here but shift+F3 in the rxvt table.
const Fixture kLinux[] = {
    {"F1", F::kLinux, kEsc + "[[A", {Ext(0x3B)}},        {"F5", F::kLinux, kEsc + "[[E", {Ext(0x3F)}},
    {"F6", F::kLinux, kEsc + "[17~", {Ext(0x40)}},       {"shift+F1", F::kLinux, kEsc + "[25~", {Ext(0x54)}},
    {"shift+F8", F::kLinux, kEsc + "[34~", {Ext(0x5B)}}, {"home", F::kLinux, kEsc + "[1~", {Ext(0x47)}},
    {"end", F::kLinux, kEsc + "[4~", {Ext(0x4F)}},       {"keypad 5", F::kLinux, kEsc + "[G", {K('5', 0x4C)}},
};
INSTANTIATE_TEST_SUITE_P(LinuxConsole, Sequences, ::testing::ValuesIn(kLinux), NameOf);

// The last byte carries the modifier: ~ for none, ^ for ctrl and $ for shift. Shifted function
// keys have numbers of their own, so "[23~" is shift+F1 here although it is F11 for xterm. That is
// why the flavour has to be known before decoding.
const Fixture kRxvt[] = {
    {"F1", F::kRxvt, kEsc + "[11~", {Ext(0x3B)}},
    {"F5", F::kRxvt, kEsc + "[15~", {Ext(0x3F)}},
    {"shift+F1", F::kRxvt, kEsc + "[23~", {Ext(0x54)}},
    {"shift+F3", F::kRxvt, kEsc + "[25~", {Ext(0x56)}},
    {"shift+F10", F::kRxvt, kEsc + "[34~", {Ext(0x5D)}},
    {"ctrl+F1", F::kRxvt, kEsc + "[11^", {Ext(0x5E)}},
    {"ctrl+F5", F::kRxvt, kEsc + "[15^", {Ext(0x62)}},
    {"home", F::kRxvt, kEsc + "[7~", {Ext(0x47)}},
    {"end", F::kRxvt, kEsc + "[8~", {Ext(0x4F)}},
    {"ctrl+home", F::kRxvt, kEsc + "[7^", {Ext(0x77)}},
    {"shift+ins is ins", F::kRxvt, kEsc + "[2$", {Ext(0x52)}},
    {"ctrl+left", F::kRxvt, kEsc + "Od", {Ext(0x73)}},
    {"ctrl+right", F::kRxvt, kEsc + "Oc", {Ext(0x74)}},
    {"shift+left is left", F::kRxvt, kEsc + "[d", {Ext(0x4B)}},
};
INSTANTIATE_TEST_SUITE_P(Rxvt, Sequences, ::testing::ValuesIn(kRxvt), NameOf);

// The letters p to y stand for the digits 0 to 9, so w is 'p' + 7, the 7 key. The scan code is the
// same in both num lock states, and only the character changes: '7'/0x47 with the lock and 0/0x47
// without it. The middle key has no second meaning and then gives no event.
const Fixture kKeypad[] = {
    {"7 with num lock", F::kXterm, kEsc + "Ow", {K('7', 0x47)}, true},
    {"7 without num lock is home", F::kXterm, kEsc + "Ow", {Ext(0x47)}, false},
    {"0 with num lock", F::kXterm, kEsc + "Op", {K('0', 0x52)}, true},
    {"0 without num lock is ins", F::kXterm, kEsc + "Op", {Ext(0x52)}, false},
    {"point without num lock is del", F::kXterm, kEsc + "On", {Ext(0x53)}, false},
    {"5 without num lock is nothing", F::kXterm, kEsc + "Ou", {}, false},
    {"enter", F::kXterm, kEsc + "OM", {K(0x0D, 0x1C)}, false},
    {"plus", F::kXterm, kEsc + "Ok", {K('+', 0x4E)}, true},
};
INSTANTIATE_TEST_SUITE_P(Keypad, Sequences, ::testing::ValuesIn(kKeypad), NameOf);

// In SGR reports 32 marks motion and 64 the wheel, so 35 is motion with button value 3 and 65 is
// wheel button 1. The final M is a press and m a release. X10 adds 32 to each value: the bytes 32,
// 42, 37 are button 0, column 10, row 5, and 35 is the release value 3.
const Fixture kMouse[] = {
    {"SGR left press", F::kXterm, kEsc + "[<0;10;5M", {Mouse(0, 10, 5)}},
    {"SGR left release", F::kXterm, kEsc + "[<0;10;5m", {Mouse(0, 10, 5, true)}},
    {"SGR right press", F::kXterm, kEsc + "[<2;80;25M", {Mouse(2, 80, 25)}},
    {"SGR motion without button", F::kXterm, kEsc + "[<35;11;5M", {Mouse(3, 11, 5, false, true)}},
    {"SGR wheel down", F::kXterm, kEsc + "[<65;1;1M", {Mouse(1, 1, 1, false, false, true)}},
    {"X10 press", F::kXterm, kEsc + "[M" + std::string{32, 42, 37}, {Mouse(0, 10, 5)}},
    {"X10 release", F::kXterm, kEsc + "[M" + std::string{35, 42, 37}, {Mouse(3, 10, 5, true)}},
};
INSTANTIATE_TEST_SUITE_P(Mouse, Sequences, ::testing::ValuesIn(kMouse), NameOf);

// The literals are split before the a because it is a hex digit and would otherwise join the
// escape. That a also shows where decoding resumes: after C3, which needs a continuation byte,
// only C3 is dropped and the a still counts as a key.
const Fixture kUtf8[] = {
    {"e acute", F::kXterm, "\xc3\xa9", {K(0x82, 0)}},
    {"one half", F::kXterm, "\xc2\xbd", {K(0xAB, 0)}},
    {"box corner", F::kXterm, "\xe2\x95\x94", {K(0xC9, 0)}},
    {"euro has no PC character",
     F::kXterm,
     "\xe2\x82\xac"
     "a",
     {K('a', 0x1E)}},
    {"broken sequence dropped",
     F::kXterm,
     "\xc3"
     "a",
     {K('a', 0x1E)}},
    {"overlong form dropped",
     F::kXterm,
     "\xe0\x83\x87"
     "a",
     {K('a', 0x1E)}},
};
INSTANTIATE_TEST_SUITE_P(Utf8, Sequences, ::testing::ValuesIn(kUtf8), NameOf);

// The bytes come at 1000, so at 25999 the ESC may still begin a sequence, and at 26000 it is a
// key. Waiting tells a caller that undecided bytes are held and that Take must be called again
// later.
TEST(KeyDecoder, LoneEscWaitsForTheEscapeDelay) {
  KeyDecoder d;
  d.Feed("\x1b", 1000);
  EXPECT_TRUE(d.Take(1000 + kDelay - 1, true).empty());
  EXPECT_TRUE(d.Waiting());
  EXPECT_EQ(Describe(d.Take(1000 + kDelay, true)), Describe({K(0x1B, 0x01)}));
  EXPECT_FALSE(d.Waiting());
}

// The gaps between the pieces are 12000 and 18000, each shorter than the delay, so the ESC is
// never given out by itself. Once the final D is there, the sequence is decided at once and Take
// needs no further time.
TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheDelay) {
  KeyDecoder d;
  d.Feed("\x1b[1;", 0);
  EXPECT_TRUE(d.Take(10000, true).empty());
  d.Feed("5", 12000);
  EXPECT_TRUE(d.Take(20000, true).empty());
  d.Feed("D", 30000);  // the delay counts from the latest bytes
  EXPECT_EQ(Describe(d.Take(30000, true)), Describe({Ext(0x73)}));
}

// Half a character is kept back, not dropped, since the next read may bring the rest. The two
// pieces then give one key.
TEST(KeyDecoder, Utf8SplitAcrossReads) {
  KeyDecoder d;
  d.Feed("\xc3", 0);
  EXPECT_TRUE(d.Take(100, true).empty());
  d.Feed("\xa9", 200);
  EXPECT_EQ(Describe(d.Take(200, true)), Describe({K(0x82, 0)}));
}

// In UTF-8 the byte E9 would begin a sequence of three bytes. With utf8 off it is a whole
// character and gives 0x82, the same code as C3 A9 in the UTF-8 table.
TEST(KeyDecoder, Latin1WhenTheLocaleIsNotUtf8) {
  DecoderOptions o;
  o.utf8 = false;
  KeyDecoder d(o);
  d.Feed("\xe9", 0);  // e acute in Latin-1
  EXPECT_EQ(Describe(d.Take(kDelay, true)), Describe({K(0x82, 0)}));
}

// Names with suffixes have to be recognized too. The tmux name gives kXterm, which is why the
// table for tmux and screen uses that flavour.
TEST(KeyDecoder, FlavourFollowsTerm) {
  EXPECT_EQ(FlavourOfTerm("rxvt-unicode-256color"), TermFlavour::kRxvt);
  EXPECT_EQ(FlavourOfTerm("linux"), TermFlavour::kLinux);
  EXPECT_EQ(FlavourOfTerm("xterm-256color"), TermFlavour::kXterm);
  EXPECT_EQ(FlavourOfTerm("tmux-256color"), TermFlavour::kXterm);
}

}  // namespace
}  // namespace qx415
