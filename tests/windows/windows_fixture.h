#pragma once
// A machine with the console and the window stack started, and a screen
// full of a known pattern so that every restored cell can be checked.

#include <gtest/gtest.h>

#include <utility>

#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include "support/test_machine.h"

namespace qx415::testing {

class WindowsTest : public ::testing::Test {
 protected:
  explicit WindowsTest(const Profile& profile = Profile::Vga()) : m(profile) {
    ConsoleStartup();
    FillPattern();
    InitWindows();
  }

  // Every cell a different mix of character and attribute.
  void FillPattern() {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        PutStr(static_cast<int16_t>(r), static_cast<int16_t>(c),
               std::string(1, static_cast<char>('a' + (r * 3 + c) % 26)),
               static_cast<int16_t>((r + c) % 7 + 1));
  }
  // A plain background: '.' in attribute 07h.
  void FillPlain() { FillArea(1, 1, 25, 80, '.', 0x07); }

  std::pair<int, int> ScreenCursor() { return {m.machine().Bda(0x51) + 1, m.machine().Bda(0x50) + 1}; }
  static std::pair<int, int> WindowCursor() { return {CursorCol(), CursorRow()}; }
  int32_t MemAvail() { return m.machine().heap().MemAvail(); }

  static void ExpectTextWindow(int left, int top, int right, int bottom) {
    const TextWindowRec w = TextWindow();
    EXPECT_EQ(w.Left, left);
    EXPECT_EQ(w.Top, top);
    EXPECT_EQ(w.Right, right);
    EXPECT_EQ(w.Bottom, bottom);
  }

  TestMachine m;
};

}  // namespace qx415::testing
