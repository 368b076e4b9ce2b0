/*
 * Works the mouse from both ends: the hardware side moves, places and clicks, and interrupt 33h
 * reads back what a program would see. Function 0 resets, 3 reads the buttons into BX and the
 * position into CX and DX, and 4 sets the position. Hardware events wait until a function 3 read
 * takes them, so what a test expects depends on the reads before it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

Registers MouseCall(Machine& pc, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.cx = cx;
  r.dx = dx;
  pc.Interrupt(0x33, r);
  return r;
}

struct ResetCase {
  const char* name;
  bool driver, mouse;
  uint16_t ax;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class MouseResetTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(MouseResetTest, AnswersWhetherAMouseIsThere) {
  const ResetCase c = GetParam();
  Profile p;
  p.mouse_driver = c.driver;
  p.mouse = c.mouse;
  Machine pc(p);
  EXPECT_EQ(MouseCall(pc, 0x0000).ax, c.ax);
}

// With no driver AX keeps the 0000h of the call, the same as a driver's answer for no mouse; only
// a mouse gives FFFFh.
INSTANTIATE_TEST_SUITE_P(Profiles, MouseResetTest,
                         ::testing::Values(ResetCase{"NoDriver", false, false, 0x0000},
                                           ResetCase{"DriverWithoutMouse", true, false, 0x0000},
                                           ResetCase{"Mouse", true, true, 0xFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

class MouseDriverTest : public ::testing::Test {
 protected:
  // The large negative motion makes the start 0,0 wherever the reset left the pointer, and the
  // read takes the event, so tests begin with nothing unseen.
  MouseDriverTest() {
    MouseCall(pc, 0x0000);
    pc.MouseMotion(-100000, -100000);  // into the top left corner
    MouseCall(pc, 0x0003);             // and seen there
  }
  Machine pc{Profile::Vga().WithMouse()};
};

TEST_F(MouseDriverTest, MotionAccumulatesEightUnitsPerCellAndClamps) {
  pc.MouseMotion(5 * 8, 3 * 8);
  Registers r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 40);
  EXPECT_EQ(r.dx, 24);
  pc.MouseMotion(8, 8);
  pc.MouseMotion(2, -1);
  r = MouseCall(pc, 0x0003);
  // 40 + 8 + 2 across and 24 + 8 - 1 down: steps smaller than a cell count in full.
  EXPECT_EQ(r.cx, 50);
  EXPECT_EQ(r.dx, 31);
  pc.MouseMotion(100000, 100000);
  r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 80 * 8 - 1);
  EXPECT_EQ(r.dx, 25 * 8 - 1);
}

TEST_F(MouseDriverTest, SetPositionClampsToTheScreen) {
  MouseCall(pc, 0x0004, 10 * 8, 4 * 8);
  Registers r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 80);
  EXPECT_EQ(r.dx, 32);
  // CX is taken as signed: FFF0h unsigned would be 65,520 and end at the right edge.
  MouseCall(pc, 0x0004, 0xFFF0, 5000);  // -16 and far below
  r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 199);
}

TEST_F(MouseDriverTest, PlacingPutsThePointerWhereItIsOnTheScreenAndIsSeenOnce) {
  pc.MousePlace(51 * 8 + 3, 4 * 8);
  EXPECT_TRUE(pc.MouseEventUnseen());
  Registers r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 51 * 8 + 3);
  EXPECT_EQ(r.dx, 32);
  EXPECT_FALSE(pc.MouseEventUnseen());
  pc.MousePlace(51 * 8 + 3, 4 * 8);
  EXPECT_FALSE(pc.MouseEventUnseen()) << "the same place is nothing new";
  pc.MousePlace(-5, std::numeric_limits<int>::max());
  r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 25 * 8 - 1);
}

TEST_F(MouseDriverTest, QuickClickIsSeenAsAPressByOneRead) {
  // Press and release both come before any read. One read reports the press, the next the release,
  // and only then is nothing left unseen.
  pc.MouseButtons(1);
  pc.MouseButtons(0);
  EXPECT_TRUE(pc.MouseEventUnseen());
  EXPECT_EQ(MouseCall(pc, 0x0003).bx, 1);
  EXPECT_TRUE(pc.MouseEventUnseen());
  EXPECT_EQ(MouseCall(pc, 0x0003).bx, 0);
  EXPECT_FALSE(pc.MouseEventUnseen());
  EXPECT_EQ(MouseCall(pc, 0x0003).bx, 0);
}

TEST_F(MouseDriverTest, HeldButtonStaysDownUntilReleased) {
  pc.MouseButtons(2);
  EXPECT_EQ(MouseCall(pc, 0x0003).bx, 2);
  EXPECT_EQ(MouseCall(pc, 0x0003).bx, 2);
  pc.MouseButtons(0);
  EXPECT_EQ(MouseCall(pc, 0x0003).bx, 0);
}

TEST_F(MouseDriverTest, ExtremeMotionStopsAtTheEdges) {
  pc.MouseMotion(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
  const Registers r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 80 * 8 - 1);
  EXPECT_EQ(r.dx, 0);
}

TEST_F(MouseDriverTest, ZeroWidthByteKeepsThePointerAtColumnZero) {
  // This is the column count in the BIOS data area. By the rule that gives 639 for 80 columns the
  // right edge would be -1, below the left one.
  pc.SetBda(0x4A, 0);
  pc.MouseMotion(100, 8);
  const Registers r = MouseCall(pc, 0x0003);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 8);
}

// A front end tells a mouse read from a key poll by this count: it has
// gone up when the read's poll is reported, and only reads count.
TEST(MouseReads, CountOnlyReadsAndComeBeforeThePoll) {
  struct Recorder : FrontEnd {
    std::vector<uint32_t> seen;
    void InputPoll(Machine& m) override { seen.push_back(m.MouseReads()); }
  } recorder;
  Machine pc(Profile::Vga().WithMouse(), &recorder);
  MouseCall(pc, 0x0000);
  MouseCall(pc, 0x0004, 8, 8);
  MouseCall(pc, 0x0003);
  MouseCall(pc, 0x0003);
  // 1 and 2, not 0 and 1: the count rises before the poll. Reset and set position cause no poll,
  // though all four calls count as driver calls.
  EXPECT_EQ(recorder.seen, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(pc.MouseReads(), 2u);
  EXPECT_EQ(pc.MouseDriverCalls(), 4u);
}

TEST(MouseDriverAbsent, LeavesTheRegistersAlone) {
  Machine pc(Profile::Vga());
  // 4,660 and 22,136 lie far off the screen, so a position written by a driver could not pass for
  // them.
  const Registers r = MouseCall(pc, 0x0003, 0x1234, 0x5678);
  EXPECT_EQ(r.ax, 0x0003);
  EXPECT_EQ(r.cx, 0x1234);
  EXPECT_EQ(r.dx, 0x5678);
}

}  // namespace
}  // namespace qx415
