#include "reliability/monkey_run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <qx415/input/getkey.h>
#include <qx415/machine/machine.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/demo.h"
#include "demo/main_menu.h"
#include "demo/startup.h"

namespace qx415::monkey {
namespace {

// A stream of the given events (the splash takes the first key) and the
// closing keys.
MonkeyStream FixedStream(const std::string& script, MonkeySetup setup = {}) {
  MonkeyStream s;
  s.run_seed = 42;
  s.index = 7;
  s.seed = 123;
  s.setup = setup;
  if (ParseScript(script, s.events)) throw std::invalid_argument("bad script: " + script);
  s.random_events = s.events.size();
  const std::vector<ScriptEvent> closing = ClosingEvents();
  s.events.insert(s.events.end(), closing.begin(), closing.end());
  return s;
}

// Faulty programs, each breaking one property the way a real fault would.
void DesktopDamaged() {
  StartUp();
  PutStr(10, 30, "x", 0x4E);
  RunMainMenu();
}
void HelpLineRepainted() {
  StartUp();
  PaintArea(25, 14, 1, 1, 0x3F);
  RunMainMenu();
}
void LeaksAfterTheFirstBar() {
  StartUp();
  BarMenu(MainMenu);
  Machine::Current().HeapGet(64);
  RunMainMenu();
}
void LeavesAWindowOpen() {
  StartUp();
  OpenWindow(5, 5, 4, 10, 0x1F, 0x1F, 1, 0, 0, 0);
  RunMainMenu();
}
void WritesAfterTheEnd() {
  DemoMain();
  PutStr(20, 40, "x", 0x07);
}
void LeaksAfterTheEnd() {
  DemoMain();
  Machine::Current().HeapGet(32);
}
void OverflowsTheHeap() {
  StartUp();
  for (;;) Machine::Current().HeapGet(0xFFF0);
}
void HaltsWithThree() {
  StartUp();
  Machine::Current().Halt(3);
}
void PausesForEver() {
  StartUp();
  for (;;) Pause(1000);
}
void TestsKeysWithoutReading() {
  StartUp();
  for (;;) KeyWaiting();
}
void ReadsKeysForEver() {
  StartUp();
  for (;;) {
    char ch, ext;
    GetKey(ch, ext);
  }
}
void PausesHalfAMinuteAfterEachKey() {
  StartUp();
  for (;;) {
    char ch, ext;
    GetKey(ch, ext);
    Machine::Current().Pause(30'000);
  }
}
void Throws() {
  StartUp();
  throw std::runtime_error("a fault in the program");
}

struct FaultCase {
  const char* name;
  MonkeyProgram program;
  const char* script;
  const char* property;
  const char* detail;  // a part of the detail
  size_t taken;        // events taken when the fault was seen
  MonkeyLimits limits = {};
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class MonkeyFinds : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MonkeyFinds, TheFaultWithItsPropertyAndPlace) {
  const FaultCase& c = GetParam();
  const StreamResult r = RunStream(FixedStream(c.script), "", c.program, c.limits);
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.property, c.property);
  EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
  EXPECT_EQ(r.events_taken, c.taken);
}

const FaultCase kFaultCases[] = {
    {"DesktopDamaged", DesktopDamaged, "\"x\"", "the desktop is intact while the bar waits",
     "row 10, column 30: 'x' 4Eh where ' ' 17h belongs", 1},
    // Column 14 is the first letter of the help sentence, after 13 blanks.
    {"HelpLineRepainted", HelpLineRepainted, "\"x\"", "the desktop is intact while the bar waits",
     "row 25, column 14: 'U' 3Fh where 'U' 30h belongs", 1},
    // Bar waits before Right, before Enter, then after the leak.
    {"HeapLeak", LeaksAfterTheFirstBar, "\"x\" Right Enter", "the free heap is back at each bar wait",
     "bytes free where the first bar wait had", 3},
    // The bar never waits with one window open; the first closing Esc ends
    // the program with the full-screen window still up: blanks in 70h over
    // the DOS prompt "C:\>QX415" in 07h of the power-on screen.
    {"WindowLeftOpen", LeavesAWindowOpen, "\"x\"", "the end screen is the one the program found",
     "row 1, column 1: ' ' 70h where 'C' 07h belongs", 2},
    {"ScreenNotRestored", WritesAfterTheEnd, "\"x\"", "the end screen is the one the program found",
     "row 20, column 40: 'x' 07h where ' ' 07h belongs", 2},
    {"HeapLeftTaken", LeaksAfterTheEnd, "\"x\"", "the heap is all free again when the program ends",
     "bytes free where power-on had", 2},
    {"HeapOverflow", OverflowsTheHeap, "\"x\"", "the program ends with exit code 0",
     "it ended with 203 (runtime error 203, heap overflow)", 1},
    {"ExitCode", HaltsWithThree, "\"x\"", "the program ends with exit code 0", "it ended with 3", 1},
    {"Hang", PausesForEver, "\"x\"", "the program stops taking events",
     "of machine time without taking the next event", 1},
    {"Stall", TestsKeysWithoutReading, "\"x\" \"y\"", "the program takes every event",
     "it polled for 60 s of machine time without taking \"y\"", 2},
    {"NeverEnds", ReadsKeysForEver, "\"x\"", "the closing keys end the program",
     "it still waited for input after 6 x (Esc \"#\" 9 x Del)", 67},
    // 30 s after each key: over the one minute allowed after the third.
    {"TooLong", PausesHalfAMinuteAfterEachKey, "\"x\" \"a\" \"b\" \"c\"", "the stream runs too long",
     "it ran over 60 s of machine time", 3, MonkeyLimits{600'000'000, 60'000'000, 0}},
    {"BreaksDown", Throws, "\"x\"", "the program runs without breaking down", "a fault in the program", 1},
};

INSTANTIATE_TEST_SUITE_P(Faults, MonkeyFinds, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyFinds, TheLeakedBytes) {
  long now = 0, before = 0;
  const StreamResult bar = RunStream(FixedStream("\"x\" Right Enter"), "", LeaksAfterTheFirstBar);
  ASSERT_EQ(std::sscanf(bar.detail.c_str(), "%ld bytes free where the first bar wait had %ld", &now, &before),
            2)
      << bar.detail;
  EXPECT_EQ(before - now, 64);
  const StreamResult end = RunStream(FixedStream("\"x\""), "", LeaksAfterTheEnd);
  ASSERT_EQ(std::sscanf(end.detail.c_str(), "%ld bytes free where power-on had %ld", &now, &before), 2)
      << end.detail;
  EXPECT_EQ(before - now, 32);
}

struct CleanCase {
  const char* name;
  const char* script;
  MonkeySetup setup;
  bool ended_early;
  size_t taken;
  int bar_waits;
};
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class MonkeyPasses : public ::testing::TestWithParam<CleanCase> {};

TEST_P(MonkeyPasses, TheDemonstrationAndCountsWhatItSaw) {
  const CleanCase& c = GetParam();
  const StreamResult r = RunStream(FixedStream(c.script, c.setup), "");
  EXPECT_TRUE(r.passed) << r.property << ": " << r.detail;
  EXPECT_EQ(r.ended_early, c.ended_early);
  EXPECT_EQ(r.events_taken, c.taken);
  EXPECT_EQ(r.bar_waits, c.bar_waits);
}

const CleanCase kCleanCases[] = {
    // The first closing key, an Esc, ends it from the bar.
    {"ClosingKeysEnd", "\"x\"", {}, false, 2, 1},
    {"EscInTheStreamEnds", "\"x\" Esc Down", {}, true, 2, 1},
    // Titles, its prompt taken by Space, back on the bar.
    {"TitlesAndBack", "\"x\" \"t\" Space", {}, false, 4, 2},
    // Shadows pull-down left with Esc: the bar waits again.
    {"ShadowsPullDown", "\"x\" \"s\" Esc", {}, false, 4, 2},
    {"MonoAdapter", "\"x\" Right Left", {false, Adapter::kMda, false, ""}, false, 4, 3},
    // The right button stands for Esc on the bar.
    {"RightButtonEnds", "\"x\" click:right", {false, Adapter::kVga, true, ""}, true, 2, 1},
};

INSTANTIATE_TEST_SUITE_P(Streams, MonkeyPasses, ::testing::ValuesIn(kCleanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The closing keys as the script writes them, words joined by blanks.
std::string ClosingWords() {
  std::string out;
  for (int i = 0; i < 6; ++i) out += " Esc \"#\" Del Del Del Del Del Del Del Del Del";
  return out;
}

// The comment lines of a replay script, and its words with the line ends
// taken for blanks.
struct SplitScript {
  std::string comments, words;
};
SplitScript Split(const std::string& script) {
  SplitScript out;
  size_t at = 0;
  while (at < script.size()) {
    const size_t end = script.find('\n', at);
    const std::string line = script.substr(at, end - at);
    if (line.rfind("#", 0) == 0) {
      out.comments += line + "\n";
    } else {
      EXPECT_LE(line.size(), 100u) << line;
      out.words += (out.words.empty() ? "" : " ") + line;
    }
    at = end == std::string::npos ? script.size() : end + 1;
  }
  return out;
}

TEST(MonkeyReplayScript, NamesTheStreamThePropertyTheCommandAndMarksThePlace) {
  const MonkeyStream s = FixedStream("\"x\"", {false, Adapter::kVga, true, "\\DOCS"});
  const StreamResult r = RunStream(s, "", DesktopDamaged);
  const SplitScript script = Split(ReplayScript(s, r, "/tmp/root"));
  EXPECT_EQ(script.comments,
            "# monkey stream 7 of seed 42 (stream seed 123), 1 full random events, then 6 x (Esc \"#\" 9 x "
            "Del)\n"
            "# failed: the desktop is intact while the bar waits\n"
            "# row 10, column 30: 'x' 4Eh where ' ' 17h belongs\n"
            "# after 1 events; the screen word marks the place\n"
            "# replay: qx415-headless --mouse --drive /tmp/root --cwd \\DOCS SCRIPT\n");
  EXPECT_EQ(script.words, "\"x\" screen" + ClosingWords());
}

TEST(MonkeyReplayScript, OfAPassingStreamHasNoFailureAndNoMark) {
  const MonkeyStream s = FixedStream("\"x\" Down", {true, Adapter::kVga, false, ""});
  const StreamResult r = RunStream(s, "");
  ASSERT_TRUE(r.passed);
  const SplitScript script = Split(ReplayScript(s, r, ""));
  EXPECT_EQ(script.comments,
            "# monkey stream 7 of seed 42 (stream seed 123), 2 deep random events, then 6 x (Esc \"#\" 9 x "
            "Del)\n"
            "# replay: qx415-headless SCRIPT\n");
  EXPECT_EQ(script.words, "\"x\" Down" + ClosingWords());
}

}  // namespace
}  // namespace qx415::monkey
