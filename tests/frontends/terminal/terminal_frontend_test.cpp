// The terminal front end's timing on a virtual wall clock: how often an
// idle program wakes the process, that counted waits and pauses keep to
// the wall clock, how fast a key reaches the screen and how often the
// screen is presented.

#include "frontends/terminal/terminal_frontend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/terminfo.h"
#include <qx415/input/getkey.h>
#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/program/program_run.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>

namespace qx415 {
namespace {

constexpr uint64_t kMs = 1000, kSecond = 1000000;

// Thrown by the terminal when a test's time is up.
struct TimeIsUp {};

// A terminal on a virtual clock: input comes at set times, sleeping moves
// the clock on, and every write is kept with its time.
class FakeTerminal : public TerminalPort {
 public:
  struct Written {
    uint64_t at;
    std::string bytes;
  };

  uint64_t now = 5 * kSecond;
  uint64_t time_up = 600 * kSecond;
  int sleeps = 0;  // calls of WaitInput that found no input
  std::vector<Written> written;

  // `bytes` arrive `after` microseconds from now.
  void TypeAfter(uint64_t after, std::string bytes) { input_.push_back({now + after, std::move(bytes)}); }

  void Write(const std::string& bytes) override { written.push_back({now, bytes}); }
  void Size(int& rows, int& cols) const override {
    rows = 25;
    cols = 80;
  }
  bool WaitInput(uint64_t timeout_us) override {
    if (now >= time_up) throw TimeIsUp{};
    if (Ready()) return true;
    if (!input_.empty() && input_.front().at <= now + timeout_us) {
      now = input_.front().at;
      return true;
    }
    now += timeout_us;
    ++sleeps;
    return false;
  }
  bool ReadInput(std::string& out) override {
    while (Ready()) {
      out += input_.front().bytes;
      input_.pop_front();
    }
    return true;
  }
  SignalNews TakeSignals() override { return {}; }
  void Suspend() override {}
  void Reclaim() override {}
  uint64_t WallNow() const override { return now; }

  // The time of the first write at or after `from` that contains `text`.
  std::optional<uint64_t> WhenShown(const std::string& text, uint64_t from = 0) const {
    for (const Written& w : written)
      if (w.at >= from && w.bytes.find(text) != std::string::npos) return w.at;
    return std::nullopt;
  }
  size_t WritesBetween(uint64_t from, uint64_t to) const {
    size_t n = 0;
    for (const Written& w : written) n += w.at >= from && w.at < to;
    return n;
  }

 private:
  struct Arrival {
    uint64_t at;
    std::string bytes;
  };
  bool Ready() const { return !input_.empty() && input_.front().at <= now; }
  std::deque<Arrival> input_;
};

TermCaps Xterm() {
  const std::optional<TermCaps> caps = LoadCaps("xterm-256color");
  if (!caps) throw std::runtime_error("no terminfo entry for xterm-256color");
  return *caps;
}

// The toolkit started on a machine whose front end is the terminal's.
class OnTheTerminal : public ::testing::Test {
 protected:
  void Boot(bool mouse) {
    Profile profile = Profile::Vga();
    if (mouse) profile.WithMouse();
    machine_ = std::make_unique<Machine>(profile, &frontend_);
    frontend_.Start(*machine_);
    ResetProgramState();
    ConsoleStartup();
    InitWindows();
    ASSERT_EQ(MousePresent, mouse);
  }
  Machine& machine() { return *machine_; }

  // A key, as GetKey gives it.
  static char ReadKey() {
    char ch = 0, ext = 0;
    GetKey(ch, ext);
    return ch;
  }

  FakeTerminal term_;
  TermCaps caps_ = Xterm();
  TerminalFrontEnd frontend_{term_, caps_, true, DecoderOptions{}};
  std::unique_ptr<Machine> machine_;
};

class IdleKeyReader : public OnTheTerminal, public ::testing::WithParamInterface<bool> {};

// Ten seconds of waiting for a key: with a mouse the process sleeps until
// the key comes (waking once a second); without one the machine runs
// ahead of the clock in steps of 100 ms. Either way machine time keeps to
// the wall clock.
TEST_P(IdleKeyReader, SleepsOnTheTerminalAndKeepsMachineTime) {
  const bool mouse = GetParam();
  Boot(mouse);
  const uint64_t wall0 = term_.now, machine0 = machine().Now();
  term_.TypeAfter(10 * kSecond, "x");
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(term_.now - wall0, 10 * kSecond);
  EXPECT_LE(term_.sleeps, mouse ? 11 : 101);
  const int64_t drift = int64_t(machine().Now() - machine0) - int64_t(term_.now - wall0);
  EXPECT_LE(std::abs(drift), int64_t(Pacer::kIdleLeadUs));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMouse, IdleKeyReader, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mouse" : "NoMouse"; });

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
                                           AfterWaiting{false, 3300 * kMs}, AfterWaiting{false, 120 * kSecond}),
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
    EXPECT_GE(term_.written[i].at - term_.written[i - 1].at, PresentationGate::kFrameUs) << "presentation " << i;
  EXPECT_EQ(term_.WritesBetween(wall0 + 1, wall0 + 200 * kMs), 13u);
  EXPECT_TRUE(term_.WhenShown("vvvvvv", last_key_at));  // the last key's update
}

}  // namespace
}  // namespace qx415
