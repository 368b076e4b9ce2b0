// qx415-headless --pointing: the demonstration with a mouse that points,
// clicked through its bar and the Demos pull-down; and without the option
// the same script gives the screens the mouse standing in for keys gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/spawn_headless.h"

namespace qx415 {
namespace {

using testing::HeadlessDump;
using testing::SpawnHeadless;

// Demos on the bar (columns 52-56), its pull-down's second item on row 4,
// Quit on the bar (columns 65-68).
constexpr const char* kOpenDemos = "Space point:1,52 click:left screen ";
constexpr const char* kZoom = "point:4,50 click:left screen ";
constexpr const char* kQuit = "point:1,65 click:left";

// Every row and attribute row of a dump, to compare two runs.
std::string Whole(const HeadlessDump& d) {
  std::string out = d.header + "\n";
  for (size_t r = 0; r < d.rows.size(); ++r)
    out += d.rows[r] + "\n" + (r < d.attrs.size() ? d.attrs[r] : "") + "\n";
  return out;
}

std::vector<std::string> Wholes(const testing::SpawnedRun& run) {
  std::vector<std::string> out;
  for (const HeadlessDump& d : run.dumps) out.push_back(Whole(d));
  return out;
}

TEST(E2ePointing, AClickOnDemosOpensItsPullDownOneOnAnItemRunsItAndOneOnQuitEnds) {
  const auto run = SpawnHeadless({"--pointing", "--attrs"}, std::string(kOpenDemos) + kZoom + kQuit);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::vector<HeadlessDump> screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.out;

  // The Demos pull-down (window 2, 46, 7, 22) under Demos, highlighted on
  // the bar, its first item highlighted across the interior.
  const HeadlessDump& demos = screens[0];
  EXPECT_EQ(demos.Text(1, 52, 5), "Demos");
  EXPECT_TRUE(demos.AttrRun(1, 52, 5, 0x07));
  EXPECT_EQ(demos.Text(3, 46, 22), "│ Pop Windows        │");
  EXPECT_TRUE(demos.AttrRun(3, 47, 20, 0x07));
  EXPECT_EQ(demos.Text(4, 46, 22), "│ Zoom Windows       │");
  EXPECT_EQ(demos.Text(8, 46, 22), "└────────────────────┘");

  // Zoom Windows: its fifth window (7, 20, 12, 40) with its caption on row
  // 5, and the prompt on the help line.
  const HeadlessDump& zoom = screens[1];
  EXPECT_EQ(zoom.Text(12, 31, 18), "HOW ABOUT THAT !!!");
  EXPECT_EQ(zoom.Text(25, 27, 28), "Press any key to continue...");
  EXPECT_TRUE(zoom.AttrRun(4, 47, 20, 0x07)) << "the pull-down's highlight went to Zoom Windows";

  // The click on Quit ended the prompt and went on to the bar: the program
  // ended as Quit's hot letter ends it.
  const auto by_keys = SpawnHeadless({"--attrs"}, "Space \"q\"");
  EXPECT_EQ(Whole(run.End()), Whole(by_keys.End()));
}

TEST(E2ePointing, AClickThatEndsAPromptActsOnlyOnWhatShowedThrough) {
  // Pop Windows; the click lands on its third window, over nothing the
  // pull-down has: the prompt ends and the pull-down waits again.
  const auto run = SpawnHeadless({"--pointing", "--attrs"},
                                 "Space point:1,52 click:left point:3,50 click:left "
                                 "point:20,70 click:left screen");
  const auto by_keys = SpawnHeadless({"--attrs"}, "Space \"d\" \"p\" Space screen");
  ASSERT_EQ(run.Screens().size(), 1u) << run.err;
  EXPECT_EQ(Whole(run.Screens()[0]), Whole(by_keys.Screens()[0]));
}

TEST(E2ePointing, WithoutTheOptionTheScriptGivesTheScreensOfThePartsMouse) {
  const std::string script = std::string(kOpenDemos) + kZoom + kQuit;
  // No mouse: the points and clicks go nowhere.
  EXPECT_EQ(Wholes(SpawnHeadless({"--attrs"}, script)),
            Wholes(SpawnHeadless({"--attrs"}, "Space screen screen")));
  // A mouse standing in for keys: each point far above the middle is Up,
  // each click Enter (Frames, then the end of its prompt, then Frames).
  EXPECT_EQ(Wholes(SpawnHeadless({"--mouse", "--attrs"}, script)),
            Wholes(SpawnHeadless({"--attrs"}, "Space Up Enter screen Up Enter screen Up Enter")));
}

}  // namespace
}  // namespace qx415
