/*
 * Checks the script language that drives a program under test: ParseScript turns text into a list
 * of key, mouse, wait and screen events, or reports one error with its line, word and problem.
 * Tables cover key words, quoted texts and bad words; separate tests cover mouse and time words,
 * line counting, size limits, error messages and the way back from an event to its word.
 * ParseScript adds to the vector it is given, and the error tests rely on this: they pass one that
 * already holds an event and check that a refused script leaves it as it was.
 */
#include <qx415/frontends/scripted/script.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace qx415 {
namespace {

using Kind = ScriptEvent::Kind;

// Used for scripts that must parse. It uses EXPECT because GoogleTest's ASSERT macros can't be
// used in a function that returns a value; after a failure the caller still gets the list, so
// callers check its size before they index it.
std::vector<ScriptEvent> Parse(std::string_view text) {
  std::vector<ScriptEvent> events;
  const auto error = ParseScript(text, events);
  EXPECT_FALSE(error) << "for " << text << ": " << (error ? DescribeScriptError(*error) : "");
  return events;
}

struct KeyCase {
  const char* word;
  uint8_t ch;
  uint8_t scan;
};
// GoogleTest finds this by the argument's type and prints the word instead of the struct's raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.word; }

class ScriptKeyWord : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ScriptKeyWord, GivesTheKeyPairOfAPcKeyboard) {
  const KeyCase& c = GetParam();
  const std::vector<ScriptEvent> events = Parse(c.word);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::kKey);
  EXPECT_EQ(events[0].key.ch, c.ch);
  EXPECT_EQ(events[0].key.scan, c.scan);
}

// Keys without a character have ch 0 and are known by their scan code, so Tab and ShiftTab share
// scan 0x0F and differ in ch. A code word gives the character, and the scan code is found from it:
// 0x41 gets the A key's 0x1E, and 0x01 gets the same 0x1E because it is Ctrl+A. For 0xE0 and 0xFF
// the scan code is 0.
INSTANTIATE_TEST_SUITE_P(
    EveryName, ScriptKeyWord,
    ::testing::Values(KeyCase{"Enter", 0x0D, 0x1C}, KeyCase{"Esc", 0x1B, 0x01}, KeyCase{"Tab", 0x09, 0x0F},
                      KeyCase{"ShiftTab", 0x00, 0x0F}, KeyCase{"Backspace", 0x08, 0x0E},
                      KeyCase{"Space", 0x20, 0x39}, KeyCase{"Up", 0, 0x48}, KeyCase{"Down", 0, 0x50},
                      KeyCase{"Left", 0, 0x4B}, KeyCase{"Right", 0, 0x4D}, KeyCase{"Home", 0, 0x47},
                      KeyCase{"End", 0, 0x4F}, KeyCase{"PgUp", 0, 0x49}, KeyCase{"PgDn", 0, 0x51},
                      KeyCase{"Ins", 0, 0x52}, KeyCase{"Del", 0, 0x53}, KeyCase{"CtrlLeft", 0, 0x73},
                      KeyCase{"CtrlRight", 0, 0x74}, KeyCase{"F1", 0, 0x3B}, KeyCase{"F5", 0, 0x3F},
                      KeyCase{"F10", 0, 0x44}, KeyCase{"Alt+A", 0, 0x1E}, KeyCase{"Alt+Q", 0, 0x10},
                      KeyCase{"Alt+Z", 0, 0x2C},
                      // Any case.
                      KeyCase{"ENTER", 0x0D, 0x1C}, KeyCase{"pgdn", 0, 0x51}, KeyCase{"f10", 0, 0x44},
                      KeyCase{"alt+x", 0, 0x2D}, KeyCase{"cTRLrIGHT", 0, 0x74},
                      // Codes.
                      KeyCase{"0x41", 'A', 0x1E}, KeyCase{"0x0d", 0x0D, 0x1C}, KeyCase{"0X1B", 0x1B, 0x01},
                      KeyCase{"0x01", 0x01, 0x1E}, KeyCase{"0x20", ' ', 0x39}, KeyCase{"0xE0", 0xE0, 0},
                      KeyCase{"0xff", 0xFF, 0}));

struct TextCase {
  const char* script;
  std::vector<PcKey> keys;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << testing::Quoted(c.script); }

class ScriptText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ScriptText, TypesEachCharacter) {
  const TextCase& c = GetParam();
  const std::vector<ScriptEvent> events = Parse(c.script);
  // Must stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(events.size(), c.keys.size()) << c.script;
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, Kind::kKey);
    EXPECT_EQ(events[i].key.ch, c.keys[i].ch) << c.script << " character " << i;
    EXPECT_EQ(events[i].key.scan, c.keys[i].scan) << c.script << " character " << i;
  }
}

