/*
 * Feeds hand-built terminal events to an InputRouter and checks what a program on the Machine then
 * sees. Events go in through Deliver, or through Add followed by Flush, and the results come back
 * through the machine's mouse and keyboard interrupts and its pointer position. The reads consume
 * what was queued, so their order within a test is part of what is checked. The returned
 * InputAction tells the caller about a break or a suspend.
 */
#include "frontends/terminal/input_router.h"

#include <gtest/gtest.h>

#include <qx415/machine/machine.h>
#include "support/test_machine.h"

namespace qx415 {
namespace {

// Columns and rows count from 1. Button 0 is left, 1 middle, 2 right, and 3 with motion is a move
// with nothing held; with `wheel` set, 0 is up and 1 is down.
InputEvent Report(int button, int col, int row, bool release = false, bool motion = false,
                  bool wheel = false) {
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse = MouseReport{button, motion, wheel, release, col, row};
  return e;
}

// Function 3 of INT 33h gives the buttons in BX, left as 1 and right as 2. Successive calls step
// through the queued changes.
uint16_t ReadButtons(Machine& m) {
  Registers r;
  r.ax = 3;
  m.Interrupt(0x33, r);
  return r.bx;
}

// Function 0 of INT 16h gives the scan code in the high byte and the character in the low one, so
// 'a' reads as 0x1E61.
uint16_t ReadKey(Machine& m) {
  Registers r;
  r.set_ah(0);
  m.Interrupt(0x16, r);
  return r.ax;
}

class Router : public ::testing::Test {
 protected:
  // `m` is bound to this object's machine, so `tm` has to be declared before it.
  testing::TestMachine tm{Profile::Vga().WithMouse()};
  Machine& m = tm.machine();
  InputRouter router;
};

TEST_F(Router, KeysGoIntoTheKeyboardBuffer) {
  EXPECT_EQ(router.Deliver(m, InputEvent::Key({0, 0x3B})), InputAction::kNone);
  EXPECT_EQ(ReadKey(m), 0x3B00);
}

TEST_F(Router, MotionIsTheDifferenceBetweenReportedCells) {
  router.Deliver(m, Report(3, 10, 5, false, true));  // only the reference
  EXPECT_EQ(m.MouseX(), 0);
  EXPECT_EQ(m.MouseY(), 0);
  // Two columns and three rows on from the reference, at 8 units a cell, make 16 and 24.
  router.Deliver(m, Report(3, 12, 8, false, true));
  EXPECT_EQ(m.MouseX(), 16);
  EXPECT_EQ(m.MouseY(), 24);
  router.Deliver(m, Report(3, 11, 8, false, true));
  EXPECT_EQ(m.MouseX(), 8);
  EXPECT_EQ(m.MouseY(), 24);
}

TEST(RouterThatPoints, PutsThePointerOnTheReportedCellFromTheFirstReport) {
  testing::TestMachine tm{Profile::Vga().WithPointing()};
  Machine& m = tm.machine();
  InputRouter router;
  // A pointing device takes the cell itself, so no report is spent on a reference: column 10 is
  // (10 - 1) * 8 = 72.
  router.Deliver(m, Report(3, 10, 5, false, true));
  EXPECT_EQ(m.MouseX(), 9 * 8);
  EXPECT_EQ(m.MouseY(), 4 * 8);
  router.Deliver(m, Report(0, 52, 1));
  EXPECT_EQ(m.MouseX(), 51 * 8);
  EXPECT_EQ(m.MouseY(), 0);
  EXPECT_EQ(ReadButtons(m), 1);
}

TEST_F(Router, ButtonsAreQueuedSoNoClickIsLost) {
  router.Deliver(m, Report(0, 10, 5));
  router.Deliver(m, Report(0, 10, 5, true));
  router.Deliver(m, Report(2, 10, 5));
  router.Deliver(m, Report(2, 10, 5, true));
  // Both clicks were over before this first read; a router that kept just the latest state would
  // give 0 here.
  EXPECT_EQ(ReadButtons(m), 1);
  EXPECT_EQ(ReadButtons(m), 0);
  EXPECT_EQ(ReadButtons(m), 2);
  EXPECT_EQ(ReadButtons(m), 0);
}

TEST_F(Router, MiddleButtonAndDragMotionLeaveButtonsAlone) {
  router.Deliver(m, Report(0, 10, 5));
  router.Deliver(m, Report(0, 11, 5, false, true));  // drag with the left held
  router.Deliver(m, Report(1, 11, 5));               // middle
  EXPECT_EQ(ReadButtons(m), 1);
  EXPECT_FALSE(m.MouseEventUnseen());
}

TEST_F(Router, X10ReleaseLetsGoOfEveryButton) {
  router.Deliver(m, Report(0, 10, 5));
  router.Deliver(m, Report(2, 10, 5));
  // An X10 release carries code 3 and cannot say which button went up, so the state goes from 3
  // straight to 0.
  router.Deliver(m, Report(3, 10, 5, true));
  EXPECT_EQ(ReadButtons(m), 1);
  EXPECT_EQ(ReadButtons(m), 3);
  EXPECT_EQ(ReadButtons(m), 0);
}

TEST_F(Router, WheelGivesUpAndDown) {
  router.Deliver(m, Report(0, 1, 1, false, false, true));
  router.Deliver(m, Report(1, 1, 1, false, false, true));
  EXPECT_EQ(ReadKey(m), 0x4800);
  EXPECT_EQ(ReadKey(m), 0x5000);
}

TEST_F(Router, BreakAndSuspendAreLeftToTheCaller) {
  EXPECT_EQ(router.Deliver(m, {InputEvent::Kind::kBreak, {}, {}}), InputAction::kBreak);
  EXPECT_EQ(router.Deliver(m, {InputEvent::Kind::kSuspend, {}, {}}), InputAction::kSuspend);
  EXPECT_FALSE(m.KeyBuffered());
}

TEST_F(Router, KeysBeyondAFullBufferWaitInsteadOfBeeping) {
  // Of these twenty keys, 15 fill the buffer, and p to t stay in the backlog until reads make
  // room.
  for (char c = 'a'; c <= 't'; ++c) router.Add(InputEvent::Key(KeyForChar(static_cast<uint8_t>(c))));
  EXPECT_EQ(router.Flush(m), InputAction::kNone);
  EXPECT_TRUE(m.KeyBufferFull());
  EXPECT_TRUE(router.HasBacklog());
  EXPECT_EQ(tm.frontend().tones(), 0);
  for (char c = 'a'; c <= 'o'; ++c) EXPECT_EQ(ReadKey(m) & 0xFF, c);  // 15 slots
  router.Flush(m);
  EXPECT_FALSE(router.HasBacklog());
  for (char c = 'p'; c <= 't'; ++c) EXPECT_EQ(ReadKey(m) & 0xFF, c);
  EXPECT_FALSE(m.KeyBuffered());
}

// Input that comes faster than the program takes it waits up to a
// limit; what comes after is dropped, and what waits keeps its order.
TEST_F(Router, TheBacklogIsBounded) {
  for (size_t i = 0; i < InputRouter::kMaxBacklog; ++i)
    ASSERT_TRUE(router.Add(InputEvent::Key(KeyForChar(static_cast<uint8_t>('a' + i % 26)))));
  EXPECT_FALSE(router.Add(InputEvent::Key(KeyForChar('!'))));
  // Flushing before the read refills the buffer from the backlog, so ReadKey finds a key waiting
  // in each round.
  for (size_t i = 0; i < InputRouter::kMaxBacklog; ++i) {
    router.Flush(m);
    ASSERT_EQ(ReadKey(m) & 0xFF, 'a' + i % 26) << i;
  }
  EXPECT_FALSE(router.HasBacklog());
  EXPECT_TRUE(router.Add(InputEvent::Key(KeyForChar('!'))));
}

TEST_F(Router, FlushStopsAtABreakAndKeepsWhatFollows) {
  router.Add(InputEvent::Key({'a', 0x1E}));
  router.Add({InputEvent::Kind::kBreak, {}, {}});
  router.Add(InputEvent::Key({'b', 0x30}));
  // The break ends this flush with 'b' still in the backlog; the next flush goes on from there.
  EXPECT_EQ(router.Flush(m), InputAction::kBreak);
  EXPECT_EQ(ReadKey(m), 0x1E61);
  EXPECT_FALSE(m.KeyBuffered());
  EXPECT_EQ(router.Flush(m), InputAction::kNone);
  EXPECT_EQ(ReadKey(m), 0x3062);
}

TEST(RouterWithoutMouse, MouseReportsAreIgnored) {
  testing::TestMachine tm;
  InputRouter router;
  router.Deliver(tm.machine(), Report(0, 10, 5));
  router.Deliver(tm.machine(), Report(1, 1, 1, false, false, true));
  EXPECT_FALSE(tm.machine().MouseEventUnseen());
  EXPECT_FALSE(tm.machine().KeyBuffered());
}

}  // namespace
}  // namespace qx415
