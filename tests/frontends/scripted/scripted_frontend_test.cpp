#include "frontends/scripted/scripted_frontend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <qx415/input/getkey.h>
#include <qx415/input/mouse.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TestMachine;

// The console and keyboard calls take no machine argument, so the machine has to exist before
// ConsoleStartup runs. The member initializer builds it first, with the profile that the derived
// fixture passes in.
class Delivery : public ::testing::Test {
 protected:
  explicit Delivery(Profile profile = Profile::Vga()) : m_(profile) { ConsoleStartup(); }
  Machine& machine() { return m_.machine(); }
  TestMachine m_;
};

// Each helper makes its own MouseRead, and a read can use up a scripted event. Calling ReadButtons
// and then ReadCol therefore looks at two successive states, not at two sides of one.
class MouseDelivery : public Delivery {
 protected:
  MouseDelivery() : Delivery(Profile::Vga().WithMouse()) {}
  int16_t ReadButtons() {
    int16_t buttons, row, col;
    MouseRead(buttons, row, col);
    return buttons;
  }
  int16_t ReadCol() {
    int16_t buttons, row, col;
    MouseRead(buttons, row, col);
    return col;
  }
};

TEST_F(Delivery, AKeyWaitsUntilTheOneBeforeIsRead) {
  m_.Script("\"ab\"");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(m_.frontend().Pending(), 1u) << "b must stay queued while a waits";
  EXPECT_EQ(ReadKeyChar(), 'a');
  // Reading a does not pull b along: b leaves the queue at the next request for input.
  EXPECT_EQ(m_.frontend().Pending(), 1u);
  EXPECT_EQ(ReadKeyChar(), 'b');
  EXPECT_TRUE(m_.frontend().Empty());
  EXPECT_THROW(KeyWaiting(), ScriptEnded);
}

// A key without a character takes two reads, first 0 and then the scan code, so F5 arrives as 0
// and 0x3F.
TEST_F(Delivery, ExtendedKeysArriveWhole) {
  m_.Script("F5 Up");
  EXPECT_EQ(ReadKeyChar(), 0);
  EXPECT_EQ(ReadKeyChar(), 0x3F);
  EXPECT_EQ(ReadKeyChar(), 0);
  EXPECT_EQ(ReadKeyChar(), 0x48);
}

TEST_F(Delivery, TheEndComesAtThePollAfterTheLastEventNotBefore) {
  m_.Script("Enter");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_NO_THROW(KeyWaiting()) << "the last key still waits: the script has not run out";
  EXPECT_EQ(ReadKeyChar(), 0x0D);
  EXPECT_THROW(KeyWaiting(), ScriptEnded);
  EXPECT_THROW(ReadKeyChar(), ScriptEnded);
}

// A screen event needs no poll of its own. The read that returns y first carries out the screen
// before it, and the final poll runs both remaining screens before it throws.
TEST_F(Delivery, ScreenIsCarriedOutWhenTheProgramComesBackForInput) {
  std::vector<std::string> seen;
  m_.frontend().on_screen = [&](Machine&) { seen.push_back(m_.Text(1, 1, 3)); };
  m_.Script("\"x\" screen \"y\" screen screen");
  PutStr(1, 1, "one", 0x07);
  EXPECT_EQ(ReadKeyChar(), 'x');
  EXPECT_TRUE(seen.empty()) << "the dump waits for the poll after x was taken";
  PutStr(1, 1, "two", 0x07);
  EXPECT_EQ(ReadKeyChar(), 'y');
  EXPECT_EQ(seen, std::vector<std::string>{"two"});
  PutStr(1, 1, "end", 0x07);
  EXPECT_THROW(KeyWaiting(), ScriptEnded);
  EXPECT_EQ(seen, (std::vector<std::string>{"two", "end", "end"}));
}

// Each key test costs 100 us of machine time, so wait:10 lets 100 tests
// pass before the key comes, and the key test 101 finds it.
TEST_F(Delivery, WaitLetsMachineTimePassWhileTheProgramPolls) {
  m_.Script("wait:10 \"k\"");
  const uint64_t start = machine().Now();
  int empty_polls = 0;
  while (!KeyWaiting()) ++empty_polls;
  EXPECT_EQ(empty_polls, 100);
  EXPECT_EQ(machine().Now() - start, 101 * cost::kKeyboardPoll);
  EXPECT_EQ(ReadKeyChar(), 'k');
}

