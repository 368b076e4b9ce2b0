// The web front end on a fake browser: waits keep machine time with the
// wall clock and show the screen before they sleep; a program waiting for
// a key, with a mouse or without one, waits for input using no time, and
// only then; input from the page reaches the machine in order and loses
// nothing.

#include "frontends/web/web_frontend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <qx415/input/keys.h>
#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

class FakePort : public BrowserPort {
 public:
  struct Nap {
    uint64_t us;
    bool wake_on_input;
  };
  uint64_t wall = 1'000'000;
  std::vector<Nap> naps;
  std::vector<char> presented;  // the top-left character at each present
  int idles = 0, tones = 0;
  // Runs in a sleep until input: what the visitor does meanwhile.
  std::function<void()> while_waiting;
  uint64_t wait_us = 5'000'000;

  uint64_t WallNow() override { return wall; }
  bool Sleep(uint64_t us, bool wake_on_input) override {
    naps.push_back({us, wake_on_input});
    if (us != kForever) {
      wall += us;
      return false;
    }
    wall += wait_us;
    if (while_waiting) while_waiting();
    return true;
  }
  void Present(const Machine& m) override { presented.push_back(static_cast<char>(m.CellChar(0, 0))); }
  void Tone(bool on, uint32_t) override { tones += on ? 1 : 0; }
  void Idle(const Machine&) override { ++idles; }

  int ForeverSleeps() const {
    int n = 0;
    for (const Nap& s : naps) n += s.us == kForever ? 1 : 0;
    return n;
  }
  uint64_t TimedSleep() const {
    uint64_t total = 0;
    for (const Nap& s : naps) total += s.us == kForever ? 0 : s.us;
    return total;
  }
};

class WebFrontEndTest : public ::testing::Test {
 protected:
  void Boot(Profile profile) {
    machine = std::make_unique<Machine>(profile, &frontend);
    frontend.Start(*machine);
  }
  bool KeyTest() {
    Registers r;
    r.set_ah(0x01);
    machine->Interrupt(0x16, r);
    return !r.zero();
  }
  uint16_t ReadKey() {
    Registers r;
    r.set_ah(0x00);
    machine->Interrupt(0x16, r);
    return r.ax;
  }
  Registers ReadMouse() {
    Registers r;
    r.ax = 3;
    machine->Interrupt(0x33, r);
    return r;
  }
  void ResetMouse() {
    Registers r;
    machine->Interrupt(0x33, r);
  }
  // A key reader as the toolkit's: the mouse, then the keyboard, until a
  // key, telling the machine that it waits for input.
  void ReadKeyWithMouse() {
    const InputWait waiting(*machine);
    do ReadMouse();
    while (!KeyTest());
  }
  // `call` ends the run as the page's stop does.
  static void ExpectStoppedByThePage(const std::function<void()>& call) {
    try {
      call();
      FAIL() << "the run went on";
    } catch (const ProgramHalted& h) {
      EXPECT_EQ(h.code, kStoppedByPage);
    }
  }

  FakePort port;
  WebFrontEnd frontend{port};
  std::unique_ptr<Machine> machine;
};

TEST_F(WebFrontEndTest, PauseShowsTheScreenThenSleepsUntilTheClockCatchesUp) {
  Boot(Profile::Vga());
  const uint64_t wall0 = port.wall;
  machine->memory().SetByte(kColorTextSegment, 0, 'W');
  machine->Pause(2000);
  ASSERT_FALSE(port.naps.empty());
  EXPECT_EQ(port.presented.back(), 'W');  // drawn before the browser got its turn
  EXPECT_GE(port.wall - wall0, 1'990'000u);
  EXPECT_LE(port.wall - wall0, 2'000'000u);
  for (const FakePort::Nap& s : port.naps) EXPECT_FALSE(s.wake_on_input);
}

