/*
 * Checks the generated streams without running the demonstration on them. The first tests cover
 * repeatability and length; the MonkeyStreams tests then share one set of 300 streams, made once,
 * to check that everything meant to be drawn does turn up and that a stream written as a script
 * parses back to the same events. The last ones compare the two translations of a setup, options
 * and profile, with expected values. The seeds are fixed, so a coverage check gives the same
 * result on every run until the generator or its tables change.
 */
#include "reliability/monkey_stream.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reliability/monkey_random.h"
#include "reliability/monkey_run.h"

namespace qx415::monkey {
namespace {

// Script words compare as strings and print legibly when two streams differ.
std::vector<std::string> Words(const std::vector<ScriptEvent>& events) {
  std::vector<std::string> out;
  for (const ScriptEvent& e : events) out.push_back(ScriptWord(e));
  return out;
}

// Compares field by field; a field left out here would go unnoticed by the round-trip tests below.
bool SameEvent(const ScriptEvent& a, const ScriptEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.buttons == b.buttons && a.dx == b.dx && a.dy == b.dy &&
         a.ms == b.ms;
}

TEST(MonkeyStream, ASeedAndIndexGiveTheSameStreamEveryTime) {
  const MonkeyStream a = GenerateStream(5, 9, 150), b = GenerateStream(5, 9, 150);
  EXPECT_EQ(a.seed, StreamSeed(5, 9));
  EXPECT_EQ(Words(a.events), Words(b.events));
  EXPECT_EQ(a.setup.adapter, b.setup.adapter);
  EXPECT_EQ(a.setup.mouse, b.setup.mouse);
  EXPECT_EQ(a.setup.pointing, b.setup.pointing);
  EXPECT_EQ(a.setup.cwd, b.setup.cwd);
  EXPECT_EQ(a.setup.deep, b.setup.deep);
  // A neighbouring index, and below it a neighbouring run seed, must each give other events.
  EXPECT_NE(Words(a.events), Words(GenerateStream(5, 10, 150).events));
  EXPECT_NE(Words(a.events), Words(GenerateStream(6, 9, 150).events));
}

TEST(MonkeyStream, HoldsAtLeastTheRandomEventsAskedForThenTheClosingKeys) {
  size_t longest_name = 0;
  for (const std::string& n : TypedNames()) longest_name = std::max(longest_name, n.size());
  for (const int count : {1, 2, 50, 333}) {
    for (uint32_t i = 0; i < 20; ++i) {
      const MonkeyStream s = GenerateStream(3, i, count);
      EXPECT_GE(s.random_events, static_cast<size_t>(count));
      // The last word starts with at most count - 1 events there, and the longest word is the
      // longest name. With 20 characters and a count of 50 that is 49 + 20 = 69, still below 70.
      EXPECT_LT(s.random_events, count + longest_name);
      // Six groups: Esc, "#" and nine Del each.
      ASSERT_EQ(s.events.size(), s.random_events + 66);
      for (size_t k = s.random_events; k < s.events.size(); ++k) {
        // The place within a group of eleven: 0 is Esc, 1 is "#" and 2 to 10 are the Dels.
        const size_t at = (k - s.random_events) % 11;
        EXPECT_EQ(ScriptWord(s.events[k]), at == 0 ? "Esc" : at == 1 ? "\"#\"" : "Del");
      }
    }
  }
}

// Every word the stream generator should be able to give.
std::vector<std::string> ExpectedWords() {
  std::vector<std::string> w = {
      "Enter", "Esc",  "Tab",      "ShiftTab",  "Backspace",  "Space",       "Up",
      "Down",  "Left", "Right",    "Home",      "End",        "PgUp",        "PgDn",
      "Ins",   "Del",  "CtrlLeft", "CtrlRight", "click:left", "click:right", "click:both"};
  for (int f = 1; f <= 10; ++f) w.push_back("F" + std::to_string(f));
  for (char c = 'A'; c <= 'Z'; ++c) w.push_back(std::string("Alt+") + c);
  // Quote and backslash are escaped, as ScriptWord writes them. The space is missing here because
  // it is listed above by name.
  for (int c = 0x21; c <= 0x7E; ++c) {
    std::string text = "\"";
    if (c == '"' || c == '\\') text += '\\';
    text += static_cast<char>(c);
    w.push_back(text + "\"");
  }
  return w;
}

class MonkeyStreams : public ::testing::Test {
 protected:
  // Runs once for all the tests of the class, which share the streams and so must only read them.
  static void SetUpTestSuite() {
    for (uint32_t i = 0; i < 300; ++i) streams_.push_back(GenerateStream(1, i, 300));
  }
  static void TearDownTestSuite() { streams_.clear(); }
  static inline std::vector<MonkeyStream> streams_;
};

TEST_F(MonkeyStreams, DrawEveryKeyTheScriptNamesEveryPrintableCharacterAndTheMouse) {
  std::set<std::string> seen;
  std::set<std::string> kinds;  // move:up, ..., wait, a byte above 7Fh
  for (const MonkeyStream& s : streams_)
    for (size_t k = 0; k < s.random_events; ++k) {
      const std::string w = ScriptWord(s.events[k]);
      seen.insert(w);
      // Cuts at the last colon, so that move:up:3 and move:up:40 both count as move:up.
      if (w.rfind("move:", 0) == 0) kinds.insert(w.substr(0, w.rfind(':')));
      if (w.rfind("wait:", 0) == 0) kinds.insert("wait");
      if (s.events[k].kind == ScriptEvent::Kind::kKey && s.events[k].key.ch >= 0x80)
        kinds.insert("high byte");
    }
  for (const std::string& w : ExpectedWords()) EXPECT_TRUE(seen.count(w)) << w << " never drawn";
  for (const char* k : {"move:up", "move:down", "move:left", "move:right", "wait", "high byte"})
    EXPECT_TRUE(kinds.count(k)) << k << " never drawn";
}

TEST_F(MonkeyStreams, RunOnEveryAdapterWithAndWithoutMouseInEveryDirectoryAndBothMoods) {
  std::set<std::string> seen;
  for (const MonkeyStream& s : streams_) {
    seen.insert(std::string("adapter ") + AdapterName(s.setup.adapter));
    seen.insert(s.setup.mouse ? "mouse" : "no mouse");
    if (s.setup.pointing) seen.insert("pointing");
    // The root is the empty string, so it is seen as "cwd " with nothing after it.
    seen.insert("cwd " + s.setup.cwd);
    seen.insert(s.setup.deep ? "deep" : "full");
  }
  for (const char* k :
       {"adapter VGA", "adapter MDA", "adapter CGA", "adapter EGA (colour)", "adapter MCGA", "mouse",
        "no mouse", "pointing", "cwd ", "cwd \\DOCS", "cwd \\MANY", "cwd \\EMPTYDIR", "deep", "full"})
    EXPECT_TRUE(seen.count(k)) << k;
}

TEST_F(MonkeyStreams, DeepStreamsLeaveOutTheRightButtonAndAllButAStrayEsc) {
  size_t events = 0, escs = 0;
  for (const MonkeyStream& s : streams_) {
    if (!s.setup.deep) continue;
    for (size_t k = 0; k < s.random_events; ++k) {
      const std::string w = ScriptWord(s.events[k]);
      EXPECT_NE(w, "click:right");
      // A byte word draws from 255 values and has 10 of the 1000 weights, so about one word in
      // 25,500 is 1Bh, far below the limit checked at the end.
      escs += w == "Esc";  // only a typed byte 1Bh
      ++events;
    }
  }
  // Makes sure that the deep streams gave enough events for the ratio below to mean something.
  ASSERT_GT(events, 10000u);
  // Fewer than one in a thousand, multiplied out because a whole-number division would round down
  // to 0.
  EXPECT_LT(escs * 1000, events);
}

TEST_F(MonkeyStreams, WrittenBackAsAScriptParseToTheSameEvents) {
  for (size_t n = 0; n < 60; ++n) {
    const MonkeyStream& s = streams_[n];
    const std::string text = ScriptText(s.events);
    std::vector<ScriptEvent> parsed;
    const auto error = ParseScript(text, parsed);
    ASSERT_FALSE(error) << DescribeScriptError(*error);
    // Must hold before the loop, which indexes both lists by the same k.
    ASSERT_EQ(parsed.size(), s.events.size()) << "stream " << n;
    for (size_t k = 0; k < parsed.size(); ++k)
      ASSERT_TRUE(SameEvent(parsed[k], s.events[k]))
          << "stream " << n << " event " << k << ": " << ScriptWord(s.events[k]);
  }
}

TEST_F(MonkeyStreams, AMarkIsAScreenWordBeforeTheEventItNames) {
  const MonkeyStream& s = streams_[4];
  // Before the first event, before the second, in the middle, and after the last, where the mark
  // equals the event count.
  for (const size_t mark : {size_t{0}, size_t{1}, size_t{57}, s.events.size()}) {
    std::vector<ScriptEvent> parsed;
    ASSERT_FALSE(ParseScript(ScriptText(s.events, mark), parsed));
    ASSERT_EQ(parsed.size(), s.events.size() + 1);
    EXPECT_EQ(parsed[mark].kind, ScriptEvent::Kind::kScreen) << mark;
    // With the mark taken out, the rest must be the stream itself: a mark that splits typed text
    // may not lose or change a character.
    parsed.erase(parsed.begin() + static_cast<ptrdiff_t>(mark));
    for (size_t k = 0; k < parsed.size(); ++k) ASSERT_TRUE(SameEvent(parsed[k], s.events[k]));
  }
}

TEST(MonkeyScriptText, TypedCharactersRunTogetherAndLinesStayShort) {
  std::vector<ScriptEvent> events;
  ASSERT_FALSE(ParseScript("\"ab\" 0x22 \"c\" Enter \"\\\\\" Space \"d\" move:left:3 wait:20", events));
  // 22h is the quote, so it joins its neighbours as an escaped character in one text.
  EXPECT_EQ(ScriptText(events), "\"ab\\\"c\" Enter \"\\\\\" Space \"d\" move:left:3 wait:20\n");
  // The mark before event 1 splits the text after "a". With a width of 12 the second line just
  // fits: six characters of text, a space and Enter. Adding "d" to the third would make 14, so it
  // starts a new line.
  EXPECT_EQ(ScriptText(events, 1, 12),
            "\"a\" screen\n\"b\\\"c\" Enter\n\"\\\\\" Space\n\"d\"\nmove:left:3\nwait:20\n");
}

struct ArgsCase {
  const char* name;
  MonkeySetup setup;
  const char* root;
  std::vector<std::string> args;
};
// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }

class MonkeyHeadlessArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(MonkeyHeadlessArgs, GiveTheSameMachineToTheHeadlessRunner) {
  EXPECT_EQ(HeadlessArgs(GetParam().setup, GetParam().root), GetParam().args);
}

// The setups are filled in by position: deep, adapter, mouse, cwd. A field put between those in
// MonkeySetup would shift the values; pointing comes last and keeps its default. The CGA case has
// a directory but no drive, and expects no --cwd.
const ArgsCase kArgsCases[] = {
    {"VgaNoMouseNoDrive", {false, Adapter::kVga, false, ""}, "", {}},
    {"VgaMouseRoot", {true, Adapter::kVga, true, ""}, "/tmp/d", {"--mouse", "--drive", "/tmp/d"}},
    {"MonoDocs",
     {false, Adapter::kMda, true, "\\DOCS"},
     "/tmp/d",
     {"--adapter", "mono", "--mouse", "--drive", "/tmp/d", "--cwd", "\\DOCS"}},
    {"CgaNoDriveNoCwd", {false, Adapter::kCga, false, "\\MANY"}, "", {"--adapter", "cga"}},
    {"Ega", {false, Adapter::kEgaColor, false, ""}, "", {"--adapter", "ega"}},
    {"McgaMouse", {false, Adapter::kMcga, true, ""}, "", {"--adapter", "mcga", "--mouse"}},
};

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Setups, MonkeyHeadlessArgs, ::testing::ValuesIn(kArgsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyStreamProfile, MatchesTheSetup) {
  const Profile mono = StreamProfile({false, Adapter::kMda, true, "\\DOCS"}, "/tmp/d");
  EXPECT_EQ(mono.adapter, Adapter::kMda);
  EXPECT_EQ(mono.startup_mode, 7);
  EXPECT_TRUE(mono.mouse);
  EXPECT_EQ(mono.drive_root, "/tmp/d");
  EXPECT_EQ(mono.current_dir, "\\DOCS");
  // The setup has a directory here but the drive root is empty, so the profile must stay without a
  // drive.
  const Profile cga = StreamProfile({false, Adapter::kCga, false, "\\DOCS"}, "");
  EXPECT_EQ(cga.adapter, Adapter::kCga);
  EXPECT_EQ(cga.startup_mode, 3);
  EXPECT_FALSE(cga.mouse_driver);
  EXPECT_EQ(cga.drive_root, "");
}

}  // namespace
}  // namespace qx415::monkey
