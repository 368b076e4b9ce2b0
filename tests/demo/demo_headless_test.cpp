/*
 * Plays key scripts against the headless program and checks the screens it dumps, together with
 * the exit code and the cursor shape. Each `screen` word in a script asks for a dump, and one more
 * is taken at the end, which End() returns. Rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/spawn_headless.h"

namespace qx415 {
namespace {

using testing::SpawnHeadless;

TEST(DemoHeadless, SplashOnMonoWithAMouse) {
  const auto run = SpawnHeadless({"--adapter", "mono", "--mouse"}, "screen");
  EXPECT_EQ(run.exit_code, 0);
  // An ASSERT, because dumps[0] is read next and must exist.
  ASSERT_GE(run.dumps.size(), 1u);
  const auto& splash = run.dumps[0];
  EXPECT_EQ(splash.Text(7, 38, 5), "QX415");
  EXPECT_EQ(splash.Text(8, 26, 29), "MONO monitor in video mode  7");
  EXPECT_EQ(splash.Text(9, 28, 25), "Mouse present and active.");
  EXPECT_EQ(splash.shape, "hidden");
}

TEST(DemoHeadless, MenuWithTheBarAndTheHelpLine) {
  const auto run = SpawnHeadless({"--attrs"}, "\"x\" screen");
  ASSERT_GE(run.dumps.size(), 1u);
  const auto& menu = run.dumps[0];
  const std::string gap(8, ' ');
  // The five names take 28 columns, the gaps before them 40 and the tail 12, which fills the 80
  // columns.
  EXPECT_EQ(menu.Row(1), gap + "Frames" + gap + "Titles" + gap + "Shadows" + gap + "Demos" + gap + "Quit" +
                             std::string(12, ' '));
  // Frames starts at 9 and wears the bar; Titles starts at 8 + 6 + 8 + 1 = 23 and shows the
  // attribute of an unselected first letter.
  EXPECT_EQ(menu.Attr(1, 9), 0x07);
  EXPECT_EQ(menu.Attr(1, 23), 0x7F);
  EXPECT_EQ(menu.Text(25, 14, 53), "Use arrow keys to change selection - Return to select");
  EXPECT_EQ(menu.Attr(25, 1), 0x30);
  EXPECT_EQ(menu.Attr(2, 1), 0x17);
}

TEST(DemoHeadless, QuitEndsWithExitCodeZeroOnTheFoundScreenAndNormalCursor) {
  const auto run = SpawnHeadless({"--attrs"}, "\"x\" \"q\"");
  EXPECT_EQ(run.exit_code, 0);
  // The script has no `screen` word, so the dump found here is the one made at the end.
  ASSERT_FALSE(run.dumps.empty());
  const auto& end = run.End();
  EXPECT_TRUE(end.end);
  EXPECT_EQ(end.shape, "normal");
  EXPECT_EQ(end.Row(1), "C:\\>QX415" + std::string(71, ' '));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(end.Row(row), std::string(80, ' ')) << row;
}

TEST(DemoHeadless, ARunThroughTheToursComesBackToTheBar) {
  const auto run = SpawnHeadless({"--attrs"},
                                 "\"x\" \"F\" screen Space \"T\" Space \"S\" \"a\" \"h\" screen Space Esc "
                                 "\"D\" \"p\" Space \"z\" screen Space Right screen Enter");
  EXPECT_EQ(run.exit_code, 0);
  const auto screens = run.Screens();
  // One screen for each of the four `screen` words; the final dump is not among them.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0].Text(5, 17, 11), "[ Style 0 ]");
  EXPECT_EQ(screens[0].Attr(5, 17), 0x2E);
  EXPECT_EQ(screens[1].Text(10, 35, 13), " HEAVY HATCH ");
  EXPECT_EQ(screens[1].Text(12, 6, 1), "▓");
  EXPECT_EQ(screens[2].Text(12, 31, 18), "HOW ABOUT THAT !!!");
  EXPECT_EQ(screens[3].Attr(1, 65), 0x07);  // Right from Demos: the bar on Quit
  // An open Demos pull-down has its corner ┌ in this cell, so the plain line shows that it was
  // closed.
  EXPECT_EQ(screens[3].Text(2, 46, 1), "─");
  EXPECT_EQ(run.End().shape, "normal");
}

}  // namespace
}  // namespace qx415
