/*
 * Feeds keys, pointer pushes and button presses to a simulated machine, then checks what the
 * two-argument GetKey hands back and how much machine time it takes. Input arrives through a text
 * script, queued ScriptEvents, a PollHook or direct calls on the machine, and ReadPair packs
 * GetKey's two outputs into a KeyPair that can be compared and printed. KeyboardOnly and WithMouse
 * give their tests a toolkit already started; tests that choose a whole profile build their own
 * TestMachine and call StartToolkit before the first read. A script is consumed in order, so
 * successive reads in a test depend on one another.
 */
#include <qx415/input/getkey.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include <qx415/input/keys.h>
#include <qx415/input/mouse.h>
#include <qx415/machine/pc_keys.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "input/poll_hook.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

using testing::PollHook;
using testing::TestMachine;

constexpr uint8_t kEnter = key::kEnter, kEsc = key::kEsc;
constexpr uint8_t kUp = key::kUp, kDown = key::kDown, kLeft = key::kLeft, kRight = key::kRight;
// Machine time in microseconds, 200 ms. Tests use it as the lower bound for a read that returned a
// button and as the upper bound for one that did not.
constexpr uint64_t kButtonPauseUs = 200'000;

struct KeyPair {
  uint8_t ch;
  uint8_t ext;
  friend bool operator==(KeyPair, KeyPair) = default;
  // The casts to int matter: a uint8_t streams as a character, so Enter or Esc would print as a
  // raw control code in a failure message.
  friend std::ostream& operator<<(std::ostream& os, KeyPair k) {
    return os << "{Ch " << int{k.ch} << ", Ext " << int{k.ext} << "}";
  }
};

KeyPair ReadPair() {
  char ch = 'z', ext = 'z';  // GetKey must clear both
  GetKey(ch, ext);
  return {static_cast<uint8_t>(ch), static_cast<uint8_t>(ext)};
}

// dx and dy are in cells, with positive dy pointing down the screen.
ScriptEvent Move(int dx, int dy) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::kMove;
  e.dx = dx;
  e.dy = dy;
  return e;
}

// Leaves kind at its default, which the tests rely on being a key press.
ScriptEvent Key(uint8_t ch) {
  ScriptEvent e;
  e.key = KeyForChar(ch);
  return e;
}

class KeyboardOnly : public testing::ToolkitTest {
 protected:
  explicit KeyboardOnly(const Profile& profile = Profile::Vga()) : ToolkitTest(profile) {}
};

class WithMouse : public KeyboardOnly {
 protected:
  WithMouse() : KeyboardOnly(Profile::Vga().WithMouse()) {}
  // Time GetKey took, for telling a button's pause from a movement.
  KeyPair TimedRead(uint64_t& elapsed_us) {
    const uint64_t start = m.machine().Now();
    const KeyPair k = ReadPair();
    elapsed_us = m.machine().Now() - start;
    return k;
  }
};

// A plain character comes back in Ch with Ext 0, an extended key the other way round: F1 gives Ch
// 0 and Ext 0x3B. Enter and Esc count as characters. The seventh read finds the script used up and
// ends with ScriptEnded instead of waiting for ever.
TEST_F(KeyboardOnly, CharacterAndExtendedKeys) {
  m.Script("\"a\" F1 Enter Esc Down \"Z\"");
  EXPECT_EQ(ReadPair(), (KeyPair{'a', 0}));
  EXPECT_EQ(ReadPair(), (KeyPair{0, 0x3B}));
  EXPECT_EQ(ReadPair(), (KeyPair{kEnter, 0}));
  EXPECT_EQ(ReadPair(), (KeyPair{kEsc, 0}));
  EXPECT_EQ(ReadPair(), (KeyPair{0, kDown}));
  EXPECT_EQ(ReadPair(), (KeyPair{'Z', 0}));
  EXPECT_THROW(ReadPair(), ScriptEnded);
}

TEST_F(KeyboardOnly, WaitingPollsOnTheMachineClock) {
  m.Script("wait:1500 \"k\"");
  const uint64_t start = m.machine().Now();
  EXPECT_EQ(ReadPair(), (KeyPair{'k', 0}));
  // The script's wait is in milliseconds and the clock in microseconds, so wait:1500 is 1,500,000;
  // the key may be noticed up to 100 ms late.
  EXPECT_GE(m.machine().Now() - start, 1'500'000u);
  EXPECT_LT(m.machine().Now() - start, 1'600'000u) << "a key is taken at the next poll";
}