// The wait starts at the first poll. The second comes about 999.1 ms later, the pause plus one key
// test, and the third at about 1000.2 ms, which is enough.
TEST_F(Delivery, WaitCountsOnlyTimeThatPasses) {
  m_.Script("wait:1000 \"k\"");
  EXPECT_FALSE(KeyWaiting());
  Pause(999);  // a pause spends machine time without polling
  EXPECT_FALSE(KeyWaiting()) << "1000 ms have not yet passed at this poll";
  Pause(1);
  EXPECT_TRUE(KeyWaiting());
}

TEST_F(Delivery, ATrailingWaitRunsOutBeforeTheScriptEnds) {
  m_.Script("wait:1");
  int polls = 0;
  // The loop has no exit of its own, so only the exception ends it. Ten polls return, and the
  // eleventh throws before it is counted.
  EXPECT_THROW(
      for (;;) {
        KeyWaiting();
        ++polls;
      },
      ScriptEnded);
  EXPECT_EQ(polls, 10);  // 1 ms is ten key tests
}

TEST_F(Delivery, MouseEventsAreDroppedWithoutAMouse) {
  m_.Script("click:left move:down:3 \"k\"");
  EXPECT_EQ(ReadKeyChar(), 'k');
  EXPECT_FALSE(machine().MouseEventUnseen());
}

// One click makes two mouse states, pressed and released. The release waits for its own read, so
// even a program that reads rarely sees both.
TEST_F(MouseDelivery, AClickIsHeldForOneReadThenReleased) {
  ASSERT_TRUE(MouseReset());
  m_.Script("click:left click:both \"k\"");
  EXPECT_EQ(ReadButtons(), 1);
  EXPECT_EQ(ReadButtons(), 0);
  EXPECT_EQ(ReadButtons(), 3);
  EXPECT_EQ(ReadButtons(), 0);
  EXPECT_EQ(ReadKeyChar(), 'k');
}

TEST_F(MouseDelivery, NoKeyComesWhileAMouseEventIsUnseen) {
  ASSERT_TRUE(MouseReset());
  m_.Script("click:right \"k\"");
  EXPECT_FALSE(KeyWaiting()) << "the click comes first";
  EXPECT_FALSE(KeyWaiting()) << "the key waits until the driver has been read";
  EXPECT_EQ(ReadButtons(), 2);
  EXPECT_FALSE(KeyWaiting()) << "the release is still unseen";
  EXPECT_EQ(ReadButtons(), 0);
  EXPECT_TRUE(KeyWaiting());
}

// Starting from column 40, the pointer goes to 40 - 3 = 37, then to 37 + 10 = 47, and 1000 more
// cells are clipped to column 79.
TEST_F(MouseDelivery, AMoveShiftsThePointerByCells) {
  ASSERT_TRUE(MouseReset());  // the pointer starts in the middle: column 40 (0-based)
  m_.Script("move:left:3 move:right:10 move:right:1000");
  EXPECT_EQ(ReadCol(), 37);
  EXPECT_EQ(ReadCol(), 47);
  EXPECT_EQ(ReadCol(), 79) << "the pointer stops at the edge";
}

TEST_F(MouseDelivery, AProgramThatNeverReadsTheMouseStallsInsteadOfSpinning) {
  ASSERT_TRUE(MouseReset());
  m_.Script("Esc\nclick:left \"k\"");
  m_.frontend().stall_limit_us = 1'000'000;
  EXPECT_EQ(ReadKeyChar(), 0x1B);
  const uint64_t start = machine().Now();
  try {
    // ReadKeyChar polls inside itself until a key comes, so the stall limit is the only way out of
    // this call.
    ReadKeyChar();  // polls the keyboard only: the click is never seen
    FAIL() << "the read returned";
  } catch (const ScriptStalled& stall) {
    ASSERT_TRUE(stall.event);
    EXPECT_EQ(ScriptWord(*stall.event), "click:left");
    EXPECT_EQ(stall.event->line, 2);
  }
  const uint64_t spent = machine().Now() - start;
  EXPECT_GE(spent, 1'000'000u);
  // The slack of two key tests covers the granularity of polling, since the limit can only be
  // noticed at a poll.
  EXPECT_LE(spent, 1'000'000u + 2 * cost::kKeyboardPoll);
}

