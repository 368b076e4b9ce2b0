// The monkey run of the suite: a few hundred random streams through the
// whole demonstration, every property checked in each.

#include <gtest/gtest.h>

#include <chrono>

#include "reliability/monkey_fixture.h"
#include "reliability/monkey_guard.h"
#include "reliability/monkey_run.h"

namespace qx415::monkey {
namespace {

constexpr uint32_t kSeed = 1;
constexpr uint32_t kStreams = 300;
constexpr int kEvents = 400;

TEST(Monkey, RandomStreamsThroughTheWholeDemonstrationKeepEveryProperty) {
  FixtureDrive drive;
  StreamGuard guard(std::chrono::seconds(60));
  uint32_t to_the_end = 0;
  uint64_t taken = 0;
  for (uint32_t i = 0; i < kStreams; ++i) {
    const MonkeyStream stream = GenerateStream(kSeed, i, kEvents);
    guard.Arm(ReplayScript(stream, StreamResult{}, drive.root()));
    const StreamResult r = RunStream(stream, drive.root());
    guard.Disarm();
    if (!r.passed) {
      drive.Keep();
      ADD_FAILURE() << "stream " << i << " failed: " << r.property << "\n"
                    << ReplayScript(stream, r, drive.root());
    }
    EXPECT_GT(r.events_taken, 0u);
    to_the_end += r.ended_early ? 0 : 1;
    taken += r.events_taken;
  }
  // The streams must get deep into the demonstration, or the checks above
  // say little: many should last to their closing keys.
  EXPECT_GE(to_the_end, kStreams / 4);
  EXPECT_GE(taken, uint64_t{200} * 200);
}

}  // namespace
}  // namespace qx415::monkey
