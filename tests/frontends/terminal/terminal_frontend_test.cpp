// The terminal front end's timing on a virtual wall clock: how often an
// idle program wakes the process, that counted waits and pauses keep to
// the wall clock, how fast a key reaches the screen and how often the
// screen is presented.

#include "frontends/terminal/terminal_frontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qx415/input/getkey.h>
#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/program/program_run.h>
#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "frontends/terminal/fake_terminal.h"
#include "frontends/terminal/terminfo.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

using testing::FakeTerminal;
using testing::kMs;
using testing::kSecond;
using testing::OnTheTerminal;

class IdleKeyReader : public OnTheTerminal, public ::testing::WithParamInterface<bool> {};

// Ten seconds of waiting for a key, with nothing on the screen still to
// show: the process sleeps once, with no time-out, until the key comes,
// and the machine's clock is then level with the wall clock.
TEST_P(IdleKeyReader, SleepsWithoutATimeOutAndLeavesLevelWithTheClock) {
  const bool mouse = GetParam();
  Boot(mouse);
  const uint64_t wall0 = term_.now, machine0 = machine().Now();
  term_.TypeAfter(10 * kSecond, "x");
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(term_.now - wall0, 10 * kSecond);
  const std::vector<FakeTerminal::Sleep> asked = term_.AskedSince(wall0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].timeout, TerminalPort::kNoTimeout);
  EXPECT_EQ(term_.sleeps, 0);
  const int64_t drift = int64_t(machine().Now() - machine0) - int64_t(term_.now - wall0);
  EXPECT_LE(std::abs(drift), int64_t(1 * kMs));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMouse, IdleKeyReader, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mouse" : "NoMouse"; });

// Keys 2 ms apart: the second key's update, blinking text, is held back
// to the end of the first one's frame. The key reader sleeps until then,
// presents it (the terminal does the blinking) and only then sleeps
// without a time-out.
TEST_F(OnTheTerminal, KeyWaitSleepsOnlyUntilAHeldBackUpdateAndShowsBlinkingText) {
  Boot(true);
  term_.TypeAfter(1 * kSecond, "a");
  term_.TypeAfter(1 * kSecond + 2 * kMs, "b");
  ASSERT_EQ(ReadKey(), 'a');
  const uint64_t first_at = term_.now;
  PutStr(3, 3, "steady", 0x1F);
  ASSERT_EQ(ReadKey(), 'b');
  const uint64_t second_at = term_.now;
  ASSERT_EQ(second_at, first_at + 2 * kMs);
  PutStr(3, 3, "BLINKS", 0x9F);  // bright white on blue, blinking
  term_.TypeAfter(5 * kSecond, "q");
  ASSERT_EQ(ReadKey(), 'q');

  EXPECT_EQ(term_.WhenShown("steady"), first_at);
  const std::optional<uint64_t> blink_at = term_.WhenShown("BLINKS");
  ASSERT_TRUE(blink_at);
  EXPECT_EQ(*blink_at, first_at + PresentationGate::kFrameUs);
  const auto written = std::find_if(
      term_.written.begin(), term_.written.end(),
      [](const FakeTerminal::Written& w) { return w.bytes.find("BLINKS") != std::string::npos; });
  EXPECT_NE(written->bytes.find(caps_.blink), std::string::npos) << "the blink attribute is sent";
  const std::vector<FakeTerminal::Sleep> asked = term_.AskedSince(second_at);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].timeout, PresentationGate::kFrameUs - 2 * kMs);
  EXPECT_EQ(asked[1].at, *blink_at);
  EXPECT_EQ(asked[1].timeout, TerminalPort::kNoTimeout);
}

// While the key reader sleeps without a time-out the terminal shrinks and
// grows again: the size notice comes at once, and so does the screen when
// there is room for it, each woken by the signal.
TEST_F(OnTheTerminal, KeyWaitWithoutATimeOutStillShowsTheSizeNotice) {
  Boot(true);
  PutStr(1, 1, "the screen", 0x1F);
  const uint64_t wall0 = term_.now;
  term_.ResizeAfter(2 * kSecond, 10, 60);
  term_.ResizeAfter(7 * kSecond, 25, 80);
  term_.TypeAfter(30 * kSecond, "q");
  ASSERT_EQ(ReadKey(), 'q');

  EXPECT_EQ(term_.WhenShown("the screen"), wall0);
  EXPECT_EQ(term_.WhenShown("QX415 needs a terminal of at least 40 x 12."), wall0 + 2 * kSecond);
  EXPECT_EQ(term_.WhenShown("This one is 60 x 10."), wall0 + 2 * kSecond);
  EXPECT_EQ(term_.WhenShown("the screen", wall0 + 1), wall0 + 7 * kSecond);
  EXPECT_EQ(term_.written.size(), 3u);
  for (const FakeTerminal::Sleep& s : term_.AskedSince(wall0))
    EXPECT_EQ(s.timeout, TerminalPort::kNoTimeout) << "a sleep at " << s.at - wall0 << " us";
}

