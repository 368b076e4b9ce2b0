#include "frontends/terminal/terminal_options.h"

namespace qx415 {

namespace {

OptionRules TerminalRules(TerminalOptions& o) { return MachineOptionRules(o.machine); }

constexpr const char* kWhatItDoes =
    "Runs the program in the terminal on an emulated PC: by default a VGA (mono\n"
    "without colours), a mouse where the terminal reports one, and drive C: the\n"
    "host's root, read-only, with the working directory current.\n";

constexpr const char* kKeysAndEnvironment =
    "\n"
    "Keys: arrows, Enter, Esc and first letters in menus, lists and forms; Ctrl+C\n"
    "ends the program, Ctrl+Z suspends it. Mouse: left button Enter, right Esc.\n"
    "\n"
    "Environment:\n"
    "  TERM       the terminal type, looked up in terminfo\n"
    "  NO_COLOR   when set, a monochrome adapter unless --adapter says otherwise\n";

}  // namespace

std::string TerminalUsage(const std::string& command) {
  TerminalOptions options;
  const OptionRules rules = TerminalRules(options);
  return UsageLines(command, rules, "") + kWhatItDoes + "\n" + OptionLines(rules) + kKeysAndEnvironment;
}

bool ParseTerminalOptions(const std::vector<std::string>& args, TerminalOptions& options, CommandLine& line,
                          std::string& error) {
  options = TerminalOptions{};
  if (!ParseCommandLine(args, TerminalRules(options), line, error)) return false;
  if (line.help || line.version) return true;
  if (!line.operands.empty()) {
    error = "unexpected argument " + line.operands[0] + " (--help lists the options)";
    return false;
  }
  // The drive is checked now, before the terminal is touched.
  Profile scratch;
  if (auto drive_error = ApplyDriveOptions(scratch, TerminalDrive(options.machine.drive))) {
    error = *drive_error;
    return false;
  }
  return true;
}

DriveOptions TerminalDrive(const DriveOptions& chosen) {
  DriveOptions drive = chosen;
  if (drive.host_dir.empty() && !drive.dos_cwd.empty()) drive.host_dir = "/";
  return drive;
}

}  // namespace qx415
