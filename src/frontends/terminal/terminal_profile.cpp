#include "frontends/terminal/terminal_profile.h"

#include "machine/dos/host_drive.h"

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

std::string MapDriveC(Profile& profile, const std::string& host_cwd) {
  if (host_cwd.empty()) return "the working directory is unknown: drive C: is empty";
  const dos::DriveMapping mapping = dos::MapWorkingDirectory(host_cwd);
  const std::string problem = dos::DriveProblem(mapping.drive_root, mapping.current_dir);
  if (!problem.empty()) return problem + ": drive C: is empty";
  profile.WithDrive(mapping.drive_root, mapping.current_dir);
  return {};
}

}  // namespace qx415
