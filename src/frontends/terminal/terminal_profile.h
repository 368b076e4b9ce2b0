#pragma once
// What kind of PC the terminal can show: a colour adapter where it has
// colours (and the user did not ask for none), else a monochrome one in
// mode 7; a mouse where the terminal reports mouse events.

#include <string_view>

#include "frontends/terminal/term_caps.h"
#include "machine/profile.h"

namespace qx415 {

bool TerminalReportsMouse(const TermCaps& caps, std::string_view term);
// `no_colour`: NO_COLOR is set to something.
Profile ProfileForTerminal(const TermCaps& caps, std::string_view term, bool no_colour);

}  // namespace qx415
