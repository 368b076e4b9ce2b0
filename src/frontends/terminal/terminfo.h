#pragma once
// The renderer's capabilities read from the terminfo database.

#include <optional>

#include "frontends/vt/term_caps.h"

namespace qx415 {

// The capabilities of the terminal that setupterm() chose last.
TermCaps CapsOfCurrentTerminal();
// Loads the terminfo entry `term` and reads its capabilities; nothing when
// the entry is unknown. Leaves no terminal current.
std::optional<TermCaps> LoadCaps(const char* term);

}  // namespace qx415
