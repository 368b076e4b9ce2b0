/*
 * Builds three demonstrations on the window stack: windows are opened over one another,
 * PressAnyKey holds the picture, and exactly as many are closed again. Tables drive the frame and
 * shadow screens, with one row for each style or menu item. ShowShadows keeps its pull-down open
 * underneath and loops over PopMenu until ShadowsMenu.Current lies outside 1 to 8. Its last two
 * items change the shared ShadowsMenu.Active, which is not put back on return.
 */
#include "demo/shows.h"

#include <array>
#include <string>

#include <qx415/menus/pop_menu.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "demo/main_menu.h"
#include "demo/press_any_key.h"

namespace qx415 {

namespace {

// Must equal the number of rows in kStylePlaces, because styles 0 to 16 index that table directly.
constexpr int16_t kFrameStyles = 17;

struct StylePlace {
  int16_t top, left, back;
};
// Four row bands, each later window over the earlier ones.
constexpr std::array<StylePlace, kFrameStyles> kStylePlaces = {{
    {5, 15, 2},
    {5, 34, 5},
    {5, 53, 3},
    {8, 5, 4},
    {8, 24, 3},
    {8, 43, 6},
    {8, 62, 5},
    {11, 15, 2},
    {11, 34, 7},
    {11, 53, 4},
    {14, 5, 7},
    {14, 24, 6},
    {14, 43, 5},
    {14, 62, 2},
    {17, 15, 3},
    {17, 34, 2},
    {17, 53, 7},
}};

// Always 11 characters: "[ Style 9 ]", "[ Style 10]".
std::string StyleTitle(int16_t style) {
  std::string number = std::to_string(style);
  if (number.size() < 2) number += ' ';
  return "[ Style " + number + "]";
}

void OpenStyleWindow(int16_t style) {
  const StylePlace& p = kStylePlaces[static_cast<size_t>(style)];
  const int16_t attr = MakeAttr(15, p.back);
  const int16_t shadow_attr = style == 0 ? 0x00 : 0x07;
  OpenWindow(p.top, p.left, 6, 15, attr, attr, style, shadow_attr, 1, 0);
  TitleWindow(2, MakeAttr(14, p.back), StyleTitle(style));
}

// Pops the top window each time, so the count must match the windows opened since.
void CloseWindows(int count) {
  for (int i = 0; i < count; ++i) CloseWindow();
}

std::string LocationTitle(int16_t location) { return "[ LOCATION " + std::to_string(location) + " ]"; }

// Both windows of a pair share the frame style and shadow attribute and can differ in shadow
// style.
struct ShadowPair {
  const char* title;
  int16_t frame_style, shadow_attr, left_style, right_style;
};
constexpr std::array<ShadowPair, 6> kShadowPairs = {{
    {" FLAT ", 1, 0x00, 0, 0},
    {" REATTRIBUTE ", 2, 0x07, 1, 2},
    {" SOLID ", 2, 0x00, 3, 4},
    {" LT. HATCH ", 2, 0x70, 5, 6},
    {" MED. HATCH ", 2, 0x70, 7, 8},
    {" HEAVY HATCH ", 2, 0x70, 9, 10},
}};

enum ShadowsItem : int16_t { kFlat = 1, kHeavyHatch = 6, kActivate = 7, kDeactivate = 8 };

// Items 3 (Solid) and 6 (Heavy Hatch) are the ones that can be switched.
void SetSwitchableItems(char state) {
  // Active counts from 0, so item 3 is at index 2 and item 6 at index 5.
  ShadowsMenu.Active[2] = state;
  ShadowsMenu.Active[5] = state;
}

void OpenShadowsPullDown() { OpenWindow(2, 32, 10, 23, MakeAttr(0, 7), MakeAttr(0, 7), 1, 0x08, 1, 0); }

// The pair of windows of item 1 to 6 over their backdrop, until a key.
void ShowShadowPair(int16_t item) {
  // Items count from 1 and rows from 0: item 4 takes row 3, the light hatch.
  const ShadowPair& p = kShadowPairs[static_cast<size_t>(item - 1)];
  const bool labelled = item != kFlat;
  OpenWindow(10, 4, 7, 74, 0x5F, 0x5F, 2, 0x00, 0, 0);
  TitleWindow(2, 0x5F, p.title);
  OpenWindow(11, 8, 10, 30, MakeAttr(15, 3), MakeAttr(0, 3), p.frame_style, p.shadow_attr, p.left_style, 0);
  if (labelled) CenterWin(7, "Left Shadow");
  OpenWindow(11, 43, 10, 30, MakeAttr(15, 7), MakeAttr(1, 7), p.frame_style, p.shadow_attr, p.right_style, 0);
  if (labelled) CenterWin(7, "Right Shadow");
  PressAnyKey();
  // The backdrop and the two windows on it; the pull-down below stays open for the next choice.
  CloseWindows(3);
}

}  // namespace

void ShowFrames() {
  for (int16_t style = 0; style < kFrameStyles; ++style) OpenStyleWindow(style);
  PressAnyKey();
  CloseWindows(kFrameStyles);
}

void ShowTitles() {
  const int16_t attr = MakeAttr(15, 5);
  OpenWindow(8, 8, 10, 68, attr, attr, 2, 0x00, 1, 0);
  CenterWin(3, "Titles may be placed in any of six different locations");
  CenterWin(4, "and in any color attribute!");
  for (int16_t location = 1; location <= 6; ++location) {
    // Locations 1 to 6 take foregrounds 10 to 15 on the window's own background 5, so location 3
    // is drawn in 12.
    TitleWindow(location, MakeAttr(static_cast<int16_t>(location + 9), 5), LocationTitle(location));
    Pause(1000);
  }
  PressAnyKey();
  CloseWindow();
}

void ShowShadows() {
  OpenShadowsPullDown();
  for (;;) {
    PopMenu(ShadowsMenu);
    const int16_t item = ShadowsMenu.Current;
    if (item >= kFlat && item <= kHeavyHatch)
      ShowShadowPair(item);
    else if (item == kActivate)
      SetSwitchableItems('1');
    else if (item == kDeactivate)
      SetSwitchableItems('0');
    else
      break;  // Esc, Left or Right
  }
  CloseWindow();
}

}  // namespace qx415
