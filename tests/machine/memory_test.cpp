/*
 * Checks how segment:offset pairs become addresses in a memory of one megabyte, and what happens
 * at the edges. Words wrap inside their segment, while segment times sixteen plus offset wraps at
 * the megabyte. Span does not wrap: it gives a null pointer for a range that runs over the end.
 */
#include <qx415/machine/memory.h>

#include <gtest/gtest.h>

namespace qx415 {
namespace {

struct LinearCase {
  uint16_t seg, off;
  uint32_t linear;
};
void PrintTo(const LinearCase& c, std::ostream* os) {
  *os << std::hex << std::uppercase << c.seg << ":" << c.off;
}

class LinearTest : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearTest, SegmentTimesSixteenPlusOffsetInsideTheMegabyte) {
  const LinearCase c = GetParam();
  EXPECT_EQ(Memory::Linear(c.seg, c.off), c.linear);
  EXPECT_EQ((FarPtr{c.seg, c.off}.Linear()), c.linear);
}

// 1234:5678 is 12340h + 5678h = 179B8h. FFFF:0010 comes to 100000h, one past the top, and wraps to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LinearTest,
    ::testing::Values(LinearCase{0x0000, 0x0000, 0x00000}, LinearCase{0x1234, 0x5678, 0x179B8},
                      LinearCase{0xB800, 0xFFFF, 0xC7FFF}, LinearCase{0xFFFF, 0x000F, 0xFFFFF},
                      LinearCase{0xFFFF, 0x0010, 0x00000}, LinearCase{0xFFFF, 0xFFFF, 0x0FFEF}));

TEST(MemoryTest, WordAtTheLastOffsetWrapsToTheSegmentStart) {
  Memory mem;
  // The high byte goes to 1000:0000, not on to 20000h.
  mem.SetWord(0x1000, 0xFFFF, 0xABCD);
  EXPECT_EQ(mem.At(0x1FFFF), 0xCD);
  EXPECT_EQ(mem.At(0x10000), 0xAB);
  EXPECT_EQ(mem.At(0x20000), 0x00);
  EXPECT_EQ(mem.Word(0x1000, 0xFFFF), 0xABCD);
}

TEST(MemoryTest, ByteAccessAtTheTopOfTheMegabyteWrapsToZero) {
  Memory mem;
  mem.SetByte(0xFFFF, 0x0012, 0x5A);
  EXPECT_EQ(mem.At(0x00002), 0x5A);
  mem.SetAt(kMemorySize + 7, 0x77);  // linear addresses wrap as well
  EXPECT_EQ(mem.At(7), 0x77);
}

TEST(MemoryTest, SpanOnlyCoversRangesInsideTheMegabyte) {
  Memory mem;
  EXPECT_NE(mem.Span(0, kMemorySize), nullptr);
  EXPECT_NE(mem.Span(kMemorySize - 4, 4), nullptr);
  EXPECT_EQ(mem.Span(kMemorySize - 4, 5), nullptr);
  EXPECT_EQ(mem.Span(kMemorySize, 1), nullptr);
  // Start plus length overflows 32 bits to 0Fh, which a plain comparison of the sum would accept.
  EXPECT_EQ(mem.Span(0x10, 0xFFFFFFFFu), nullptr);
}

TEST(MemoryTest, FarFromLinearIsNormalised) {
  const FarPtr p = FarFromLinear(0xB8123);
  EXPECT_EQ(p.seg, 0xB812);
  EXPECT_EQ(p.off, 0x3);
  EXPECT_EQ(p.Linear(), 0xB8123u);
}

}  // namespace
}  // namespace qx415
