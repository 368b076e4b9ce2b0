/*
 * Powers on a TestMachine and checks how screen row 1 begins.
 */
#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace qx415 {
namespace {

TEST(MachineSmoke, PowersOnAtTheDosPrompt) {
  testing::TestMachine m;
  EXPECT_EQ(m.Row(1).substr(0, 9), "C:\\>QX415");
}

}  // namespace
}  // namespace qx415