// Keys typed while the terminal is too small wait until there is room
// for the screen again, and then act in the order typed; nothing acts
// unseen meanwhile.
TEST_F(OnTheTerminal, KeysTypedWhileTheNoticeShowsWaitForRoomThenActInOrder) {
  Boot(true);
  const uint64_t wall0 = term_.now;
  term_.ResizeAfter(1 * kSecond, 10, 60);
  term_.TypeAfter(2 * kSecond, "ab");
  term_.TypeAfter(3 * kSecond, "\x1b[<0;10;5M\x1b[<0;10;5m");  // a click on the notice
  term_.TypeAfter(3 * kSecond + 100 * kMs, "c");
  term_.ResizeAfter(6 * kSecond, 25, 80);
  for (int polls = 0; polls < 100000 && term_.now < wall0 + 5 * kSecond; ++polls)
    ASSERT_FALSE(KeyWaiting()) << "a key reached the program " << (term_.now - wall0) / kMs << " ms in";
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(term_.now, wall0 + 6 * kSecond);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(ReadKey(), 'c') << "the click on the notice does nothing";
  EXPECT_EQ(term_.now, wall0 + 6 * kSecond);
  const std::optional<uint64_t> notice = term_.WhenShown("QX415 needs a terminal of at least 40 x 12.");
  ASSERT_TRUE(notice);
  EXPECT_EQ(*notice, wall0 + 1 * kSecond);
}

// Ctrl+C acts at once, notice or not, and what was held dies with it.
TEST_F(OnTheTerminal, CtrlCWhileTheNoticeShowsActsAtOnce) {
  Boot(false);
  const uint64_t wall0 = term_.now;
  term_.ResizeAfter(1 * kSecond, 10, 60);
  term_.TypeAfter(2 * kSecond, "x\x03");
  try {
    ReadKey();
    ADD_FAILURE() << "a key came through";
  } catch (const ProgramHalted& h) {
    EXPECT_EQ(h.code, 130);
  }
  EXPECT_EQ(term_.now, wall0 + 2 * kSecond);
  EXPECT_FALSE(machine().KeyBuffered());
}

// Ctrl+Z too: the program is suspended at once; keys held before and
// after it still wait for room.
TEST_F(OnTheTerminal, CtrlZWhileTheNoticeShowsSuspendsAtOnce) {
  Boot(false);
  const uint64_t wall0 = term_.now;
  term_.ResizeAfter(1 * kSecond, 10, 60);
  term_.TypeAfter(2 * kSecond, "x\x1ay");
  term_.ResizeAfter(4 * kSecond, 25, 80);
  for (int polls = 0; polls < 100000 && term_.now < wall0 + 3 * kSecond; ++polls) ASSERT_FALSE(KeyWaiting());
  EXPECT_EQ(term_.suspends, 1);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_GE(term_.now, wall0 + 4 * kSecond);
  EXPECT_EQ(ReadKey(), 'y');
}

struct EscWait {
  const char* name;
  bool mouse;
  bool counted;  // a wait that counts its polls, not a key reader
};
void PrintTo(const EscWait& c, std::ostream* os) { *os << c.name; }

class LoneEsc : public OnTheTerminal, public ::testing::WithParamInterface<EscWait> {};

// An Esc typed alone could still be the start of a cursor key: it becomes
// the Esc key when the escape delay is over on the wall clock, whether
// the program sleeps in a key reader or runs ahead in a counted wait.
TEST_P(LoneEsc, IsTakenWhenTheEscapeDelayIsOver) {
  Boot(GetParam().mouse);
  term_.TypeAfter(3 * kSecond, "\x1b");
  const uint64_t delay_over = term_.now + 3 * kSecond + DecoderOptions{}.escape_delay_us;
  if (GetParam().counted) {
    for (int polls = 0; polls <= 100000 && !KeyWaiting(); ++polls) {
    }
    ASSERT_TRUE(KeyWaiting());
  }
  EXPECT_EQ(ReadKey(), '\x1b');
  EXPECT_EQ(term_.now, delay_over);
}

