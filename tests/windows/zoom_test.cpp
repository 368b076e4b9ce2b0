#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "windows/windows_fixture.h"

namespace qx415 {
namespace {

using testing::TestMachine;
using testing::WindowsTest;

// A frame rectangle as (left, top, right, bottom), or none when the screen
// shows no single frame of style 1.
std::string FrameOnScreen(const TestMachine& m) {
  int found_tl = 0, found_br = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      if (m.Char(r, c) == 0xDA) ++found_tl, left = c, top = r;
      if (m.Char(r, c) == 0xD9) ++found_br, right = c, bottom = r;
    }
  if (found_tl == 0 && found_br == 0) return "none";
  if (found_tl != 1 || found_br != 1) return "several";
  std::ostringstream out;
  out << "(" << left << "," << top << "," << right << "," << bottom << ")";
  return out.str();
}

class ZoomTest : public WindowsTest {
 protected:
  ZoomTest() {
    FillPlain();
    m.frontend().on_time = [this](Machine&, WaitKind kind) {
      if (kind == WaitKind::kCountdown) at_pause.push_back(FrameOnScreen(m));
    };
  }
  // What the screen showed at each pause: the frame drawn after the pause
  // before it.
  std::vector<std::string> at_pause;
};

TEST_F(ZoomTest, BoxGrowsFromItsCentreThreeColumnsAndOneRowAStep) {
  OpenWindow(5, 5, 10, 50, 0x1F, 0x1E, 1, 0, 0, 1);
  const std::vector<std::string> want{"none",         "(26,8,34,12)", "(23,7,37,13)",
                                      "(20,6,40,14)", "(17,5,43,14)", "(14,5,46,14)",
                                      "(11,5,49,14)", "(8,5,52,14)",  "(5,5,54,14)"};
  EXPECT_EQ(at_pause, want);
  EXPECT_EQ(FrameOnScreen(m), "(5,5,54,14)");  // the final frame
  EXPECT_EQ(m.Text(4, 5, 50), std::string(50, '.'));
  EXPECT_EQ(m.Text(15, 5, 50), std::string(50, '.'));
}

TEST_F(ZoomTest, ThreeByThreeBoxPausesTwiceOverTheSameFrame) {
  OpenWindow(10, 30, 3, 3, 0x1F, 0x1E, 1, 0, 0, 1);
  EXPECT_EQ(at_pause, (std::vector<std::string>{"none", "(30,10,32,12)"}));
  EXPECT_EQ(FrameOnScreen(m), "(30,10,32,12)");
}

TEST_F(ZoomTest, FullScreenBoxTakesFourteenPausesAroundRow13Column41) {
  OpenWindow(1, 1, 25, 80, 0x1F, 0x1E, 1, 0, 0, 1);
  ASSERT_EQ(at_pause.size(), 14u);
  // The first frame is the 3 x 3 start around the centre grown by one step.
  EXPECT_EQ(at_pause[1], "(37,11,45,15)");
  EXPECT_EQ(at_pause[12], "(4,1,78,25)");
  EXPECT_EQ(at_pause[13], "(1,1,80,25)");
  EXPECT_EQ(FrameOnScreen(m), "(1,1,80,25)");
}

TEST_F(ZoomTest, EvenSizesTakeTheLowerAndRightMiddleAsCentre) {
  // Rows 3-12 and columns 10-29 have two middle rows (7, 8) and columns
  // (19, 20); the centre is row 8, column 20.
  OpenWindow(3, 10, 10, 20, 0x1F, 0x1E, 1, 0, 0, 1);
  ASSERT_GE(at_pause.size(), 2u);
  EXPECT_EQ(at_pause[1], "(16,6,24,10)");
}

TEST_F(ZoomTest, SmallEvenBoxEndsAtTheSecondPause) {
  // Rows 3-6, columns 10-17: the first step reaches every target.
  OpenWindow(3, 10, 4, 8, 0x1F, 0x1E, 1, 0, 0, 1);
  EXPECT_EQ(at_pause, (std::vector<std::string>{"none", "(10,3,17,6)"}));
}

struct TinyBox {
  int16_t height, width;
};
void PrintTo(const TinyBox& c, std::ostream* os) { *os << c.height << "x" << c.width; }

class TinyZoomTest : public ZoomTest, public ::testing::WithParamInterface<TinyBox> {};

// Boxes below 3 x 3 cannot grow from the 3 x 3 start; they are drawn at once
// instead of zooming without end.
TEST_P(TinyZoomTest, BoxSmallerThanThreeByThreeIsDrawnAtOnce) {
  const TinyBox b = GetParam();
  DrawBox(10, 30, b.height, b.width, 0x1F, 0x1E, 1, 0, 0, 1);
  EXPECT_TRUE(at_pause.empty());
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const bool in_box = r >= 10 && r < 10 + b.height && c >= 30 && c < 30 + b.width;
      if (in_box) {
        EXPECT_EQ(m.Attr(r, c), 0x1E) << r << "," << c;
      } else {
        EXPECT_EQ(m.Char(r, c), '.') << r << "," << c;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyZoomTest,
                         ::testing::Values(TinyBox{2, 2}, TinyBox{1, 5}, TinyBox{5, 1}, TinyBox{2, 10},
                                           TinyBox{10, 2}));

TEST_F(ZoomTest, ZoomedWindowClosesToTheScreenItFound) {
  const std::string before = m.Cells();
  OpenWindow(5, 5, 10, 50, 0x1F, 0x1E, 1, 0x08, 2, 1);
  CloseWindow();
  EXPECT_EQ(m.Cells(), before);
}

TEST_F(ZoomTest, EachPauseCountsDownZoomDelayPasses) {
  ZoomDelay = 2000;
  std::vector<uint64_t> times;
  m.frontend().on_time = [&](Machine& pc, WaitKind kind) {
    if (kind == WaitKind::kCountdown) times.push_back(pc.Now());
  };
  DrawBox(10, 30, 3, 3, 0x1F, 0x1E, 1, 0, 0, 1);
  ASSERT_EQ(times.size(), 2u);
  // Between the two pauses: the countdown and one 3 x 3 frame, nine
  // bursts of at most two scan lines (64 us each) of retrace wait.
  const uint64_t countdown = 2000u * cost::kCountdownPass;
  EXPECT_GE(times[1] - times[0], countdown);
  EXPECT_LE(times[1] - times[0], countdown + 9 * 128);
}

}  // namespace
}  // namespace qx415
