/*
 * Borrows row 25 for a prompt, blocks until GetKey yields a nonzero character, then writes the
 * menu help text there.
 */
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

// Cursor and function keys, and mouse pushes, carry no character.
void WaitForCharacterKey() {
  char ch = 0, ext = 0;
  do {
    GetKey(ch, ext);
  } while (ch == 0);
}

}  // namespace

void PressAnyKey() {
  CenterStr(kHelpRow, 1, 80, kPrompt, MakeAttr(15, 3));
  WaitForCharacterKey();
  CenterStr(kHelpRow, 1, 80, kHelpText, MakeAttr(0, 3));
}

}  // namespace qx415
