/*
 * Checks how a halted Machine runs its chain of exit procedures. The fixture links two handlers:
 * each has the procedure installed before it saved, and when run it logs its name in the shared
 * vector and puts the saved one back. Halt and RunError then run whatever procedure is installed
 * until none is left, and end in a thrown ProgramHalted that carries the exit code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

std::vector<std::string> ran;
ExitProc before_first = nullptr;
ExitProc before_second = nullptr;

void FirstHandler() {
  ran.push_back("first");
  Machine::Current().set_exit_proc(before_first);
}

void SecondHandler() {
  ran.push_back("second");
  Machine::Current().set_exit_proc(before_second);
}

class ExitChainTest : public ::testing::Test {
 protected:
  ExitChainTest() {
    ran.clear();
    // Each save must come before the matching install. The other way round a handler would put
    // itself back and the one below would not be reached.
    before_first = pc.exit_proc();
    pc.set_exit_proc(FirstHandler);
    before_second = pc.exit_proc();
    pc.set_exit_proc(SecondHandler);
  }
  Machine pc{Profile::Vga()};
};

TEST_F(ExitChainTest, HandlersRunLastInstalledFirstEachHandingOn) {
  try {
    pc.Halt(7);
    FAIL() << "Halt returned";
  } catch (const ProgramHalted& h) {
    EXPECT_EQ(h.code, 7);
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  EXPECT_TRUE(pc.halted());
  EXPECT_EQ(pc.exit_code(), 7);
  EXPECT_EQ(pc.exit_proc(), nullptr);
}

TEST_F(ExitChainTest, ChainRunsOnceEvenIfTheProgramHaltsAgain) {
  EXPECT_THROW(pc.Halt(0), ProgramHalted);
  try {
    pc.Halt(5);
  } catch (const ProgramHalted& h) {
    EXPECT_EQ(h.code, 0);  // the first end stands
  }
  // Both handlers ran and unlinked themselves during Halt(0), so Halt(5) finds an empty chain and
  // the count stays 2 instead of becoming 4.
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ExitChainTest, RuntimeErrorReportsOnStandardErrorThenRunsTheChain) {
  ::testing::internal::CaptureStderr();
  int code = -1;
  try {
    pc.RunError(201, "range check");
  } catch (const ProgramHalted& h) {
    code = h.code;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 201);
  EXPECT_NE(err.find("range check"), std::string::npos);
  EXPECT_NE(err.find("201"), std::string::npos);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace qx415