// Raw strings show the script just as it is written, quotes and backslashes included; the cases
// with UTF-8 bytes need ordinary strings for their hex escapes. The two bytes C3 A9 make one key,
// 0x82, not two. An empty text is valid and types nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScriptText,
    ::testing::Values(TextCase{R"("aZ1")", {{'a', 0x1E}, {'Z', 0x2C}, {'1', 0x02}}},
                      TextCase{R"("a b")", {{'a', 0x1E}, {' ', 0x39}, {'b', 0x30}}}, TextCase{R"("")", {}},
                      TextCase{R"("\"")", {{'"', 0x28}}}, TextCase{R"("\\")", {{'\\', 0x2B}}},
                      // A backslash before anything else is itself.
                      TextCase{R"("C:\D")", {{'C', 0x2E}, {':', 0x27}, {'\\', 0x2B}, {'D', 0x20}}},
                      // Neither a comment nor a word end inside a text.
                      TextCase{R"("#x")", {{'#', 0x04}, {'x', 0x2D}}},
                      // UTF-8 characters are typed as their code page 437 bytes.
                      TextCase{"\"\xC3\xA9\"", {{0x82, 0}}},         // é
                      TextCase{"\"\xE2\x96\x91\"", {{0xB0, 0}}},     // ░
                      TextCase{"\"\xE2\x98\xBA\"", {{0x01, 0x1E}}},  // ☺, Ctrl+A
                      TextCase{"\"\xC3\x9F\"", {{0xE1, 0}}},         // ß
                      TextCase{"\"\xC2\xA0\"", {{0xFF, 0}}},         // the no-break space
                      // Two texts and keys side by side.
                      TextCase{"\"a\" Enter \"b\"", {{'a', 0x1E}, {0x0D, 0x1C}, {'b', 0x30}}}));

TEST(ScriptMouseAndTime, GiveTheirEvents) {
  const std::vector<ScriptEvent> e = Parse(
      "click:left click:RIGHT Click:Both move:up:3 move:down:2 move:left:1 MOVE:RIGHT:10 "
      "wait:0 wait:1500 WAIT:7 screen SCREEN");
  ASSERT_EQ(e.size(), 12u);
  EXPECT_EQ(e[0].kind, Kind::kClick);
  // Buttons are bits, left 1 and right 2, so both is 3.
  EXPECT_EQ(e[0].buttons, 1);
  EXPECT_EQ(e[1].buttons, 2);
  EXPECT_EQ(e[2].buttons, 3);
  for (int i = 3; i <= 6; ++i) EXPECT_EQ(e[i].kind, Kind::kMove);
  // Rows grow downwards: up is a negative dy and left a negative dx.
  EXPECT_EQ(std::make_pair(e[3].dx, e[3].dy), std::make_pair(0, -3));
  EXPECT_EQ(std::make_pair(e[4].dx, e[4].dy), std::make_pair(0, 2));
  EXPECT_EQ(std::make_pair(e[5].dx, e[5].dy), std::make_pair(-1, 0));
  EXPECT_EQ(std::make_pair(e[6].dx, e[6].dy), std::make_pair(10, 0));
  EXPECT_EQ(e[7].kind, Kind::kWait);
  EXPECT_EQ(e[7].ms, 0u);
  EXPECT_EQ(e[8].ms, 1500u);
  EXPECT_EQ(e[9].ms, 7u);
  EXPECT_EQ(e[10].kind, Kind::kScreen);
  EXPECT_EQ(e[11].kind, Kind::kScreen);
}

TEST(ScriptMouseAndTime, PointGivesACellCountedFromOne) {
  // 4294967295 is the largest unsigned 32-bit number; put unchanged into a signed 32-bit int it
  // would become -1, a cell off the screen.
  const std::vector<ScriptEvent> e = Parse("point:1,52 POINT:25,80 point:4294967295,3");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].kind, Kind::kPoint);
  EXPECT_EQ(std::make_pair(e[0].row, e[0].col), std::make_pair(1, 52));
  EXPECT_EQ(std::make_pair(e[1].row, e[1].col), std::make_pair(25, 80));
  EXPECT_EQ(std::make_pair(e[2].row, e[2].col), std::make_pair(kMaxMoveCells, 3)) << "cut, not wrapped";
}

TEST(ScriptMouseAndTime, AHugeMoveIsCutNotWrapped) {
  const std::vector<ScriptEvent> e = Parse("move:right:4294967295 move:up:5000");
  // The cut is made on the size of the move, before the direction gives it a sign, so a huge move
  // up ends at -kMaxMoveCells and not at the positive limit.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].dx, kMaxMoveCells);
  EXPECT_EQ(e[1].dy, -kMaxMoveCells);
}

