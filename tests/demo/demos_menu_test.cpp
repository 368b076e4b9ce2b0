/*
 * Runs the demonstration from scripted keys and checks the screens of its pull-down menu and of
 * the items started from it. Each script ends while the program still waits for a key, so a run
 * that returns false is the expected end. The keys "x" and "D" lead to the pull-down, and
 * snapshots are kept at each screen word and after timed pauses. Comparing the snapshots before
 * and after an item shows whether it put the screen back.
 */
#include <gtest/gtest.h>

#include <string>

#include <qx415/windows/stack.h>
#include "demo/main_menu.h"
#include "demo_run.h"

namespace qx415 {
namespace {

using testing::DemoRun;
using testing::Snapshot;

TEST(ShowDemos, PullDownUnderTheBarEntry) {
  DemoRun run;
  EXPECT_FALSE(run.Run("\"x\" \"D\" screen"));
  ASSERT_EQ(run.screens.size(), 1u);
  const Snapshot& s = run.screens[0];
  EXPECT_EQ(s.windows, 2);
  EXPECT_EQ(s.Text(2, 46, 22), "┌" + testing::Repeat("─", 20) + "┐");
  EXPECT_EQ(s.Text(8, 46, 22), "└" + testing::Repeat("─", 20) + "┘");
  EXPECT_TRUE(s.AllAttr(3, 44, 7, 2, 0x08));   // left strip, rows 3-9
  EXPECT_TRUE(s.AllAttr(9, 44, 1, 22, 0x08));  // bottom strip, columns 44-65
  // The shadow lies two columns to the left and one row down: the box takes columns 46-67 and the
  // strip 44-65, so column 66 is the first one past it.
  EXPECT_EQ(s.Attr(9, 66), 0x17);
  const char* items[] = {"Pop Windows       ", "Zoom Windows      ", "List / File Window",
                         "DOS Utilities     ", "Field Input       "};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Text(3 + i, 48, 18), items[i]) << "item " << i + 1;
  EXPECT_TRUE(s.AllAttr(3, 47, 1, 20, 0x07));
  // The rows without the highlight give their first letter an attribute of its own.
  for (int row = 4; row <= 7; ++row) {
    EXPECT_EQ(s.Attr(row, 48), 0x7F) << "row " << row;
    EXPECT_EQ(s.Attr(row, 49), 0x70) << "row " << row;
  }
}

struct SequenceWindow {
  int top, left;
  const char* corner;
  uint8_t frame_attr;
};
// The caption window, then the windows that pop or zoom over it.
const SequenceWindow kSequence[] = {
    {8, 8, "╔", 0x5F}, {5, 5, "╔", 0x2E}, {13, 15, "╒", 0x3F}, {7, 33, "┌", 0x5E}, {7, 20, "╔", 0x4E},
};

class WindowSequence : public ::testing::Test {
 protected:
  // `item_keys` chooses the item from the pull-down; screens[0] is the
  // pull-down just before, [1] the prompt, [2] the pull-down after.
  void RunItem(const char* item_keys, const char* before_keys = "") {
    // Space answers the prompt the item ends with, so its windows are closed before the last
    // snapshot.
    ASSERT_FALSE(
        run.Run(std::string("\"x\" \"D\" ") + before_keys + " screen " + item_keys + " screen Space screen"));
    ASSERT_EQ(run.screens.size(), 3u);
  }
  DemoRun run;
};

TEST_F(WindowSequence, PopShowsFourWindowsOneEvery2000Ms) {
  RunItem("\"P\"");
  // Each snapshot comes at the end of a pause, with one more window on the two already open: 3, 4,
  // then 5. The fourth window is followed by the prompt instead.
  ASSERT_EQ(run.pauses.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("pause " + std::to_string(k + 1));
    const Snapshot& s = run.pauses[k];
    EXPECT_EQ(s.windows, 3 + static_cast<int>(k));
    EXPECT_EQ(s.Text(kSequence[k].top, kSequence[k].left, 1), kSequence[k].corner);
    EXPECT_EQ(s.Attr(kSequence[k].top, kSequence[k].left), kSequence[k].frame_attr);
    EXPECT_EQ(s.countdowns, 0);
    if (k > 0) {
      const uint64_t step = s.now_us - run.pauses[k - 1].now_us;
      // The times are in microseconds: 2 seconds, with less than 10 ms allowed on top.
      EXPECT_GE(step, 2'000'000u);
      EXPECT_LT(step, 2'010'000u);
    }
  }
  EXPECT_EQ(run.pauses[0].Text(11, 30, 21), "Windows can be popped");
  EXPECT_EQ(run.pauses[0].Text(12, 32, 16), "onto the screen.");
  const Snapshot& prompt = run.screens[1];
  EXPECT_EQ(prompt.windows, 6);
  EXPECT_EQ(prompt.Text(7, 33, 1), "┌");
  EXPECT_EQ(prompt.Attr(8, 34), 0x5E);
  EXPECT_EQ(prompt.countdowns, 0);
  EXPECT_EQ(prompt.Text(25, 27, 28), "Press any key to continue...");
}

// Zoom steps by hand from each box's centre: 9 for 5,5,10,50; 10 for
// 13,15,10,60; 8 for 7,33,10,45; 7 for 7,20,12,40.
TEST_F(WindowSequence, ZoomShowsTheCaptionAtOnceThenFourGrowingWindows) {
  RunItem("Enter", "Down");
  ASSERT_EQ(run.pauses.size(), 4u);
  // Running sums of the steps above: 9, 9 + 10 = 19, 19 + 8 = 27, then 27 + 7 = 34 at the prompt.
  // The first is 0 because the caption does not zoom.
  const int countdowns_at_pause[] = {0, 9, 19, 27};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE("pause " + std::to_string(k + 1));
    const Snapshot& s = run.pauses[k];
    EXPECT_EQ(s.windows, 3 + static_cast<int>(k));
    EXPECT_EQ(s.Text(kSequence[k].top, kSequence[k].left, 1), kSequence[k].corner);
    EXPECT_EQ(s.countdowns, countdowns_at_pause[k]);
  }
  EXPECT_EQ(run.pauses[0].Text(11, 30, 21), "Windows can be zoomed");
  const Snapshot& prompt = run.screens[1];
  EXPECT_EQ(prompt.windows, 7);
  EXPECT_EQ(prompt.countdowns, 34);
  EXPECT_EQ(prompt.Text(7, 20, 1), "╔");
  EXPECT_EQ(prompt.Attr(7, 20), 0x4E);
  EXPECT_EQ(prompt.Text(12, 31, 18), "HOW ABOUT THAT !!!");
  EXPECT_EQ(prompt.Attr(12, 31), 0x4F);
  EXPECT_TRUE(prompt.AllAttr(8, 18, 12, 2, 0x07));  // its left shadow, rows 8-19
}

