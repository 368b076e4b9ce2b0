#pragma once
// The demonstration's menus on a test machine: the full-screen window with
// the bar on its top frame row, and pull-down windows below it.

#include <gtest/gtest.h>

#include <cstdint>

#include <qx415/menus/bar_menu.h>
#include <qx415/menus/linking.h>
#include <qx415/menus/pop_menu.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "support/toolkit_test.h"

namespace qx415::testing {

constexpr int16_t kWinAttr = 0x70;
constexpr int16_t kHiAttr = 0x07;
constexpr int16_t kHotAttr = 0x7F;
constexpr int16_t kOffAttr = 0x78;
constexpr int16_t kFrameAttr = 0x71;

inline BarMenuRec MainBar() {
  BarMenuRec bar;
  bar.Items = {"Frames", "Titles", "Shadows", "Demos", "Quit"};
  bar.PullDown = "00110";
  bar.Count = 5;
  bar.Default = 1;
  bar.HiAttr = kHiAttr;
  bar.HotAttr = kHotAttr;
  bar.Spacing = 8;
  bar.RowOffset = 0;
  bar.HotKeys = true;
  return bar;
}

inline PopMenuRec ShadowsPop() {
  PopMenuRec pop;
  pop.Items = {"Flat         (   0)", "Reattribute  (1, 2)", "Solid        (3, 4)", "Light Hatch  (5, 6)",
               "Medium Hatch (7, 8)", "Heavy Hatch  (9,10)", "Activate Items 3,6 ", "Deact. Items   3,6 "};
  pop.Active = "11011011";
  pop.Count = 8;
  pop.HiAttr = kHiAttr;
  pop.HotAttr = kHotAttr;
  pop.OffAttr = kOffAttr;
  pop.HiStyle = 1;
  pop.HotKeys = true;
  return pop;
}

inline PopMenuRec DemosPop() {
  PopMenuRec pop;
  pop.Items = {"Pop Windows       ", "Zoom Windows      ", "List / File Window", "DOS Utilities     ",
               "Field Input       "};
  pop.Active = "11111";
  pop.Count = 5;
  pop.HiAttr = kHiAttr;
  pop.HotAttr = kHotAttr;
  pop.OffAttr = kOffAttr;
  pop.HiStyle = 1;
  pop.HotKeys = true;
  return pop;
}

// Items on the main bar: columns and lengths, index 1 to 5.
constexpr int kBarCol[] = {0, 9, 23, 37, 52, 65};
constexpr int kBarLen[] = {0, 6, 6, 7, 5, 4};

// A pull-down window 30 columns wide: frame columns 30 and 59, interior
// rows 4 to 11, and items of 18 or 19 characters start at column 36.
constexpr int16_t kPopTop = 3, kPopLeft = 30, kPopHeight = 10, kPopWidth = 30;
constexpr int kPopItemCol = 36;
inline void OpenPullDown() {
  OpenWindow(kPopTop, kPopLeft, kPopHeight, kPopWidth, kWinAttr, kFrameAttr, 1, 0, 0, 0);
}

class MenuTest : public ToolkitTest {
 protected:
  explicit MenuTest(const Profile& profile = Profile::Vga()) : ToolkitTest(profile) {
    OpenWindow(1, 1, 25, 80, kWinAttr, kWinAttr, 0, 0, 0, 0);
  }

  // Every cell of `len` columns from `col` on `row` has `attr`.
  bool AllAttr(int row, int col, int len, int attr) const {
    return m.View().AllAttr(row, col, 1, len, static_cast<uint8_t>(attr));
  }
  // The bar item drawn in HiAttr; 0 for none, -1 for more than one.
  int HighlightedBarItem() const {
    int found = 0;
    for (int k = 1; k <= 5; ++k)
      if (AllAttr(1, kBarCol[k], kBarLen[k], kHiAttr)) found = found == 0 ? k : -1;
    return found;
  }
};

}  // namespace qx415::testing
