#include "demo/press_any_key.h"

#include <qx415/input/getkey.h>
#include <qx415/screen/cells.h>
#include <qx415/windows/window_text.h>

namespace qx415 {

namespace {

constexpr int16_t kHelpRow = 25;
// Blanks pad the prompt to 53 characters, the length of kHelpText, so each text covers the other.
const char* const kPrompt = "             Press any key to continue...            ";
const char* const kHelpText = "Use arrow keys to change selection - Return to select";

// Until a key, with a character when `character` is true (cursor and
// function keys, and mouse pushes, carry none), or a click.
void AwaitKeyOrClick(bool character) {
  char ch = 0, ext = 0;
  PointerRec pointer;
  for (;;) {
    GetKey(ch, ext, pointer);
    if (pointer.Event == kPointerClicked) {
      PutBackPointer(pointer);
      return;
    }
    if (pointer.Event == kPointerNone && (ch != 0 || !character)) return;
  }
}

}  // namespace

void PressAnyKey() {
  CenterStr(kHelpRow, 1, 80, kPrompt, MakeAttr(15, 3));
  AwaitKeyOrClick(true);
  CenterStr(kHelpRow, 1, 80, kHelpText, MakeAttr(0, 3));
}

void WaitForAnyKey() { AwaitKeyOrClick(false); }

}  // namespace qx415