// The 10 ms limit is far below the 200 ms a button costs, so a pause wrongly applied to Enter from
// the keyboard would show here.
TEST_F(KeyboardOnly, AKeyReturnsWithoutAPause) {
  m.Script("Enter");
  const uint64_t start = m.machine().Now();
  ReadPair();
  EXPECT_LT(m.machine().Now() - start, 10'000u);
}

// wait is a plain function pointer, so the lambdas in the table must not capture anything.
struct WaitCase {
  const char* name;
  bool mouse;
  void (*wait)();
  bool waits_for_input_only;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitsForInput : public ::testing::TestWithParam<WaitCase> {};

// A front end may sleep until input while the program waits for nothing
// else: the machine says so at every poll of GetKey and of the BIOS's key
// read, never at those of a wait that counts its polls, and not after.
TEST_P(WaitsForInput, TheMachineSaysWhetherTheProgramWaitsForInputOnly) {
  Profile profile = Profile::Vga();
  if (GetParam().mouse) profile.WithMouse();
  TestMachine m(profile);
  testing::StartToolkit();
  int polls = 0, marked = 0;
  // Counts every poll and, separately, those at which the machine reports a wait for input alone.
  // The lambda holds references to the two locals, which stay alive throughout the wait.
  m.frontend().on_poll = [&](Machine& machine) {
    ++polls;
    marked += machine.WaitingForInput();
  };
  m.Script("wait:5 \"a\"");
  GetParam().wait();
  // A wait for input alone is skipped in whole rounds of polls after the
  // first few: fewer polls than the wait's length, but enough to show.
  EXPECT_GT(polls, 8);
  // Equality with polls demands the mark at every single poll; the counting wait must show it at
  // none.
  EXPECT_EQ(marked, GetParam().waits_for_input_only ? polls : 0);
  EXPECT_FALSE(m.machine().WaitingForInput());
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitsForInput,
                         ::testing::Values(WaitCase{"GetKeyWithoutMouse", false, [] { ReadPair(); }, true},
                                           WaitCase{"GetKeyWithMouse", true, [] { ReadPair(); }, true},
                                           WaitCase{"BiosKeyRead", false, [] { ReadKeyChar(); }, true},
                                           WaitCase{"CountedPolls", true,
                                                    [] {
                                                      // The limit of 1000 ends the loop even if no key
                                                      // turns up, which is what makes this a wait on
                                                      // something besides input.
                                                      for (int polls = 0; polls < 1000 && !KeyWaiting();
                                                           ++polls) {
                                                      }
                                                    },
                                                    false}),
                         [](const auto& info) { return info.param.name; });

struct NoMouseCase {
  const char* name;
  Profile profile;
};
void PrintTo(const NoMouseCase& c, std::ostream* os) { *os << c.name; }

class NoMouse : public ::testing::TestWithParam<NoMouseCase> {};

// The count of driver calls is 1 after start-up and must still be 1 after three reads, one of
// which polls through a 300 ms wait. MouseDeadZoneX stays 0 here, against 1 when a mouse is found.
TEST_P(NoMouse, TheDriverIsNotCalledAfterInitialisation) {
  TestMachine m(GetParam().profile);
  testing::StartToolkit();
  EXPECT_FALSE(MousePresent);
  EXPECT_EQ(MouseDeadZoneX, 0);
  EXPECT_EQ(m.machine().MouseDriverCalls(), 1u) << "only the reset";
  m.Script("\"a\" F1 wait:300 Enter");
  EXPECT_EQ(ReadPair(), (KeyPair{'a', 0}));
  EXPECT_EQ(ReadPair(), (KeyPair{0, 0x3B}));
  EXPECT_EQ(ReadPair(), (KeyPair{kEnter, 0}));
  EXPECT_EQ(m.machine().MouseDriverCalls(), 1u);
}

// The second profile has a driver installed but no mouse attached, so finding a driver must not be
// enough to set MousePresent.
INSTANTIATE_TEST_SUITE_P(Profiles, NoMouse,
                         ::testing::Values(NoMouseCase{"NoDriver", Profile::Vga()},
                                           NoMouseCase{"DriverWithoutMouse",
                                                       [] {
                                                         Profile p = Profile::Vga();
                                                         p.mouse_driver = true;
                                                         return p;
                                                       }()}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WithMouse, InitialisationFindsTheMouse) {
  EXPECT_TRUE(MousePresent);
  EXPECT_EQ(MouseDeadZoneX, 1);
}

struct MoveCase {
  const char* name;
  int dx, dy;     // cells from home
  uint8_t arrow;  // 0: the movement gives nothing
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MouseMoves : public WithMouse, public ::testing::WithParamInterface<MoveCase> {};

// A movement that gives nothing lets the key queued after it through.
TEST_P(MouseMoves, GiveTheArrowOfTheFirstTestThatHolds) {
  const MoveCase& c = GetParam();
  m.frontend().Add(Move(c.dx, c.dy));
  m.frontend().Add(Key('x'));
  uint64_t elapsed = 0;
  const KeyPair got = TimedRead(elapsed);
  if (c.arrow == 0) {
    EXPECT_EQ(got, (KeyPair{'x', 0}));
  } else {
    EXPECT_EQ(got, (KeyPair{0, c.arrow}));
    EXPECT_LT(elapsed, kButtonPauseUs) << "a movement returns at once";
    EXPECT_EQ(m.frontend().Pending(), 1u) << "the key stays queued";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseMoves,
    ::testing::Values(MoveCase{"OneRight", 1, 0, 0}, MoveCase{"OneLeft", -1, 0, 0},
                      MoveCase{"OneUp", 0, -1, 0}, MoveCase{"OneDown", 0, 1, 0},
                      MoveCase{"OneDiagonal", -1, 1, 0}, MoveCase{"TwoRight", 2, 0, kRight},
                      MoveCase{"TwoLeft", -2, 0, kLeft}, MoveCase{"TwoUp", 0, -2, kUp},
                      MoveCase{"TwoDown", 0, 2, kDown}, MoveCase{"FarRight", 30, 0, kRight},
                      MoveCase{"FarUp", 0, -13, kUp}, MoveCase{"DownRightIsDown", 2, 2, kDown},
                      MoveCase{"DownLeftIsDown", -5, 3, kDown}, MoveCase{"UpRightIsUp", 2, -2, kUp},
                      MoveCase{"UpLeftIsUp", -2, -4, kUp}, MoveCase{"OneDownTwoRightIsRight", 2, 1, kRight},
                      MoveCase{"OneUpTwoLeftIsLeft", -2, -1, kLeft}),
    [](const auto& info) { return info.param.name; });

// The six cells must not be counted twice. The second call puts the pointer home before it looks,
// finds no distance left and takes the 'x'. Home in driver units is 40 * 8 = 320 and 13 * 8 = 104.
TEST_F(WithMouse, ThePointerGoesHomeAtEveryCallSoOneMoveGivesOneArrow) {
  m.Script("move:right:6 \"x\"");
  EXPECT_EQ(ReadPair(), (KeyPair{0, kRight}));
  EXPECT_EQ(ReadPair(), (KeyPair{'x', 0}));
  EXPECT_EQ(m.machine().MouseX(), 320);  // home: cell column 40
  EXPECT_EQ(m.machine().MouseY(), 104);  // cell row 13
}

TEST_F(WithMouse, ContinuedMovementGivesOneArrowPerCall) {
  m.Script("move:down:2 move:down:2 move:down:3");
  EXPECT_EQ(ReadPair(), (KeyPair{0, kDown}));
  EXPECT_EQ(ReadPair(), (KeyPair{0, kDown}));
  EXPECT_EQ(ReadPair(), (KeyPair{0, kDown}));
}

// pauses tells whether the read must last the button pause. The test adds an 'x' after the click,
// so a click that gives nothing still lets the read finish.
struct ClickCase {
  const char* name;
  const char* click;
  KeyPair expected;
  bool pauses;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class MouseClicks : public WithMouse, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MouseClicks, ButtonsStandForEnterAndEsc) {
  const ClickCase& c = GetParam();
  m.Script(std::string(c.click) + " \"x\"");
  uint64_t elapsed = 0;
  EXPECT_EQ(TimedRead(elapsed), c.expected);
  if (c.pauses) {
    EXPECT_GE(elapsed, kButtonPauseUs);
    EXPECT_LT(elapsed, kButtonPauseUs + 10'000);
  } else {
    EXPECT_LT(elapsed, kButtonPauseUs);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseClicks,
                         ::testing::Values(ClickCase{"Left", "click:left", {kEnter, 0}, true},
                                           ClickCase{"Right", "click:right", {kEsc, 0}, true},
                                           ClickCase{"BothGiveNothing", "click:both", {'x', 0}, false}),
                         [](const auto& info) { return info.param.name; });

// buttons is a bit mask: 1 left, 2 right, 4 middle. Thus 3 is left and right together, which gives
// no key, and 5 is left with middle, which counts as left.
struct TogetherCase {
  const char* name;
  uint16_t buttons;
  int dx, dy;
  KeyPair expected;
  bool pauses;
};
void PrintTo(const TogetherCase& c, std::ostream* os) { *os << c.name; }

class ButtonAndMoveTogether : public WithMouse, public ::testing::WithParamInterface<TogetherCase> {};

// Press, release and motion are all delivered in one go, so the result can carry a button in Ch
// and an arrow in Ext at once, as in {kEnter, kDown}. The two are judged separately: a push of (1,
// 1) is too short for an arrow but leaves the Enter intact.
TEST_P(ButtonAndMoveTogether, OneCallReturnsBoth) {
  const TogetherCase& c = GetParam();
  PollHook hook(m.machine(), [&](Machine& mm) {
    // The button is up again before the motion follows, so the press has to be remembered past its
    // release. Motion is in driver units, 8 to a cell.
    mm.MouseButtons(c.buttons);
    mm.MouseButtons(0);
    mm.MouseMotion(c.dx * 8, c.dy * 8);
  });
  uint64_t elapsed = 0;
  EXPECT_EQ(TimedRead(elapsed), c.expected);
  EXPECT_EQ(elapsed >= kButtonPauseUs, c.pauses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonAndMoveTogether,
    ::testing::Values(TogetherCase{"LeftAndDown", 1, 0, 2, {kEnter, kDown}, true},
                      TogetherCase{"RightAndLeft", 2, -3, 0, {kEsc, kLeft}, true},
                      TogetherCase{"BothAndUpGiveTheArrowOnly", 3, 0, -2, {0, kUp}, false},
                      TogetherCase{"LeftAndOneCellGiveEnterOnly", 1, 1, 1, {kEnter, 0}, true},
                      TogetherCase{"MiddleButtonIsNeverSeen", 5, 2, 0, {kEnter, kRight}, true}),
    [](const auto& info) { return info.param.name; });

// Three reads at about 200 ms end near 600 ms, well before the 'x' due after 5000 ms, so the key
// cannot cut a repeat short.
TEST_F(WithMouse, AHeldButtonRepeatsAfterEachPause) {
  m.machine().MouseButtons(1);  // pressed and never released
  m.Script("wait:5000 \"x\"");
  for (int call = 0; call < 3; ++call) {
    uint64_t elapsed = 0;
    EXPECT_EQ(TimedRead(elapsed), (KeyPair{kEnter, 0})) << "call " << call;
    EXPECT_GE(elapsed, kButtonPauseUs);
    EXPECT_LT(elapsed, kButtonPauseUs + 10'000);
  }
}

// The right button has already come up when the first read starts, yet it still gives Esc and goes
// ahead of the buffered 'q'. The key must stay in the buffer, neither lost nor merged into the
// same result.
TEST_F(WithMouse, AKeyWaitingWhenTheMouseWinsStaysForTheNextCall) {
  m.machine().PushKey('q', KeyForChar('q').scan);
  m.machine().MouseButtons(2);
  m.machine().MouseButtons(0);
  EXPECT_EQ(ReadPair(), (KeyPair{kEsc, 0}));
  EXPECT_TRUE(m.machine().KeyBuffered());
  EXPECT_EQ(ReadPair(), (KeyPair{'q', 0}));
  EXPECT_FALSE(m.machine().KeyBuffered());
}

TEST_F(WithMouse, KeysStillWorkBesideTheMouse) {
  m.Script("\"a\" F1");
  EXPECT_EQ(ReadPair(), (KeyPair{'a', 0}));
  EXPECT_EQ(ReadPair(), (KeyPair{0, 0x3B}));
}

// Row comes first in both calls, while the driver's x belongs to the column: row 3, column 7 is x
// 56, y 24. Adding 7 gives 63 and 31, which still divide down to 7 and 3; one more gives 64 and
// 32, the next cell both ways.
TEST_F(WithMouse, MouseMoveToAndReadCountCellsFromZero) {
  MouseMoveTo(3, 7);
  EXPECT_EQ(m.machine().MouseX(), 56);
  EXPECT_EQ(m.machine().MouseY(), 24);
  m.machine().MouseMotion(7, 7);  // still inside the same cell
  int16_t buttons = -1, row = -1, col = -1;
  MouseRead(buttons, row, col);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 7);
  m.machine().MouseMotion(1, 1);
  MouseRead(buttons, row, col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 8);
}

// Only bits 0 and 1 survive: 7 becomes 3, and the middle button alone, 4, becomes 0.
TEST_F(WithMouse, MouseReadMasksAllButTheTwoButtons) {
  m.machine().MouseButtons(7);
  int16_t buttons = 0, row = 0, col = 0;
  MouseRead(buttons, row, col);
  EXPECT_EQ(buttons, 3);
  m.machine().MouseButtons(4);
  MouseRead(buttons, row, col);
  EXPECT_EQ(buttons, 0);
}

}  // namespace
}  // namespace qx415