INSTANTIATE_TEST_SUITE_P(Waits, LoneEsc,
                         ::testing::Values(EscWait{"KeyReaderWithMouse", true, false},
                                           EscWait{"KeyReaderWithoutMouse", false, false},
                                           EscWait{"CountedWait", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class CountedWait : public OnTheTerminal, public ::testing::WithParamInterface<bool> {};

// The splash screen's wait: 25001 key tests of 0.1 ms take 2.5 s of wall
// time, and what the program draws after it is shown then, not early.
TEST_P(CountedWait, KeepsToTheWallClock) {
  Boot(GetParam());
  const uint64_t wall0 = term_.now;
  for (int polls = 0; polls <= 25000 && !KeyWaiting(); ++polls) {
  }
  PutStr(1, 1, "after the wait", 0x1F);
  Pause(50);
  const std::optional<uint64_t> shown = term_.WhenShown("after the wait");
  ASSERT_TRUE(shown);
  EXPECT_GE(*shown - wall0, 2500 * kMs - Pacer::kLeadUs);
  EXPECT_LE(*shown - wall0, 2500 * kMs + Pacer::kLeadUs);
  EXPECT_GE(term_.now - wall0, 2550 * kMs);
  EXPECT_LE(term_.now - wall0, 2550 * kMs + Pacer::kLeadUs);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMouse, CountedWait, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mouse" : "NoMouse"; });

struct AfterWaiting {
  bool mouse;
  uint64_t idle_us;
};
void PrintTo(const AfterWaiting& c, std::ostream* os) {
  *os << (c.mouse ? "mouse, " : "no mouse, ") << c.idle_us / 1000 << " ms";
}

class KeyAfterWaiting : public OnTheTerminal, public ::testing::WithParamInterface<AfterWaiting> {};

// However long the program waited, the key's update reaches the terminal
// at once, with the same bytes, and a pause after it lasts its length.
TEST_P(KeyAfterWaiting, IsShownAtOnceAndPausesKeepTheirLength) {
  Boot(GetParam().mouse);
  PutStr(5, 5, "before", 0x1F);
  term_.TypeAfter(GetParam().idle_us, "k");
  ASSERT_EQ(ReadKey(), 'k');
  const uint64_t key_at = term_.now;
  const size_t writes_before = term_.written.size();
  PutStr(5, 5, "after!", 0x4F);
  Pause(200);
  const uint64_t paused = term_.now - key_at;
  ASSERT_GT(term_.written.size(), writes_before);
  EXPECT_EQ(term_.written[writes_before].at, key_at);
  // The cells, then the cursor back where the BIOS has it (row 2, column 1).
  EXPECT_EQ(term_.written[writes_before].bytes, "\x1b[5;5H\x1b[97m\x1b[41mafter!\x1b[2;1H");
  EXPECT_GE(paused, 200 * kMs);
  EXPECT_LE(paused, 200 * kMs + 1 * kMs);
}

INSTANTIATE_TEST_SUITE_P(Idle, KeyAfterWaiting,
                         ::testing::Values(AfterWaiting{true, 50 * kMs}, AfterWaiting{true, 3300 * kMs},
                                           AfterWaiting{true, 120 * kSecond}, AfterWaiting{false, 50 * kMs},
                                           AfterWaiting{false, 3300 * kMs},
                                           AfterWaiting{false, 120 * kSecond}),
                         [](const auto& info) {
                           return std::string(info.param.mouse ? "Mouse" : "NoMouse") + "After" +
                                  std::to_string(info.param.idle_us / kMs) + "ms";
                         });

// A key that comes 5 ms after the screen was presented (at the end of a
// pause) is not held back for the rest of a sixtieth of a second.
TEST_F(OnTheTerminal, KeyRightAfterAPresentationIsShownAtOnce) {
  Boot(true);
  PutStr(1, 1, "first", 0x1F);
  Pause(30);
  PutStr(1, 1, "second", 0x1F);
  term_.TypeAfter(5 * kMs, "k");
  ASSERT_EQ(ReadKey(), 'k');
  const uint64_t key_at = term_.now;
  ASSERT_EQ(term_.WhenShown("second"), key_at - 5 * kMs);
  PutStr(1, 1, "third!", 0x1F);
  term_.TypeAfter(1 * kSecond, "q");
  ASSERT_EQ(ReadKey(), 'q');
  EXPECT_EQ(term_.WhenShown("third!"), key_at);
}

// A cell that changes every millisecond for a second is presented at most
// sixty times, at a steady rate.
TEST_F(OnTheTerminal, AnimationIsPresentedAtMostSixtyTimesASecond) {
  Boot(false);
  const uint64_t wall0 = term_.now;
  for (int i = 0; i < 1000; ++i) {
    PutStr(1, 1, std::string(1, static_cast<char>('a' + i % 26)), 0x1F);
    machine().Countdown(100);  // 1 ms
  }
  const size_t writes = term_.WritesBetween(wall0, wall0 + kSecond);
  EXPECT_LE(writes, 60u);
  EXPECT_GE(writes, 55u);
}

// Keys typed faster than sixty a second (one each 2 ms): their updates are
// shown once a frame, and the last one is shown.
TEST_F(OnTheTerminal, FastTypingIsShownOnceAFrame) {
  Boot(true);
  const uint64_t wall0 = term_.now;
  for (int i = 0; i < 100; ++i) term_.TypeAfter(i * 2 * kMs + 1, "x");
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(ReadKey(), 'x');
    PutStr(1, 1, std::string(6, static_cast<char>('a' + i % 26)), 0x1F);  // every cell changes
  }
  const uint64_t last_key_at = term_.now;
  term_.TypeAfter(1 * kSecond, "q");
  ASSERT_EQ(ReadKey(), 'q');
  // After the first screen, one presentation a frame at most: 13 in the
  // 200 ms of keys (at 0 and then every 16.7 ms), then the last update.
  ASSERT_GE(term_.written.size(), 3u);
  for (size_t i = 2; i < term_.written.size(); ++i)
    EXPECT_GE(term_.written[i].at - term_.written[i - 1].at, PresentationGate::kFrameUs)
        << "presentation " << i;
  EXPECT_EQ(term_.WritesBetween(wall0 + 1, wall0 + 200 * kMs), 13u);
  EXPECT_TRUE(term_.WhenShown("vvvvvv", last_key_at));  // the last key's update
}

// A terminal a row short shows a part of the screen, not the notice:
// keys reach the program at once.
TEST_F(OnTheTerminal, ARowShortHoldsNoKeys) {
  Boot(false);
  const uint64_t wall0 = term_.now;
  term_.ResizeAfter(1 * kSecond, 24, 80);
  term_.TypeAfter(2 * kSecond, "ab");
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(term_.now, wall0 + 2 * kSecond);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_FALSE(term_.WhenShown("QX415 needs a terminal"));
}

// In 40 x 120 the screen stands at row 8, column 21. The pointer in the
// margin's corner is over the screen's first cell; moved to row 9,
// column 22 it is over the screen's second row and column: a move of one
// cell, 8 driver units each way.
TEST_F(OnTheTerminal, MouseReportsMapThroughThePlace) {
  Boot(true);
  term_.ResizeAfter(1 * kSecond, 40, 120);
  term_.TypeAfter(2 * kSecond, "\x1b[<35;1;1M");
  term_.TypeAfter(3 * kSecond, "\x1b[<35;22;9M");
  const int x0 = machine().MouseX(), y0 = machine().MouseY();
  const uint64_t after_both = term_.now + 4 * kSecond;
  for (int polls = 0; polls < 1000000 && term_.now < after_both; ++polls) KeyWaiting();
  EXPECT_EQ(machine().MouseX() - x0, 8);
  EXPECT_EQ(machine().MouseY() - y0, 8);
  ASSERT_TRUE(term_.WhenShown("\x1b[8;21H"));
}

// A pointing mouse goes to the screen cell under the pointer: in a
// terminal a row short whose view has moved down a row (for a change on
// the last row), terminal row 1 is screen row 2.
TEST_F(OnTheTerminal, APointingMouseGoesToTheCellInView) {
  Boot(Profile::Vga().WithMouse().WithPointing());
  term_.ResizeAfter(1 * kSecond, 24, 80);
  const uint64_t resized = term_.now + 2 * kSecond;
  while (term_.now < resized) KeyWaiting();
  CursorHidden();  // else the view would keep to the cursor's row
  PutStr(25, 1, "the last row", 0x1F);
  term_.TypeAfter(1 * kSecond, "\x1b[<35;5;1M");
  const uint64_t after = term_.now + 2 * kSecond;
  while (term_.now < after) KeyWaiting();
  ASSERT_TRUE(term_.WhenShown("the last row"));
  EXPECT_EQ(machine().MouseX(), 4 * 8);
  EXPECT_EQ(machine().MouseY(), 1 * 8);
}

}  // namespace
}  // namespace qx415
