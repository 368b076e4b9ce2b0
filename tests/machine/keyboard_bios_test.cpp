/*
 * Exercises the BIOS keyboard service, interrupt 0x16, on the key buffer that PushKey fills. A key
 * goes in as character and scan code and comes back in AX as low and high byte. Function 0x00
 * takes a key, 0x01 only looks, 0x02 reads the shift flags and 0x05 puts a key in.
 */
#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TestMachine;

class KeyboardBiosTest : public ::testing::Test {
 protected:
  Registers Call(uint8_t ah) {
    Registers r;
    r.set_ah(ah);
    pc.Interrupt(0x16, r);
    return r;
  }
  TestMachine m;
  Machine& pc = m.machine();
};

TEST_F(KeyboardBiosTest, FifteenKeysFitAndTheSixteenthIsDroppedWithABeep) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc.PushKey(static_cast<uint8_t>('a' + i), 0x10)) << i;
  EXPECT_EQ(m.frontend().tones(), 0);
  EXPECT_FALSE(pc.PushKey('!', 0x02));
  EXPECT_EQ(m.frontend().tones(), 1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Call(0x00).al(), 'a' + i);
  EXPECT_FALSE(pc.KeyBuffered());
}

TEST_F(KeyboardBiosTest, KeyTestPeeksAndReadTakes) {
  pc.PushKey('x', 0x2D);
  Registers r = Call(0x01);
  EXPECT_FALSE(r.zero());
  EXPECT_EQ(r.ax, 0x2D78);
  EXPECT_TRUE(pc.KeyBuffered());
  r = Call(0x00);
  EXPECT_EQ(r.ax, 0x2D78);
  EXPECT_FALSE(pc.KeyBuffered());
  m.Script("wait:10");
  EXPECT_TRUE(Call(0x01).zero());
}

TEST_F(KeyboardBiosTest, RingKeepsTheOrderAcrossItsEnd) {
  // Eighty keys pass through a buffer that holds 15, so its positions wrap several times while no
  // more than two keys wait.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(pc.PushKey(static_cast<uint8_t>(round), 0x01));
    ASSERT_TRUE(pc.PushKey(static_cast<uint8_t>(round + 100), 0x01));
    EXPECT_EQ(Call(0x00).al(), round);
    EXPECT_EQ(Call(0x00).al(), round + 100);
  }
}

TEST_F(KeyboardBiosTest, StuffingIntoAFullBufferReportsFailure) {
  for (int i = 0; i < 15; ++i) pc.PushKey('k', 0x25);
  Registers r;
  r.set_ah(0x05);
  // CH is the scan code and CL the character, here 'a'. AL comes back as 1 because the buffer is
  // full.
  r.cx = 0x1E61;
  pc.Interrupt(0x16, r);
  EXPECT_EQ(r.al(), 1);
}

TEST_F(KeyboardBiosTest, ShiftFlagsComeFromTheDataArea) {
  pc.SetBda(0x17, 0x23);
  EXPECT_EQ(Call(0x02).al(), 0x23);
}

}  // namespace
}  // namespace qx415
