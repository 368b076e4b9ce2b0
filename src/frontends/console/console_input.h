#pragma once
// Turns the console's input records into the PC's input: a key record
// carries the PC's own scan code and a UTF-16 character, which becomes
// the code page 437 byte; F1-F10 and Alt with a letter give the PC's
// extended codes; the grey cursor keys give the extended ones whatever
// Num Lock says, the keypad's digits while it is on. Ctrl+C (and
// Ctrl+Break) is a break, as in the terminal. Mouse records become the
// terminal's mouse reports, so the same router gives the driver its
// motion (8 units a cell) and buttons, and the wheel Up and Down.

#include <optional>
#include <vector>

#include "frontends/console/console_port.h"
#include "frontends/terminal/key_decoder.h"

namespace qx415 {

// The key or break one key record types (before its repeat count); none
// for a release, a modifier alone or a character the PC lacks.
std::optional<InputEvent> KeyFromConsole(const ConsoleEvent& e);

class ConsoleMouse {
 public:
  // The reports one mouse record makes: a wheel turn, a button pressed or
  // released (one each), or a move.
  std::vector<InputEvent> Reports(const ConsoleEvent& e);
  // The buttons are up again (the console was away).
  void Forget() { buttons_ = 0; }

 private:
  uint32_t buttons_ = 0;
};

}  // namespace qx415
