/*
 * Checks that a Demos item with no demonstration behind it opens a message that stays until a key
 * and then gives the pull-down back.
 */
#include <gtest/gtest.h>

#include <string>

#include "demo_run.h"

namespace qx415 {
namespace {

using testing::DemoRun;

struct PendingCase {
  const char* key;
  const char* title;
  int title_col;
};

class PendingDemo : public ::testing::TestWithParam<PendingCase> {};

TEST_P(PendingDemo, SaysItIsNotAvailableYetUntilAKey) {
  const PendingCase& c = GetParam();
  DemoRun run;
  EXPECT_FALSE(run.Run(std::string("\"x\" \"D\" \"") + c.key + "\" screen Space screen"));
  ASSERT_EQ(run.screens.size(), 2u);
  const testing::Snapshot& s = run.screens[0];
  // Bar, pull-down and message make three; Space closes the message alone, which leaves two in the
  // second snapshot.
  EXPECT_EQ(s.windows, 3);
  const std::string title = c.title;
  EXPECT_EQ(s.Text(9, c.title_col, static_cast<int>(title.size())), title);
  EXPECT_EQ(s.Text(11, 20, 40), "This demonstration is not available yet.");
  EXPECT_EQ(s.Text(25, 27, 28), "Press any key to continue...");
  EXPECT_EQ(run.screens[1].windows, 2);
}

INSTANTIATE_TEST_SUITE_P(Items, PendingDemo,
                         ::testing::Values(PendingCase{"F", " Field Input ", 34}));

}  // namespace
}  // namespace qx415
