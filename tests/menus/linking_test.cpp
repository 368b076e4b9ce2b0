#include <qx415/menus/linking.h>

#include <gtest/gtest.h>

#include <string>

#include <qx415/input/mouse.h>

#include "frontends/scripted/scripted_frontend.h"
#include "menus/menu_fixture.h"

namespace qx415 {
namespace {

using testing::DemosPop;
using testing::MainBar;
using testing::MenuTest;
using testing::OpenPullDown;
using testing::ShadowsPop;

constexpr int16_t kShadows = 3, kDemos = 4, kQuit = 5;

class Linking : public MenuTest {
 protected:
  explicit Linking(Profile profile = Profile::Vga()) : MenuTest(profile) {}

  // The bar's pull-down as the demonstration runs it: the window stays
  // open while chosen commands run and closes when PopMenu returns 0.
  void RunPullDown(PopMenuRec& pop, const char* script) {
    m.Script(script);
    OpenPullDown();
    // Esc and a sideways key both end this loop, since both give Current 0; PopOpen and PopStep
    // tell them apart afterwards.
    do PopMenu(pop);
    while (pop.Current != 0);
    CloseWindow();
  }

  BarMenuRec bar = MainBar();
  PopMenuRec shadows = ShadowsPop();
  PopMenuRec demos = DemosPop();
};

TEST_F(Linking, InitialisationClearsTheState) {
  BarActive = PopOpen = true;
  PopStep = 1;
  InitWindows();
  EXPECT_FALSE(BarActive);
  EXPECT_FALSE(PopOpen);
  EXPECT_EQ(PopStep, 0);
}

TEST_F(Linking, SidewaysInAPullDownOpensTheNeighbourWithoutAKey) {
  m.Script("Right Right Down");
  BarMenu(bar);
  ASSERT_EQ(bar.Current, kShadows);
  EXPECT_TRUE(BarActive);
  EXPECT_FALSE(PopOpen);

  RunPullDown(shadows, "Down Right");
  // Down moved from item 1 to 2, and leaving sideways stored that item in Last; with Current 0,
  // the next call starts from it.
  EXPECT_EQ(shadows.Last, 2);
  EXPECT_TRUE(PopOpen);
  EXPECT_EQ(PopStep, 1);

  BarMenu(bar);  // no key queued: it must not read one
  EXPECT_EQ(bar.Current, kDemos);
  EXPECT_EQ(PopStep, 0);
  EXPECT_EQ(HighlightedBarItem(), kDemos);

  RunPullDown(demos, "Left");
  EXPECT_EQ(PopStep, -1);
  BarMenu(bar);
  EXPECT_EQ(bar.Current, kShadows);

  // The Shadows pull-down starts again on the item it was left on.
  m.Script("Enter");
  OpenPullDown();
  PopMenu(shadows);
  EXPECT_EQ(shadows.Current, 2);
}

TEST_F(Linking, EnterKeepsThePullDownOpenAndEscReturnsToTheWaitingBar) {
  m.Script("End Left Down");
  BarMenu(bar);
  ASSERT_EQ(bar.Current, kDemos);
  // Two commands chosen, then Esc.
  RunPullDown(demos, "Enter Down \"d\" Esc");
  // Enter chose item 1 and left Last alone; the hot letter d chose item 4 and stored it, and Esc
  // did not change it.
  EXPECT_EQ(demos.Last, 4);
  EXPECT_FALSE(PopOpen);
  EXPECT_TRUE(BarActive);
  EXPECT_THROW(BarMenu(bar), ScriptEnded) << "the bar waits for a key";
  EXPECT_EQ(bar.Current, kDemos);
  EXPECT_EQ(HighlightedBarItem(), kDemos);
}

TEST_F(Linking, RightFromTheLastOwnerStopsOnQuitAndWaits) {
  bar.Current = kDemos;
  // Set by hand so that the bar returns on Demos with no key queued.
  PopOpen = true;
  BarMenu(bar);
  ASSERT_EQ(bar.Current, kDemos);
  RunPullDown(demos, "Right");
  m.Script("Left");  // back onto Demos: owns a pull-down, so the bar returns
  BarMenu(bar);
  EXPECT_EQ(bar.Current, kDemos);
  EXPECT_TRUE(m.frontend().Empty());
  EXPECT_EQ(PopStep, 0);
}

TEST_F(Linking, QuitStartWithStepLandsThereAndTakesEnter) {
  bar.Current = kDemos;
  PopOpen = true;
  PopStep = 1;
  m.Script("Enter");
  BarMenu(bar);
  EXPECT_EQ(bar.Current, kQuit);
  EXPECT_TRUE(m.frontend().Empty());
}

TEST_F(Linking, EscOnTheBarEndsSidewaysLeaving) {
  m.Script("Esc");
  BarMenu(bar);
  ASSERT_FALSE(BarActive);
  // Esc on the bar cleared BarActive, so Left and Right are ignored here and Enter takes item 1.
  m.Script("Left Right Enter");
  OpenPullDown();
  PopMenu(demos);
  EXPECT_EQ(demos.Current, 1);
  EXPECT_EQ(PopStep, 0);
}

TEST_F(Linking, AnEmptyPullDownClosesTheLink) {
  m.Script("Right Right Down");
  BarMenu(bar);
  shadows.Active = "00000000";
  // Set to true so that the clearing done by PopMenu shows. With no item enabled, it returns
  // without reading a key.
  PopOpen = true;
  OpenPullDown();
  PopMenu(shadows);
  CloseWindow();
  EXPECT_FALSE(PopOpen);
  EXPECT_THROW(BarMenu(bar), ScriptEnded) << "the bar waits for a key";
}

class LinkingWithoutMouse : public Linking {
 protected:
  LinkingWithoutMouse()
      : Linking([] {
          Profile p = Profile::Vga();
          p.mouse_driver = true;  // a driver that finds no mouse
          return p;
        }()) {}
};

TEST_F(LinkingWithoutMouse, KeysAloneDriveTheMenusWithoutDriverCalls) {
  const uint32_t calls = m.machine().MouseDriverCalls();
  // The one driver call was made during set-up; finding no mouse there must keep both menus from
  // calling the driver again.
  EXPECT_EQ(calls, 1u);
  m.Script("\"s\"");
  BarMenu(bar);
  RunPullDown(shadows, "Down Enter Esc");
  m.Script("Right Down");
  BarMenu(bar);
  RunPullDown(demos, "End Enter Esc");
  EXPECT_EQ(bar.Current, kDemos);
  EXPECT_EQ(demos.Last, 0);
  EXPECT_EQ(m.machine().MouseDriverCalls(), calls);
}

// With the mouse pointing. The fixture's pull-down has its items on rows 4
// to 11, interior columns 31 to 58; the bar's items start at columns 9,
// 23, 37, 52 and 65.
class PointingLinking : public Linking {
 protected:
  PointingLinking() : Linking(Profile::Vga().WithMouse()) { MousePointing = true; }

