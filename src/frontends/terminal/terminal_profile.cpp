#include "frontends/terminal/terminal_profile.h"

namespace qx415 {

namespace {

// Drive C: of the emulated DOS. This is where the front end gives the DOS
// layer the host directory that stands for C:\ and the current directory
// on it; until that layer takes them, the prompt shows C:\.
void MapDriveC(Profile& profile) { (void)profile; }

}  // namespace

bool TerminalReportsMouse(const TermCaps& caps, std::string_view term) {
  if (caps.kmous) return true;
  for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"})
    if (term.substr(0, family.size()) == family) return true;
  return false;
}

Profile ProfileForTerminal(const TermCaps& caps, std::string_view term, bool no_colour) {
  Profile p = (caps.HasColour() && !no_colour) ? Profile::Vga() : Profile::Mono();
  if (TerminalReportsMouse(caps, term)) p.WithMouse();
  MapDriveC(p);
  return p;
}

}  // namespace qx415
