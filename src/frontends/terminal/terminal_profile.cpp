#include "frontends/terminal/terminal_profile.h"

#include <optional>

namespace qx415 {

bool TerminalReportsMouse(const TermCaps& caps, std::string_view term) {
  if (caps.kmous) return true;
  for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"})
    if (term.substr(0, family.size()) == family) return true;
  return false;
}

Profile ProfileForTerminal(const TermCaps& caps, std::string_view term, bool no_colour,
                           const MachineChoices& choices) {
  const Adapter adapter = caps.HasColour() && !no_colour ? Adapter::kVga : Adapter::kMda;
  return MakeProfile(choices, adapter, TerminalReportsMouse(caps, term));
}

ColourDepth ColourDepthFor(const TermCaps& caps, std::string_view term, const char* colorterm,
                           const char* setting, std::string& problem) {
  problem.clear();
  const std::string_view wanted = setting ? setting : "";
  if (!wanted.empty() && wanted != "auto") {
    if (const std::optional<ColourDepth> named = ColourDepthNamed(wanted)) return *named;
    problem = "QX415_COLORS=" + std::string(wanted) +
              " is none of auto, theme, 8, 16, 256, truecolor: the terminal's depth is used";
  }
  return DetectedColourDepth(caps, term, colorterm ? colorterm : "");
}

}  // namespace qx415