  // The bar left on Shadows with its pull-down to run, the pointer on
  // `row`, `col` before the first key.
  void OpenShadows(int row = 1, int col = 38) {
    m.Script("point:" + std::to_string(row) + "," + std::to_string(col) + " Right Right Down");
    BarMenu(bar);
    ASSERT_EQ(bar.Current, kShadows);
  }
};

TEST_F(PointingLinking, MovesOverThePullDownHighlightEnabledItemsOnly) {
  OpenShadows();
  OpenPullDown();
  const auto chosen = [&](const char* script) {
    m.Script(script);
    PopMenu(shadows);
    return shadows.Current;
  };
  EXPECT_EQ(chosen("point:5,40 point:6,40 Enter"), 2) << "Solid is disabled";
  EXPECT_EQ(chosen("point:6,30 point:20,40 point:1,38 Enter"), 2)
      << "the frame, below, the pull-down's own item";
  EXPECT_EQ(chosen("point:10,45 Enter"), 7);
  EXPECT_EQ(shadows.Last, 0) << "Enter leaves Last";
}

TEST_F(PointingLinking, AMoveOntoAnotherBarItemLeavesThePullDownForIt) {
  OpenShadows();
  RunPullDown(shadows, "point:5,40 point:1,40 point:1,53");
  EXPECT_EQ(shadows.Last, 2) << "the item highlighted, as Left and Right keep it";
  EXPECT_TRUE(PopOpen);
  EXPECT_EQ(PopJump, kDemos);
  BarMenu(bar);  // no event queued: it must not read one
  EXPECT_EQ(bar.Current, kDemos);
  EXPECT_EQ(PopJump, 0);
  EXPECT_EQ(HighlightedBarItem(), kDemos);

  // Onto Quit, which owns none: the bar waits there, and follows the
  // pointer back to Shadows, whose pull-down it opens at once.
  RunPullDown(demos, "point:1,66");
  m.Script("point:1,25 point:1,38");
  BarMenu(bar);
  EXPECT_EQ(bar.Current, kShadows);
  EXPECT_TRUE(m.frontend().Empty());
}

TEST_F(PointingLinking, AClickOnABarItemFromAPullDownChoosesIt) {
  OpenShadows(1, 66);  // the pointer rests on Quit while the keys open Shadows
  RunPullDown(shadows, "click:left");
  EXPECT_EQ(PopJump, kQuit);
  BarMenu(bar);  // the click was put back for the bar
  EXPECT_EQ(bar.Current, kQuit);
  EXPECT_TRUE(m.frontend().Empty());
}

TEST_F(PointingLinking, WithTheMenusUpTheBarTakesNoMoves) {
  m.Script("point:1,24 point:1,38 point:1,53 Enter");
  BarMenu(bar);
  EXPECT_EQ(bar.Current, 1);
}

}  // namespace
}  // namespace qx415
