// What the terminal front end does at once, on a virtual wall clock:
// Ctrl+C and Ctrl+Z behind typed-ahead keys, a backlog beyond its limit,
// and signals, keys and resizes during long work without a poll.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <qx415/machine/machine.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include "frontends/terminal/fake_terminal.h"
#include "frontends/terminal/input_router.h"

namespace qx415 {
namespace {

using testing::FakeTerminal;
using testing::kMs;
using testing::kSecond;
using testing::OnTheTerminal;

// What the program does while keys wait: pauses of two seconds, reading
// no key, as the demonstration's popped windows do.
void PauseWithoutReading() {
  for (int i = 0; i < 10; ++i) Pause(2000);
}

struct TypedAhead {
  const char* name;
  std::string before;  // keys typed just ahead of the last byte
  char last;           // Ctrl+C or Ctrl+Z
  friend void PrintTo(const TypedAhead& c, std::ostream* os) { *os << c.name; }
};

class BehindTypedAhead : public OnTheTerminal, public ::testing::WithParamInterface<TypedAhead> {};

// Ctrl+C ends the program, and Ctrl+Z suspends it, the moment they come,
// however many keys wait before them for the program; what was typed
// before Ctrl+Z still reaches it, in order, after it goes on.
TEST_P(BehindTypedAhead, CtrlCAndCtrlZActTheMomentTheyCome) {
  const TypedAhead& c = GetParam();
  Boot(false);
  const uint64_t typed_at = term_.now + 100 * kMs;
  term_.TypeAfter(100 * kMs, c.before + c.last);
  if (c.last == '\x03') {
    try {
      PauseWithoutReading();
      ADD_FAILURE() << "the pauses ran out";
    } catch (const ProgramHalted& h) {
      EXPECT_EQ(h.code, 130);
    }
    EXPECT_LE(term_.now - typed_at, 5 * kMs) << "Ctrl+C waited behind the keys";
    return;
  }
  while (term_.suspends == 0 && term_.now < typed_at + 10 * kSecond) Pause(1);
  EXPECT_EQ(term_.suspends, 1);
  EXPECT_LE(term_.now - typed_at, 5 * kMs) << "Ctrl+Z waited behind the keys";
  std::string read;
  while (read.size() < c.before.size()) read += ReadKey();
  EXPECT_EQ(read, c.before);
}

INSTANTIATE_TEST_SUITE_P(Keys, BehindTypedAhead,
                         ::testing::Values(TypedAhead{"CtrlCAfter200Spaces", std::string(200, ' '), '\x03'},
                                           TypedAhead{"CtrlCAfter40Letters", std::string(40, 'q'), '\x03'},
                                           TypedAhead{"CtrlZAfter200Spaces", std::string(200, ' '), '\x1a'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys typed far faster than the program takes them wait up to the
// backlog's limit; the rest is dropped with one bell, and what waits
// comes in order.
TEST_F(OnTheTerminal, ABacklogBeyondItsLimitDropsTheRestWithOneBell) {
  Boot(false);
  const size_t typed = InputRouter::kMaxBacklog + 5000;
  for (size_t i = 0; i < typed; i += 1000) term_.TypeAfter(10 * kMs + i, std::string(1000, 'k'));
  Pause(2000);
  size_t bells = 0;
  for (const FakeTerminal::Written& w : term_.written) bells += w.bytes == caps_.bel;
  EXPECT_EQ(bells, 1u);
  size_t read = 0;
  while (KeyWaiting()) {
    ASSERT_EQ(ReadKey(), 'k');
    ++read;
  }
  EXPECT_GE(read, InputRouter::kMaxBacklog);
  EXPECT_LT(read, typed);
}

// Long work without a poll: DOS calls that each take 100 us of wall time
// and no machine time, as a large file's reads do, until `until_us`.
void WorkUntil(FakeTerminal& term, Machine& m, uint64_t until_us) {
  while (term.now < until_us) {
    term.now += 100;
    Registers r;
    r.set_ah(0x30);  // the DOS version: any call will do
    m.Interrupt(0x21, r);
  }
}

struct DuringWork {
  const char* name;
  std::function<void(FakeTerminal&)> comes;  // one second into the work
  int status;                                // the program ends with it
  friend void PrintTo(const DuringWork& c, std::ostream* os) { *os << c.name; }
};

class LongWork : public OnTheTerminal, public ::testing::WithParamInterface<DuringWork> {};

// While the program works for seconds without polling for input, a
// signal or Ctrl+C is acted on within a few milliseconds, and what the
// program drew before the work shows during it.
TEST_P(LongWork, StillEndsAtOnce) {
  Boot(false);
  const uint64_t start = term_.now;
  PutStr(12, 30, "working...", 0x1F);
  GetParam().comes(term_);
  try {
    WorkUntil(term_, machine(), start + 3 * kSecond);
    ADD_FAILURE() << "the work ran to its end";
  } catch (const ProgramHalted& h) {
    EXPECT_EQ(h.code, GetParam().status);
    EXPECT_GE(term_.now, start + 1 * kSecond);
    EXPECT_LE(term_.now, start + 1 * kSecond + 10 * kMs);
  }
  const std::optional<uint64_t> shown = term_.WhenShown("working...", start);
  ASSERT_TRUE(shown);
  EXPECT_LE(*shown - start, 10 * kMs);
}

INSTANTIATE_TEST_SUITE_P(
    Comes, LongWork,
    ::testing::Values(DuringWork{"Sigterm",
                                 [](FakeTerminal& t) { t.SignalAfter(kSecond, SignalNews{SIGTERM}); },
                                 128 + SIGTERM},
                      DuringWork{"Sigint",
                                 [](FakeTerminal& t) {
                                   t.SignalAfter(kSecond, SignalNews{0, true});
                                 },
                                 130},
                      DuringWork{"CtrlC", [](FakeTerminal& t) { t.TypeAfter(kSecond, "\x03"); }, 130}),
    [](const auto& info) { return std::string(info.param.name); });

// The resize's notice is drawn during the work, as soon as it is noticed.
TEST_F(OnTheTerminal, LongWorkRedrawsAfterAResize) {
  Boot(false);
  const uint64_t start = term_.now;
  term_.ResizeAfter(kSecond, 10, 60);
  term_.ResizeAfter(2 * kSecond, 30, 100);
  WorkUntil(term_, machine(), start + 3 * kSecond);
  const std::optional<uint64_t> notice =
      term_.WhenShown("QX415 needs a terminal of at least 40 x 12.", start);
  ASSERT_TRUE(notice);
  EXPECT_LE(*notice - (start + kSecond), 1 * kMs);
  const std::optional<uint64_t> back = term_.WhenShown("\x1b[2J", start + 2 * kSecond);
  ASSERT_TRUE(back) << "the screen was not drawn again when it fitted";
  EXPECT_LE(*back - (start + 2 * kSecond), 1 * kMs);
}

}  // namespace
}  // namespace qx415
