#include "frontends/terminal/presentation_gate.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qx415 {
namespace {

constexpr uint64_t kFrame = PresentationGate::kFrameUs;  // 16666 us
constexpr uint64_t t0 = 10000000;

TEST(PresentationGate, FirstPresentationIsAtOnce) {
  PresentationGate g;
  EXPECT_EQ(g.Due(t0, false), t0);
  EXPECT_EQ(g.Due(t0, true), t0);
}

TEST(PresentationGate, ChangesWithoutInputComeAFrameApart) {
  PresentationGate g;
  g.Presented(t0, false);
  EXPECT_EQ(g.Due(t0 + 5000, false), t0 + kFrame);
  EXPECT_EQ(g.Due(t0 + kFrame, false), t0 + kFrame);
  EXPECT_EQ(g.Due(t0 + 40000, false), t0 + 40000);
  g.Presented(t0 + 1000, true);  // a key's update right after
  EXPECT_EQ(g.Due(t0 + 2000, false), t0 + 1000 + kFrame);
}

TEST(PresentationGate, InputIsShownAtOnceUnlessInputWasShownLessThanAFrameAgo) {
  PresentationGate g;
  g.Presented(t0, false);
  EXPECT_EQ(g.Due(t0 + 5000, true), t0 + 5000);  // after an animation frame
  g.Presented(t0 + 5000, true);
  EXPECT_EQ(g.Due(t0 + 9000, true), t0 + 5000 + kFrame);  // typing faster than 60 a second
  EXPECT_EQ(g.Due(t0 + 30000, true), t0 + 30000);         // at human speed
}

TEST(PresentationGate, NeverMoreThanSixtyInOneSecond) {
  PresentationGate g;
  // An animation frame and a key's update right after it, in turn, as the
  // other rules allow: sixty presentations in the first 520 ms.
  uint64_t t = t0;
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(g.Due(t, false), t);
    g.Presented(t, false);
    ASSERT_EQ(g.Due(t + 1000, true), t + 1000);
    g.Presented(t + 1000, true);
    t += 17700;
  }
  EXPECT_EQ(g.Due(t, false), t0 + 1000000);  // when the first leaves the window
  EXPECT_EQ(g.Due(t, true), t0 + 1000000);
  EXPECT_EQ(g.Due(t0 + 1000000, true), t0 + 1000000);
  EXPECT_EQ(g.Due(t0 + 1000000, false), t0 + 1000000);
}

}  // namespace
}  // namespace qx415
