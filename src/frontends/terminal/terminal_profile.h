#pragma once
// What kind of PC the terminal can show: a colour adapter where it has
// colours (and the user did not ask for none), else a monochrome one in
// mode 7; a mouse where the terminal reports mouse events; drive C: on
// the host's file system. Options of the command line win over all that.

#include <string>
#include <string_view>

#include <qx415/machine/profile.h>
#include "frontends/terminal/terminal_identity.h"
#include "frontends/vt/colours.h"
#include "frontends/vt/term_caps.h"
#include "program/machine_options.h"

namespace qx415 {

bool TerminalReportsMouse(const TermCaps& caps, std::string_view term);
// `no_colour`: NO_COLOR is set to something. The drive is left to MapDriveC
// or ApplyDriveOptions (<qx415/machine/drive_options.h>).
Profile ProfileForTerminal(const TermCaps& caps, std::string_view term, bool no_colour,
                           const MachineChoices& choices = {});
// The colour depth to draw with: the one QX415_COLORS (`setting`) names,
// "theme" keeping the terminal's own 16 colours; else, "auto" or unset,
// the one the terminal shows, as its entry and COLORTERM say or, deeper,
// as its `identity` does. A setting that names none is reported in
// `problem` and left aside.
ColourDepth ColourDepthFor(const TermCaps& caps, std::string_view term, const char* colorterm,
                           const char* setting, std::string& problem, const TerminalIdentity& identity = {});
// Whether to ask the terminal for its colours (terminal_query.h): the
// depth is left to the terminal and found to be under 256 colours, on an
// xterm-like terminal that is no multiplexer.
bool WorthAskingColours(const Profile& profile, std::string_view term, const char* setting, ColourDepth depth,
                        const TerminalIdentity& identity);

}  // namespace qx415
