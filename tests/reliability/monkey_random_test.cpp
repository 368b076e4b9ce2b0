/*
 * Checks the seeded random draws against values worked out by hand from the engine's known first
 * outputs. Each expected value depends on how many outputs were taken before it, so adding or
 * moving a draw inside a test changes the later ones.
 */
#include "reliability/monkey_random.h"

#include <gtest/gtest.h>

#include <set>

namespace qx415::monkey {
namespace {

// std::mt19937 seeded with its default 5489 gives 3499211612, 581869302,
// 3890346734, ... (the standard fixes its output); the expected draws
// below are worked out from those numbers.
constexpr uint32_t kDefaultSeed = 5489;

struct BelowCase {
  uint32_t n;
  uint32_t first;  // Below(n) on a fresh engine
  const char* why;
};
void PrintTo(const BelowCase& c, std::ostream* os) { *os << "Below(" << c.n << ")"; }

class MonkeyRandomBelow : public ::testing::TestWithParam<BelowCase> {};

TEST_P(MonkeyRandomBelow, IsTheEngineOutputModuloNOrTheNextOneWhenRejected) {
  MonkeyRandom r(kDefaultSeed);
  EXPECT_EQ(r.Below(GetParam().n), GetParam().first) << GetParam().why;
}

// The rejection limit is the largest multiple of n up to 2^32: 4294967290 for 10, but 2^32 itself
// for 1 and 2^31, which needs 64 bits.
const BelowCase kBelowCases[] = {
    {1, 0, "one value"},
    {10, 2, "3499211612 mod 10"},
    {7, 1, "3499211612 mod 7; 2^32 mod 7 = 4 leaves it below the limit"},
    {2147483648u, 1351727964, "3499211612 - 2^31: a power of two rejects nothing"},
    {3221225472u, 581869302,
     "n = 3 x 2^30: 3499211612 lies in the partial block above 3 x 2^30 and is drawn again"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MonkeyRandomBelow, ::testing::ValuesIn(kBelowCases));

TEST(MonkeyRandom, DrawsFollowTheEngineOneOutputEach) {
  MonkeyRandom r(kDefaultSeed);
  EXPECT_EQ(r.Below(7), 1u);  // 3499211612 mod 7
  EXPECT_EQ(r.Below(7), 0u);  // 581869302 mod 7
  EXPECT_EQ(r.Below(7), 1u);  // 3890346734 mod 7
}

TEST(MonkeyRandom, BetweenShiftsBelowAndIncludesBothEnds) {
  MonkeyRandom r(kDefaultSeed);
  EXPECT_EQ(r.Between(-3, 3), -2);  // -3 + 3499211612 mod 7
  // A range of one value still uses up an engine output, through Below(1).
  EXPECT_EQ(r.Between(5, 5), 5);
  std::set<int> seen;
  // With a fixed seed these 200 draws repeat exactly, so a missing value is never bad luck.
  for (int i = 0; i < 200; ++i) {
    const int v = r.Between(1, 3);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(MonkeyRandom, ChanceOfNoneAndOfAll) {
  MonkeyRandom r(kDefaultSeed);
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(r.Chance(0));
    EXPECT_TRUE(r.Chance(100));
  }
  // The loop has used 200 outputs; the known ones need a new engine.
  MonkeyRandom fresh(kDefaultSeed);
  EXPECT_TRUE(fresh.Chance(13));  // 3499211612 mod 100 = 12
  // A draw equal to the percentage counts as false: 2 < 2 fails.
  EXPECT_FALSE(fresh.Chance(2));  // 581869302 mod 100 = 2
}

TEST(MonkeyRandom, StreamSeedsOfARunDifferAndRepeat) {
  std::set<uint32_t> seeds;
  for (uint32_t run = 0; run < 4; ++run)
    for (uint32_t i = 0; i < 250; ++i) seeds.insert(StreamSeed(run, i));
  // The set drops duplicates, so 4 x 250 entries mean no collision here; seeds cut to 32 bits
  // cannot promise that for all pairs.
  EXPECT_EQ(seeds.size(), 1000u);
  EXPECT_EQ(StreamSeed(1, 17), StreamSeed(1, 17));
}

}  // namespace
}  // namespace qx415::monkey
