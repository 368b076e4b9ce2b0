#pragma once
// The PC key for a browser key press (a keydown event's key and code with
// its modifiers), or none for a key the PC has no code for or that is
// left to the browser: Ctrl or Meta with a character (copy, paste,
// reload), F11, F12 and the like.

#include <optional>
#include <string_view>

#include <qx415/machine/pc_keys.h>

namespace qx415 {

struct BrowserKey {
  std::string_view key;   // KeyboardEvent.key: "a", "A", "Enter", "ArrowLeft", "F5", "é"
  std::string_view code;  // KeyboardEvent.code: "KeyA", "Digit1", ...
  bool shift = false, ctrl = false, alt = false, meta = false;
};

std::optional<PcKey> PcKeyFor(const BrowserKey& k);

}  // namespace qx415