TEST(ScriptLayout, CountsLinesAndSkipsCommentsBlanksAndByteOrderMark) {
  const std::vector<ScriptEvent> e = Parse(
      "\xEF\xBB\xBF"
      "Enter\r\n"
      "# a comment with Foo \"words\n"
      "\t Esc   # Bar\n"
      "\n"
      "\"ab\" screen\n");
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].key.ch, 0x0D);
  EXPECT_EQ(e[0].line, 1);
  EXPECT_EQ(e[1].key.ch, 0x1B);
  EXPECT_EQ(e[1].line, 3);
  // The text "ab" gives two events, and both carry the line the text stands on.
  EXPECT_EQ(e[2].line, 5);
  EXPECT_EQ(e[3].line, 5);
  EXPECT_EQ(e[4].kind, Kind::kScreen);
  EXPECT_EQ(e[4].line, 5);
}

struct ErrorCase {
  const char* script;
  int line;
  const char* word;
  const char* problem;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << testing::Quoted(c.script); }

class ScriptErrorCase : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrorCase, NamesTheLineAndTheWordAndAddsNothing) {
  const ErrorCase& c = GetParam();
  // Starts with one event so that the size check at the end catches both a parser that leaves
  // partial results and one that clears the caller's list. In "Enter\n\n  F11 Esc" the Enter
  // before the bad word is fine by itself, yet must not be added.
  std::vector<ScriptEvent> events = Parse("Enter");
  const auto error = ParseScript(c.script, events);
  ASSERT_TRUE(error) << c.script;
  EXPECT_EQ(error->line, c.line) << c.script;
  EXPECT_EQ(error->word, c.word) << c.script;
  EXPECT_EQ(error->problem, c.problem) << c.script;
  EXPECT_EQ(events.size(), 1u) << "events before the bad word must not be added";
}

// The problem texts are compared word for word, so a change of wording in the parser must be made
// here too.
constexpr const char* kUnknown = "unknown word";
constexpr const char* kUnclosed = "text without its closing quote";

// The reported word depends on the problem. A character that is well-formed UTF-8 but has no code
// page 437 byte is reported alone, as the three bytes of the euro sign; malformed UTF-8 is
// reported with the whole text and its quotes. An unclosed text runs to the end of its line, and a
// closed one with letters right after it is a single unknown word. Numbers must fit: 99999999999
// is more than 32 bits hold, and wait refuses it, while move and point cut 4294967295 to their
// limit.
INSTANTIATE_TEST_SUITE_P(
    BadWords, ScriptErrorCase,
    ::testing::Values(
        ErrorCase{"Foo", 1, "Foo", kUnknown}, ErrorCase{"Enter\n\n  F11 Esc", 3, "F11", kUnknown},
        ErrorCase{"F0", 1, "F0", kUnknown}, ErrorCase{"F01", 1, "F01", kUnknown},
        ErrorCase{"Alt+1", 1, "Alt+1", kUnknown}, ErrorCase{"Alt+AB", 1, "Alt+AB", kUnknown},
        ErrorCase{"Ctrl+A", 1, "Ctrl+A", kUnknown}, ErrorCase{"a", 1, "a", kUnknown},
        ErrorCase{"0x4", 1, "0x4", kUnknown}, ErrorCase{"0x123", 1, "0x123", kUnknown},
        ErrorCase{"0xG1", 1, "0xG1", kUnknown}, ErrorCase{"click", 1, "click", kUnknown},
        ErrorCase{"click:middle", 1, "click:middle", kUnknown}, ErrorCase{"move:up", 1, "move:up", kUnknown},
        ErrorCase{"move:up:", 1, "move:up:", kUnknown}, ErrorCase{"move:up:-1", 1, "move:up:-1", kUnknown},
        ErrorCase{"move:north:2", 1, "move:north:2", kUnknown}, ErrorCase{"wait:", 1, "wait:", kUnknown},
        ErrorCase{"point:1", 1, "point:1", kUnknown}, ErrorCase{"point:0,5", 1, "point:0,5", kUnknown},
        ErrorCase{"point:5,0", 1, "point:5,0", kUnknown},
        ErrorCase{"point:1,2,3", 1, "point:1,2,3", kUnknown},
        ErrorCase{"point:-1,2", 1, "point:-1,2", kUnknown}, ErrorCase{"point:,2", 1, "point:,2", kUnknown},
        ErrorCase{"wait:-1", 1, "wait:-1", kUnknown}, ErrorCase{"wait:1.5", 1, "wait:1.5", kUnknown},
        ErrorCase{"wait:99999999999", 1, "wait:99999999999", kUnknown},
        ErrorCase{"screen:1", 1, "screen:1", kUnknown}, ErrorCase{"Enter,", 1, "Enter,", kUnknown},
        ErrorCase{"Esc\n\"abc", 2, "\"abc", kUnclosed},
        // A text ends on its own line.
        ErrorCase{"\"abc\nEnter\"", 1, "\"abc", kUnclosed},
        // The escaped quote does not close the text.
        ErrorCase{R"("a\")", 1, R"("a\")", kUnclosed}, ErrorCase{"\"abc\"Enter", 1, "\"abc\"Enter", kUnknown},
        ErrorCase{"\"a\xE2\x82\xAC\"", 1, "\xE2\x82\xAC", "character not in code page 437"},  // €
        ErrorCase{"\"a\xFF\"", 1, "\"a\xFF\"", "text that is not UTF-8"},
        ErrorCase{"\"\xC3\"", 1, "\"\xC3\"", "text that is not UTF-8"},
        ErrorCase{"\"\xC1\x81\"", 1, "\"\xC1\x81\"", "text that is not UTF-8"},            // overlong 'A'
        ErrorCase{"\"\xE0\x83\x87\"", 1, "\"\xE0\x83\x87\"", "text that is not UTF-8"},    // overlong 'Ç'
        ErrorCase{"\"\xED\xA0\x80\"", 1, "\"\xED\xA0\x80\"", "text that is not UTF-8"}));  // a surrogate