TEST_F(WebFrontEndTest, KeyReaderWithAMouseWaitsForInputAndLeavesLevelWithTheClock) {
  Boot(Profile::Vga().WithMouse());
  ResetMouse();
  port.while_waiting = [&] { frontend.Key(KeyForChar('a')); };
  ReadKeyWithMouse();
  EXPECT_EQ(ReadKey() & 0xFF, 'a');
  EXPECT_EQ(port.ForeverSleeps(), 1);
  EXPECT_LT(port.TimedSleep(), 100'000u);   // no pacing while it waited
  EXPECT_GE(machine->Now(), port.wait_us);  // the machine's clock went on meanwhile
  EXPECT_GE(port.idles, 1);
}

TEST_F(WebFrontEndTest, CountedKeyboardWaitKeepsWithTheClock) {
  Boot(Profile::Vga());
  const uint64_t wall0 = port.wall;
  for (int i = 0; i < 25000; ++i) KeyTest();  // the splash's 2.5 s of polls
  EXPECT_EQ(port.ForeverSleeps(), 0);
  EXPECT_GE(port.wall - wall0, 2'300'000u);
  EXPECT_LE(port.wall - wall0, 2'600'000u);
  for (const FakePort::Nap& s : port.naps) EXPECT_LE(s.us, 110'000u);
}

// Without a mouse a key reader only polls the keyboard, as a counted
// wait does; the machine tells them apart, so the key wait sleeps at its
// first poll.
TEST_F(WebFrontEndTest, KeyReaderWithoutAMouseWaitsForInputAtOnce) {
  Boot(Profile::Vga());
  uint64_t waited_from = UINT64_MAX;
  port.while_waiting = [&] {
    waited_from = machine->Now();
    frontend.Key(KeyForChar('q'));
  };
  {
    const InputWait waiting(*machine);
    while (!KeyTest()) {
    }
  }
  EXPECT_EQ(port.ForeverSleeps(), 1);
  EXPECT_LT(waited_from, 1'000u);
  EXPECT_LT(port.TimedSleep(), 1'000u);
}

TEST_F(WebFrontEndTest, BiosKeyReadWaitsForInput) {
  Boot(Profile::Vga());
  port.while_waiting = [&] { frontend.Key(KeyForChar('z')); };
  EXPECT_EQ(ReadKey() & 0xFF, 'z');
  EXPECT_EQ(port.ForeverSleeps(), 1);
}

TEST_F(WebFrontEndTest, CountedPollsNeverWaitForInputHoweverQuiet) {
  Boot(Profile::Vga());
  port.while_waiting = [&] { frontend.Key(KeyForChar('q')); };
  for (int i = 0; i < 150000; ++i) KeyTest();  // 15 s of machine time, the screen unchanged
  EXPECT_EQ(port.ForeverSleeps(), 0);
}

TEST_F(WebFrontEndTest, ChangingScreenKeepsAPollingWaitPaced) {
  Boot(Profile::Vga());
  port.while_waiting = [&] { frontend.Key(KeyForChar('q')); };
  // A clock on the screen, drawn by a counted wait: paced all along.
  for (int i = 0; i < 150000; ++i) {
    KeyTest();
    if (i % 1000 == 0)
      machine->memory().SetByte(kColorTextSegment, 0, static_cast<uint8_t>('0' + i / 1000 % 10));
  }
  EXPECT_EQ(port.ForeverSleeps(), 0);
}

TEST_F(WebFrontEndTest, TypingAheadOfAFullBufferLosesNothing) {
  Boot(Profile::Vga());
  const std::string typed = "the quick brown fox jumps over";
  for (const char c : typed) frontend.Key(KeyForChar(static_cast<uint8_t>(c)));
  std::string read;
  for (size_t i = 0; i < typed.size(); ++i) read += static_cast<char>(ReadKey() & 0xFF);
  EXPECT_EQ(read, typed);
  EXPECT_EQ(port.tones, 0);  // the full buffer never beeped
  EXPECT_FALSE(frontend.HasBacklog());
}

TEST_F(WebFrontEndTest, IdleOnlyWhenNothingWaits) {
  Boot(Profile::Vga());
  frontend.Key(KeyForChar('a'));
  KeyTest();
  EXPECT_EQ(port.idles, 0);
  ReadKey();
  KeyTest();
  EXPECT_EQ(port.idles, 1);
}

TEST_F(WebFrontEndTest, StopEndsTheRunAtTheNextCall) {
  Boot(Profile::Vga());
  frontend.Stop();
  ExpectStoppedByThePage([&] { KeyTest(); });
}

// A second of work without a poll (DOS calls of 100 us each, as a large
// file's reads): the browser gets its turn every kTurnUs with the screen
// as the program drew it, and the page's stop acts at the next call.
TEST_F(WebFrontEndTest, LongWorkGivesTheBrowserItsTurnsAndStopActs) {
  Boot(Profile::Vga());
  machine->memory().SetByte(kColorTextSegment, 0, 'W');
  const uint64_t start = port.wall;
  auto dos_call = [&] {
    port.wall += 100;
    Registers r;
    r.set_ah(0x30);
    machine->Interrupt(0x21, r);
  };
  while (port.wall < start + 1'000'000) dos_call();
  int turns = 0;
  for (const FakePort::Nap& n : port.naps) turns += n.us == 0 ? 1 : 0;
  EXPECT_GE(turns, 1'000'000 / static_cast<int>(WebFrontEnd::kTurnUs) - 1);
  EXPECT_LE(turns, 1'000'000 / static_cast<int>(WebFrontEnd::kTurnUs) + 1);
  ASSERT_FALSE(port.presented.empty());
  EXPECT_EQ(port.presented.back(), 'W');
  frontend.Stop();
  ExpectStoppedByThePage(dos_call);
}

TEST_F(WebFrontEndTest, PointerMovesTheDriverInUnitsAndButtonsAndWheelArrive) {
  Boot(Profile::Vga().WithMouse());
  ResetMouse();
  const Registers home = ReadMouse();
  frontend.Pointer(100, 50);  // where the pointer is: no motion yet
  frontend.Pointer(124, 66);
  const Registers moved = ReadMouse();
  EXPECT_EQ(moved.cx - home.cx, 24);
  EXPECT_EQ(moved.dx - home.dx, 16);
  frontend.Buttons(1);
  frontend.Buttons(0);
  EXPECT_EQ(ReadMouse().bx, 1);  // the press is seen by one read
  EXPECT_EQ(ReadMouse().bx, 0);
  frontend.Wheel(true);
  frontend.Wheel(false);
  EXPECT_EQ(ReadKey() >> 8, key::kUp);
  EXPECT_EQ(ReadKey() >> 8, key::kDown);
}

TEST_F(WebFrontEndTest, AProfileThatPointsHasThePointerWhereThePageSaysFromTheFirstMove) {
  Boot(Profile::Vga().WithPointing());
  ResetMouse();
  frontend.Pointer(100, 50);
  Registers r = ReadMouse();
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 50);
  frontend.Pointer(124, 66);
  r = ReadMouse();
  EXPECT_EQ(r.cx, 124);
  EXPECT_EQ(r.dx, 66);
}

TEST_F(WebFrontEndTest, WithoutAMousePointerAndWheelDoNothing) {
  Boot(Profile::Vga());
  frontend.Pointer(0, 0);
  frontend.Pointer(80, 80);
  frontend.Buttons(1);
  frontend.Wheel(true);
  EXPECT_FALSE(KeyTest());
  EXPECT_FALSE(machine->MouseEventUnseen());
  EXPECT_FALSE(frontend.HasBacklog());
}

}  // namespace
}  // namespace qx415
