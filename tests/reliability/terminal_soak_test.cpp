// The soak of the terminal program, at a length the suite can afford: a
// short soak of each of a few seeds (monkey --soak SEC runs a long one).

#include "reliability/terminal_soak.h"

#include <gtest/gtest.h>

#include <string>

#include "reliability/monkey_fixture.h"

#ifdef QX415_PROGRAM_qx415

namespace qx415::soak {
namespace {

class TerminalSoak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TerminalSoak, KeepsEveryPropertyUnderRandomInputAndResizes) {
  monkey::FixtureDrive drive;
  SoakOptions options;
  options.program = QX415_PROGRAM_qx415;
  options.drive = drive.root();
  options.seed = GetParam();
  options.wall_ms = 800;
  const SoakResult r = RunSoak(options);
  EXPECT_TRUE(r.passed) << r.problem;
  // The soak must really have fed the program and made it redraw.
  EXPECT_GT(r.events, 100);
  EXPECT_GT(r.resizes, 5);
  RecordProperty("events", static_cast<int>(r.events));
  RecordProperty("resizes", r.resizes);
  RecordProperty("ctrl_c_ms", r.ctrl_c_ms);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TerminalSoak, ::testing::Values(1u, 2u, 3u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace qx415::soak

#endif  // QX415_PROGRAM_qx415