// A script longer than kMaxScriptBytes is refused whole; a word, or a
// text with its quotes, longer than kMaxScriptWordBytes is refused where
// it stands. At the limits they are read.
TEST(ScriptLimits, RefuseWhatIsLongerThanTheyAllow) {
  std::vector<ScriptEvent> events = Parse("Enter");
  // Blanks alone parse without error and add no events, so this reaches the size limit without
  // changing the count checked at the end.
  std::string script(kMaxScriptBytes, ' ');
  EXPECT_FALSE(ParseScript(script, events));
  script += ' ';
  auto error = ParseScript(script, events);
  ASSERT_TRUE(error);
  // This message names no line or word, since the fault lies in the script as a whole.
  EXPECT_EQ(DescribeScriptError(*error), "the script is longer than 16 MiB");

  const std::string word(kMaxScriptWordBytes, 'a');
  error = ParseScript("Esc\n" + word, events);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->problem, "unknown word") << "a word at the limit is read";
  error = ParseScript("Esc\n" + word + "a", events);
  ASSERT_TRUE(error);
  EXPECT_EQ(DescribeScriptError(*error), "line 2: word longer than 64 KiB: " + std::string(40, 'a') + "...");

  // The two quotes count towards the limit, which leaves kMaxScriptWordBytes - 2 characters, each
  // typed as one key.
  const std::string text = "\"" + std::string(kMaxScriptWordBytes - 2, 'b') + "\"";
  std::vector<ScriptEvent> typed;
  EXPECT_FALSE(ParseScript(text, typed));
  EXPECT_EQ(typed.size(), kMaxScriptWordBytes - 2);
  // substr(1) drops the opening quote, and the new start puts it back with one more b: the same
  // text, one byte over the limit.
  error = ParseScript("\"b" + text.substr(1), events);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->problem, "word longer than 64 KiB");
  EXPECT_EQ(events.size(), 1u) << "nothing of a refused script may be added";
}

// Control bytes are written as \x and two hex digits so that they can't break the line or disturb
// a terminal. A long word is cut after 40 characters: of 50 x's, 40 are shown, then three dots.
TEST(ScriptErrorMessage, IsOneReadableLine) {
  EXPECT_EQ(DescribeScriptError({3, "Foo", "unknown word"}), "line 3: unknown word: Foo");
  EXPECT_EQ(DescribeScriptError({1, "a\x01\x7F", "unknown word"}), "line 1: unknown word: a\\x01\\x7F");
  EXPECT_EQ(DescribeScriptError({2, std::string(50, 'x'), "unknown word"}),
            "line 2: unknown word: " + std::string(40, 'x') + "...");
}

TEST(ScriptWordOfEvent, ReadsBackAsTheSameEvent) {
  // The words are spelled as ScriptWord writes them. Parsing ignores case, so "click:Both" would
  // be read but come back as "click:both" and fail the comparison. Each entry must give exactly
  // one event, which is why the texts hold a single character; the quote and the backslash are
  // there because they have to be escaped again on the way back.
  const char* const words[] = {
      "Enter",         "Esc",        "Tab",         "ShiftTab",   "Backspace", "Space",       "Up",
      "CtrlRight",     "F10",        "Alt+Q",       "\"a\"",      "\"\\\"\"",  "\"\\\\\"",    "0x01",
      "0xE0",          "click:left", "click:right", "click:both", "move:up:3", "move:down:2", "move:left:1",
      "move:right:10", "wait:250",   "screen",      "point:1,52"};
  for (const char* word : words) {
    const std::vector<ScriptEvent> e = Parse(word);
    ASSERT_EQ(e.size(), 1u) << word;
    EXPECT_EQ(ScriptWord(e[0]), word);
  }
}

}  // namespace
}  // namespace qx415
