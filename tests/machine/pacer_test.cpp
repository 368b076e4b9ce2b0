#include "machine/pacer.h"

#include <gtest/gtest.h>

namespace qx415 {
namespace {

TEST(Pacer, SleepsOnlyWhenTheLeadIsUsedUp) {
  Pacer p;
  p.Start(0, 1000);
  EXPECT_EQ(p.SleepNeeded(Pacer::kLeadUs, 1000), 0u);
  EXPECT_EQ(p.SleepNeeded(20000, 1000), 20000u);
  EXPECT_EQ(p.SleepNeeded(20000, 11000), 0u);  // 10 ms ahead: within the lead
  EXPECT_EQ(p.SleepNeeded(37000, 11000), 27000u);
  EXPECT_EQ(p.SleepNeeded(20000, 30000), 0u);  // behind, but not far: catch up
}

TEST(Pacer, LeadCanBeLarger) {
  Pacer p;
  p.Start(0, 1000);
  EXPECT_EQ(p.SleepNeeded(90000, 1000, Pacer::kIdleLeadUs), 0u);
  EXPECT_EQ(p.SleepNeeded(90000, 1000), 90000u);
  EXPECT_EQ(p.SleepNeeded(101000, 1000, Pacer::kIdleLeadUs), 101000u);
}

TEST(Pacer, MapsMachineTimeToWallTimeBothWays) {
  Pacer p;
  p.Start(500, 2000000);
  EXPECT_EQ(p.MachineTimeAt(2000000), 500u);
  EXPECT_EQ(p.MachineTimeAt(2250000), 250500u);
  EXPECT_EQ(p.WallTimeAt(250500), 2250000u);
  EXPECT_EQ(p.WallTimeAt(100), 1999600u);  // before the start
}

TEST(Pacer, ResynchronisesWhenWallTimeIsFarAhead) {
  Pacer p;
  p.Start(0, 0);
  EXPECT_EQ(p.SleepNeeded(1000, 5000000), 0u);  // stopped for five seconds
  EXPECT_EQ(p.SleepNeeded(21000, 5000000), 20000u);
}

TEST(Pacer, CatchingUpAfterAWaitSpendsWhatTheWallClockGainedOrStartsAgain) {
  Pacer p;
  p.Start(1'000, 50'000);
  // The wait took 2 s of wall time: the machine spends them.
  EXPECT_EQ(p.TimeToCatchUp(1'000, 2'050'000), 2'000'000u);
  // A machine that ran ahead spends nothing; pacing starts from it.
  p.Start(1'000, 50'000);
  EXPECT_EQ(p.TimeToCatchUp(90'000, 60'000), 0u);
  EXPECT_EQ(p.MachineTimeAt(60'000), 90'000u);
}

}  // namespace
}  // namespace qx415
