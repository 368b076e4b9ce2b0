/*
 * Derives the emulated PC and the colour depth from the terminal's capabilities, its TERM name,
 * its identity and the user's setting. The depth from ColourDepthFor is what WorthAskingColours
 * then judges, together with the finished profile.
 */
#include "frontends/terminal/terminal_profile.h"

#include <optional>

namespace qx415 {

bool TerminalReportsMouse(const TermCaps& caps, std::string_view term) {
  if (caps.kmous) return true;
  // Matched as prefixes, so "xterm-256color" counts as xterm; substr clamps, so a shorter name is
  // harmless.
  for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"})
    if (term.substr(0, family.size()) == family) return true;
  return false;
}

Profile ProfileForTerminal(const TermCaps& caps, std::string_view term, bool no_colour,
                           const MachineChoices& choices) {
  // Colour needs both a capable entry and no_colour unset; otherwise the monochrome adapter is
  // proposed.
  const Adapter adapter = caps.HasColour() && !no_colour ? Adapter::kVga : Adapter::kMda;
  return MakeProfile(choices, adapter, TerminalReportsMouse(caps, term));
}

namespace {
// No depth named: "auto", nothing, or a setting that names none.
bool Automatic(const char* setting) { return setting == nullptr || !ColourDepthNamed(setting); }
}  // namespace

ColourDepth ColourDepthFor(const TermCaps& caps, std::string_view term, const char* colorterm,
                           const char* setting, std::string& problem, const TerminalIdentity& identity) {
  problem.clear();
  const std::string_view wanted = setting ? setting : "";
  if (!wanted.empty() && wanted != "auto") {
    // A named depth wins outright, even over what the terminal is known to show.
    if (const std::optional<ColourDepth> named = ColourDepthNamed(wanted)) return *named;
    problem = "QX415_COLORS=" + std::string(wanted) +
              " is none of auto, theme, 8, 16, 256, truecolor: the terminal's depth is used";
  }
  const ColourDepth detected = DetectedColourDepth(caps, term, colorterm ? colorterm : "");
  // The identity can only raise the depth: 16 detected and 256 known gives 256, never the reverse.
  return identity.depth ? DeeperOf(detected, *identity.depth) : detected;
}

bool WorthAskingColours(const Profile& profile, std::string_view term, const char* setting, ColourDepth depth,
                        const TerminalIdentity& identity) {
  const bool shallow = depth == ColourDepth::k8 || depth == ColourDepth::k16;
  // A setting that names no depth counts as automatic here too, matching ColourDepthFor's
  // fallback.
  return profile.adapter != Adapter::kMda && Automatic(setting) && shallow && !identity.multiplexer &&
         term.substr(0, 5) == "xterm";
}

}  // namespace qx415