TEST_F(WindowSequence, PopLeavesTheScreenAsItFoundIt) {
  RunItem("\"p\"");
  EXPECT_EQ(run.screens[2].windows, 2);
  EXPECT_TRUE(run.screens[2].Cells() == run.screens[0].Cells());
}

TEST_F(WindowSequence, ZoomLeavesTheScreenAsItFoundIt) {
  RunItem("Enter", "Down");
  EXPECT_EQ(run.screens[2].windows, 2);
  EXPECT_TRUE(run.screens[2].Cells() == run.screens[0].Cells());
}

struct HotLetterCase {
  const char* key;
  int16_t item;
  int16_t windows;  // at the item's first wait for a key, at least
};
void PrintTo(const HotLetterCase& c, std::ostream* os) { *os << "key " << c.key; }

class DemosHotLetter : public ::testing::TestWithParam<HotLetterCase> {};

TEST_P(DemosHotLetter, RunsItsItemAtOnce) {
  const HotLetterCase& c = GetParam();
  DemoRun run;
  // No item has this number, so a callback that did not run cannot pass.
  int16_t item_at_screen = -1;
  // Replaces the callback DemoRun set, so it has to keep the snapshot itself.
  run.m.frontend().on_screen = [&](Machine&) {
    item_at_screen = DemosMenu.Current;
    run.screens.push_back(run.Now());
  };
  EXPECT_FALSE(run.Run(std::string("\"x\" \"D\" \"") + c.key + "\" screen"));
  ASSERT_EQ(run.screens.size(), 1u);
  EXPECT_EQ(item_at_screen, c.item);
  EXPECT_GE(run.screens[0].windows, c.windows);
}

// The 6 and 7 are the window counts at the prompts of the two sequences; 3 is the two already open
// and at least one more.
const HotLetterCase kHotLetters[] = {
    {"P", 1, 6}, {"p", 1, 6}, {"Z", 2, 7}, {"z", 2, 7}, {"L", 3, 3},
    {"l", 3, 3}, {"D", 4, 3}, {"d", 4, 3}, {"F", 5, 3}, {"f", 5, 3},
};

INSTANTIATE_TEST_SUITE_P(Keys, DemosHotLetter, ::testing::ValuesIn(kHotLetters), [](const auto& info) {
  // Test names must be unique and may not hold punctuation: P and p become PCapital and pSmall.
  const char k = info.param.key[0];
  return std::string(1, k) + (k >= 'a' ? "Small" : "Capital");
});

TEST(ShowDemos, ThePullDownIsBackOnTheItemJustRun) {
  DemoRun run;
  EXPECT_FALSE(run.Run("\"x\" \"D\" \"f\" Esc screen"));
  ASSERT_EQ(run.screens.size(), 1u);
  EXPECT_EQ(run.screens[0].windows, 2);
  // Field Input is the fifth item, so its row is 3 + 4 = 7; row 3 has lost the highlight.
  EXPECT_TRUE(run.screens[0].AllAttr(7, 47, 1, 20, 0x07));
  EXPECT_EQ(run.screens[0].Attr(3, 48), 0x7F);
}

struct ItemCase {
  const char* name;
  const char* reach;  // moves the highlight onto the item
  const char* run;    // runs it and leaves it
  friend void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
};

class DemosItemLeaves : public ::testing::TestWithParam<ItemCase> {};

TEST_P(DemosItemLeaves, TheScreenAsItFoundIt) {
  const ItemCase& c = GetParam();
  DemoRun run;
  // The first snapshot comes after the moves, with the highlight already on the item; taken
  // earlier, it could differ from the last one by the highlight alone.
  EXPECT_FALSE(run.Run(std::string("\"x\" \"D\" ") + c.reach + " screen " + c.run + " screen"));
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_EQ(run.screens[1].windows, 2);
  EXPECT_TRUE(run.screens[1].Cells() == run.screens[0].Cells());
}

// End goes to the fifth item and Up from there to the fourth; the first needs no move.
const ItemCase kItemCases[] = {
    {"PopWindows", "", "Enter Space"},
    {"ZoomWindows", "Down", "\"Z\" Space"},
    {"ListFileLeftAtTheNamePrompt", "Down Down", "\"l\" Esc"},
    {"DosUtilities", "End Up", "\"d\" Space Space"},
    {"FieldInput", "End", "\"F\" Esc"},
};

INSTANTIATE_TEST_SUITE_P(Items, DemosItemLeaves, ::testing::ValuesIn(kItemCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx415