TEST_F(Delivery, AKeyTheProgramLeavesWaitingStallsTooAfterTheLimit) {
  m_.Script("\"k\"");
  int polls = 0;
  EXPECT_THROW(
      for (;;) {
        KeyWaiting();  // never read
        ++polls;
      },
      ScriptStalled);
  // The first test hands the key over; the limit runs from the second.
  EXPECT_EQ(polls, static_cast<int>(ScriptedFrontEnd::kDefaultStallLimitUs / cost::kKeyboardPoll) + 1);
}

// The first KeyWaiting hands the key over and the second starts its limit. Were the clock not
// restarted for b, the two pauses would add up to 1.2 s and pass the limit of 1 s.
TEST_F(Delivery, TheStallLimitRunsAfreshForEachEvent) {
  m_.frontend().stall_limit_us = 1'000'000;
  m_.Script("\"a\" \"b\"");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  Pause(600);
  EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  Pause(600);  // 1.2 s since a first waited, 0.6 s since b did
  EXPECT_EQ(ReadKeyChar(), 'b');
}

// ---- Virtual time costs nothing.

struct LongWait {
  const char* name;
  bool mouse;
  uint32_t ms;
  friend void PrintTo(const LongWait& c, std::ostream* os) { *os << c.name; }
};

class WaitForAKey : public ::testing::TestWithParam<LongWait> {};

// A key reader (GetKey, with the mouse or without it) polls in rounds of
// fixed cost; the key of "wait:MS" comes at the first poll at or after
// MS milliseconds, as if every poll before it had been made, yet a wait
// of any length takes a few dozen polls.
TEST_P(WaitForAKey, ComesAtTheVeryPollItWouldHaveComeAtAfterFewPolls) {
  const LongWait& c = GetParam();
  Profile profile = Profile::Vga();
  if (c.mouse) profile.WithMouse();
  TestMachine m(profile);
  ConsoleStartup();
  ASSERT_EQ(MouseReset(), c.mouse);
  MousePresent = c.mouse;
  std::vector<uint64_t> polls;
  m.frontend().on_poll = [&](Machine& machine) { polls.push_back(machine.Now()); };
  uint64_t key_at = 0;
  m.frontend().on_key = [&](Machine& machine, PcKey) { key_at = machine.Now(); };
  m.Script("wait:" + std::to_string(c.ms) + " \"k\"");
  char ch = 0, ext = 0;
  GetKey(ch, ext);
  EXPECT_EQ(ch, 'k');
  ASSERT_GE(polls.size(), 3u);
  // Rounds from the poll that took the wait: a mouse read of 20 us and a
  // key test of 100 us, or key tests alone.
  const uint64_t start = polls[0], due = start + uint64_t{c.ms} * 1000;
  const uint64_t round = c.mouse ? cost::kMousePoll + cost::kKeyboardPoll : cost::kKeyboardPoll;
  const uint64_t second = polls[1] - start;  // where the round's second poll falls
  uint64_t expected = start + (due - start + round - 1) / round * round;
  if (c.mouse && expected - round + second >= due) expected = expected - round + second;
  EXPECT_EQ(key_at, expected);
  EXPECT_LT(polls.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitForAKey,
                         ::testing::Values(LongWait{"KeysOneSecond", false, 1000},
                                           LongWait{"KeysLongest", false, UINT32_MAX},
                                           LongWait{"MouseOneSecond", true, 1000},
                                           LongWait{"MouseOddLength", true, 12345},
                                           LongWait{"MouseLongest", true, UINT32_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// A thousand of the longest waits, one after another: a few polls each.
TEST_F(Delivery, AThousandLongestWaitsTakeAFewPollsEach) {
  std::string script;
  for (int i = 0; i < 1000; ++i) script += "wait:4294967295 ";
  m_.Script(script + "\"k\"");
  int polls = 0;
  m_.frontend().on_poll = [&](Machine&) { ++polls; };
  const uint64_t start = machine().Now();
  EXPECT_EQ(ReadKeyChar(), 'k');
  EXPECT_GE(machine().Now() - start, uint64_t{1000} * UINT32_MAX * 1000);
  EXPECT_LT(polls, 1000 * 20);
}

// A wait that counts its polls is no wait for input alone: every poll
// is made, since each one counts.
TEST_F(Delivery, CountedPollsAreNeverSkipped) {
  m_.Script("wait:100 \"k\"");
  int empty_polls = 0;
  while (!KeyWaiting()) ++empty_polls;
  EXPECT_EQ(empty_polls, 1000);
}

}  // namespace
}  // namespace qx415
