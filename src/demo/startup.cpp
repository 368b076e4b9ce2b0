/*
 * Brings the program from its first call to the point where the main menu can run. StartUp readies
 * the console, the window stack and the menus, then covers the screen with a full-screen window
 * whose closing later restores what was there. The desktop is drawn into that window, and the
 * splash lies above it until a key or the poll limit ends the wait.
 */
#include "demo/startup.h"

#include <array>

#include <qx415/input/mouse.h>
#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/shared/numbers.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "demo/main_menu.h"

namespace qx415 {

namespace {

// Indexed by the adapter number given to AdapterLine, so the order matters.
constexpr std::array<const char*, 5> kAdapterNames = {"MONO", "CGA", "EGA", "MCGA", "VGA"};
constexpr size_t kAdapterLineMax = 80;
const char* const kHelpLine =
    "             Use arrow keys to change selection - Return to select              ";

const char* MouseLine() { return MousePresent ? "Mouse present and active." : "No mouse present"; }

void OpenFullScreenWindow() { OpenWindow(1, 1, 25, 80, MakeAttr(0, 7), MakeAttr(0, 7), 0, 0, 0, 0); }

// A plain box, not a window, so nothing has to close it. It fills rows 2 to 24, leaving row 1 to
// the menu bar and row 25 to the help line.
void DrawDesktop() { DrawBox(2, 1, 23, 80, MakeAttr(7, 1), MakeAttr(7, 1), 1, 0, 0, 0); }

void OpenSplashWindow() {
  OpenWindow(5, 20, 11, 40, MakeAttr(0, 7), MakeAttr(1, 7), 2, 0x08, 1, 0);
  CenterWin(2, "QX415");
  CenterWin(3, AdapterLine(VideoType(), StartupMode));
  CenterWin(4, MouseLine());
  CenterWin(5, "A text-mode window toolkit");
  CenterWin(6, "for DOS-style programs");
  CenterWin(7, "(c) 2026 the QX415 developers");
}

// Counts keyboard polls: one for each count from 0 to kSplashPolls.
void WaitForKeyOrPolls() {
  int16_t polls = 0;
  while (!KeyWaiting() && polls < kSplashPolls) ++polls;
}

// The key that ended the splash never reaches the menu: an extended key
// is read with both its codes.
void DiscardSplashKey() {
  // Nothing is waiting when the splash ended by running out of polls.
  if (!KeyWaiting()) return;
  if (ReadKeyChar() == 0) ReadKeyChar();
}

}  // namespace

std::string AdapterLine(int16_t Adapter, int16_t Mode) {
  // An adapter number outside the table gives an empty name instead of reading past its ends.
  const char* name = Adapter >= 0 && Adapter < static_cast<int16_t>(kAdapterNames.size())
                         ? kAdapterNames[static_cast<size_t>(Adapter)]
                         : "";
  const std::string line = std::string(name) + " monitor in video mode" + FormatInteger(Mode, 3);
  return line.substr(0, kAdapterLineMax);
}

void StartUp() {
  ConsoleStartup();
  InitWindows();
  MousePointing = MousePointingAsked();
  CursorHidden();
  SetUpMenus();
  OpenFullScreenWindow();
  DrawDesktop();
  OpenSplashWindow();
  WaitForKeyOrPolls();
  // Closed before the main menu runs, so that the full-screen window is on top again for EndDemo.
  CloseWindow();
  DiscardSplashKey();
  PutStr(25, 1, kHelpLine, MakeAttr(0, 3));
  QuitDemo = false;
}

}  // namespace qx415
