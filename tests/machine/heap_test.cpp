/*
 * Pins down the allocation rules on a bare heap of 4096 bytes at linear 0x1000 to 0x2000, then
 * through a whole Machine. Sizes are rounded up to eight bytes; a request goes to a free block
 * that fits, else to the top, which moves up. Freeing joins neighbours and lowers the top when the
 * block touches it, and Release drops what lies above a mark. Addresses are compared as linear
 * numbers, whatever segment and offset they came in.
 */
#include <qx415/machine/heap.h>

#include <gtest/gtest.h>

#include <string>

#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

class HeapTest : public ::testing::Test {
 protected:
  HeapTest() { heap.Reset(0x1000, 0x2000); }
  // A failed request is recorded but doesn't stop the test, so the address means something only
  // for a size that fits.
  uint32_t Get(uint32_t size) {
    FarPtr p;
    EXPECT_TRUE(heap.TryGet(size, p));
    return p.Linear();
  }
  Heap heap;
};

TEST_F(HeapTest, BlocksFollowEachOtherRoundedUpToEightBytes) {
  EXPECT_EQ(heap.MemAvail(), 0x1000);
  EXPECT_EQ(Get(10), 0x1000u);
  EXPECT_EQ(Get(8), 0x1010u);
  EXPECT_EQ(Get(1), 0x1018u);
  // The 10 bytes take 16 and the other two requests take 8 each: 32 in all.
  EXPECT_EQ(heap.MemAvail(), 0x1000 - 32);
}

TEST_F(HeapTest, RequestLargerThanTheRestFailsAndTakesNothing) {
  Get(0x0F00);
  FarPtr p;
  EXPECT_FALSE(heap.TryGet(0x0101, p));
  EXPECT_EQ(heap.MemAvail(), 0x100);
  EXPECT_TRUE(heap.TryGet(0x100, p));
  EXPECT_EQ(heap.MemAvail(), 0);
}

TEST_F(HeapTest, RequestNearFourGigabytesFailsInsteadOfRoundingToNothing) {
  FarPtr p;
  // Rounded up in 32 bits, both sizes would wrap to 0 (0xFFFFFFF9 + 7 = 0x100000000) and seem to
  // fit.
  EXPECT_FALSE(heap.TryGet(0xFFFFFFFFu, p));
  EXPECT_FALSE(heap.TryGet(0xFFFFFFF9u, p));
  EXPECT_EQ(heap.MemAvail(), 0x1000);
  const uint32_t a = Get(16);
  heap.Free(FarFromLinear(a), 0xFFFFFFFFu);  // not a size it handed out
  EXPECT_EQ(heap.MemAvail(), 0x1000 - 16);
}

TEST_F(HeapTest, NeighbouringFreeBlocksMerge) {
  const uint32_t a = Get(16);
  const uint32_t b = Get(16);
  const uint32_t c = Get(16);
  Get(16);  // keeps b and c below the top
  heap.Free(FarFromLinear(c), 16);
  heap.Free(FarFromLinear(a), 16);
  heap.Free(FarFromLinear(b), 16);  // joins a and c into one block of 48
  // The four blocks put the top 64 bytes up, and the space above it is larger than the joined 48.
  // MemAvail counts both, so only the last 16 bytes are missing.
  EXPECT_EQ(heap.MaxAvail(), 0x1000 - 64);
  EXPECT_EQ(heap.MemAvail(), 0x1000 - 16);
  EXPECT_EQ(Get(48), a);
}

TEST_F(HeapTest, FreeBlockIsReusedBeforeTheTop) {
  const uint32_t a = Get(32);
  Get(16);
  heap.Free(FarFromLinear(a), 32);
  // The 32 free bytes are split: 24 go here, and the 8 left over stay free for the next request.
  EXPECT_EQ(Get(24), a);
  EXPECT_EQ(Get(8), a + 24);
}

TEST_F(HeapTest, FreeingTheTopBlockGivesItBackToTheTop) {
  Get(16);
  const uint32_t b = Get(16);
  const uint32_t c = Get(16);
  heap.Free(FarFromLinear(b), 16);
  heap.Free(FarFromLinear(c), 16);
  // The top was 0x1030. Freeing c brings it down past the already free b as well, to 0x1010.
  EXPECT_EQ(heap.Top(), b);
  EXPECT_EQ(heap.MaxAvail(), 0x1000 - 16);
}

TEST_F(HeapTest, ForeignAddressesAreNotFreed) {
  Get(16);
  const int32_t avail = heap.MemAvail();
  heap.Free(FarFromLinear(0x0800), 16);  // below the heap
  heap.Free(FarFromLinear(0x1800), 16);  // above the top
  EXPECT_EQ(heap.MemAvail(), avail);
}

TEST_F(HeapTest, ReleaseGivesBackEverythingTakenAfterTheMark) {
  const uint32_t a = Get(16);
  const FarPtr mark = heap.Mark();
  const int32_t avail = heap.MemAvail();
  Get(100);
  const uint32_t c = Get(40);
  // Leaves a free block above the mark. Release has to forget it too, or its bytes would count
  // both as free block and as space above the top.
  heap.Free(FarFromLinear(c), 40);
  Get(200);
  heap.Release(mark);
  EXPECT_EQ(heap.MemAvail(), avail);
  EXPECT_EQ(Get(8), a + 16);
}

TEST_F(HeapTest, ReleaseCutsAFreeBlockThatStraddlesTheMark) {
  Get(16);
  const uint32_t b = Get(32);
  const FarPtr mark = heap.Mark();  // just after b
  Get(16);
  heap.Free(FarFromLinear(b), 32);
  heap.Release(mark);
  // b is free and lies right below the mark, so the top comes down to it.
  EXPECT_EQ(heap.Top(), b);
  EXPECT_EQ(heap.MemAvail(), 0x1000 - 16);
}

TEST(HeapOverflow, EndsTheProgramWithRuntimeError203) {
  Machine pc(Profile::Vga());
  ::testing::internal::CaptureStderr();
  int code = -1;
  try {
    // More than the 640 KB of conventional memory. Where TryGet returns false, HeapGet ends the
    // program.
    pc.HeapGet(700 * 1024);
  } catch (const ProgramHalted& h) {
    code = h.code;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 203);
  EXPECT_EQ(pc.exit_code(), 203);
  EXPECT_NE(err.find("heap overflow"), std::string::npos) << err;
  EXPECT_NE(err.find("203"), std::string::npos) << err;
}

TEST(MachineHeap, MemAvailIsConventionalMemoryAboveTheProgram) {
  Profile profile;
  profile.memory_kb = 256;
  Machine small(profile);
  const int32_t avail = small.heap().MemAvail();
  EXPECT_EQ(static_cast<uint32_t>(avail), 256u * 1024 - small.heap().Origin());
  const FarPtr p = small.HeapGet(1000);
  // 1000 is a multiple of eight, so rounding adds nothing to the difference.
  EXPECT_EQ(small.heap().MemAvail(), avail - 1000);
  small.HeapFree(p, 1000);
  EXPECT_EQ(small.heap().MemAvail(), avail);
}

}  // namespace
}  // namespace qx415
