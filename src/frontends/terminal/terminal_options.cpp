/*
 * Turns the arguments into TerminalOptions and settles them against the environment. One table of
 * rules serves both the parser and the help text, its callbacks storing checked values in the
 * options they were built on. ParseTerminalOptions comes first; the functions after it then read
 * the options, where an empty string means "not given" and lets the environment or a default
 * decide.
 */
#include "frontends/terminal/terminal_options.h"

#include "frontends/vt/colours.h"

namespace qx415 {

namespace {

// The machine's options, then the terminal's own.
OptionRules TerminalRules(TerminalOptions& o) {
  OptionRules rules = MachineOptionRules(o.machine);
  // The callbacks hold `o` by reference, so the rules must not outlive the options they were built
  // on.
  rules.push_back({"--colors", "D", "auto|theme|8|16|256|truecolor",
                   "colour depth: auto, 8, 16, 256, truecolor or theme (its own 16)",
                   [&o](const std::string& v) -> std::optional<std::string> {
                     if (v != "auto" && !ColourDepthNamed(v))
                       return "choose auto, theme, 8, 16, 256 or truecolor";
                     // "auto" is stored as given, not as "": it thus overrides QX415_COLORS, while
                     // ColoursChosen still counts it as no choice.
                     o.colours = v;
                     return std::nullopt;
                   }});
  rules.push_back({"--place", "P", "centre|top-left",
                   "where a larger terminal shows the screen: centre or top-left",
                   [&o](const std::string& v) -> std::optional<std::string> {
                     if (!PlaceNamed(v)) return "choose centre or top-left";
                     o.place = v;
                     return std::nullopt;
                   }});
  return rules;
}

constexpr const char* kWhatItDoes =
    "Runs the program in the terminal on an emulated PC: by default a VGA (mono\n"
    "without colours), a mouse where the terminal reports one, and drive C: the\n"
    "host's root, read-only, with the working directory current.\n";

constexpr const char* kKeys =
    "\n"
    "Keys: arrows, Enter, Esc and first letters in menus, lists and forms; Ctrl+C\n"
    "ends the program, Ctrl+Z suspends it. Mouse: left button Enter, right Esc.\n"
    "\n";

constexpr const char* kEnvironment =
    "TERM; NO_COLOR (mono unless --adapter or --colors say otherwise); COLORTERM, "
    "XTERM_VERSION and the like; QX415_COLORS and QX415_PLACE.";

}  // namespace

std::string TerminalUsage(const std::string& command) {
  // Declared before the rules, whose callbacks refer to it.
  TerminalOptions options;
  const OptionRules rules = TerminalRules(options);
  return UsageLines(command, rules, "") + kWhatItDoes + "\n" + OptionLines(rules) + kKeys +
         Wrapped(kEnvironment, "Environment: ", 0);
}

bool ParseTerminalOptions(const std::vector<std::string>& args, TerminalOptions& options, CommandLine& line,
                          std::string& error) {
  // Clears what an earlier parse left, since a stale value would pass for one given now.
  options = TerminalOptions{};
  if (!ParseCommandLine(args, TerminalRules(options), line, error)) return false;
  // Help and version succeed at once, skipping the operand and drive checks below.
  if (line.help || line.version) return true;
  if (!line.operands.empty()) {
    error = "unexpected argument " + line.operands[0] + " (--help lists the options)";
    return false;
  }
  // The drive is checked now, before the terminal is touched.
  Profile scratch;
  // Only the error matters: the scratch profile is dropped and `options` keeps the drive as typed,
  // so whoever applies it later has to go through TerminalDrive again.
  if (auto drive_error = ApplyDriveOptions(scratch, TerminalDrive(options.machine.drive))) {
    error = *drive_error;
    return false;
  }
  return true;
}

const char* ColourSetting(const TerminalOptions& options, const char* environment) {
  // The pointer may lead into `options`, so it holds only while that string lives unchanged.
  return options.colours.empty() ? environment : options.colours.c_str();
}

bool ColoursChosen(const TerminalOptions& options) {
  return !options.colours.empty() && options.colours != "auto";
}

Place PlaceFor(const TerminalOptions& options, const char* environment, std::string& problem) {
  problem.clear();
  // Dereferenced unchecked: the --place rule let only names through that PlaceNamed knows.
  if (!options.place.empty()) return *PlaceNamed(options.place);
  const std::string_view wanted = environment ? environment : "";
  // Unset and empty are alike: the centre, with no problem reported.
  if (wanted.empty()) return Place::kCentre;
  if (const std::optional<Place> named = PlaceNamed(wanted)) return *named;
  problem = "QX415_PLACE=" + std::string(wanted) + " is neither centre nor top-left: the screen is centred";
  return Place::kCentre;
}

DriveOptions TerminalDrive(const DriveOptions& chosen) {
  DriveOptions drive = chosen;
  // With only a DOS directory chosen, host_dir becomes "/"; with neither set, both stay empty.
  if (drive.host_dir.empty() && !drive.dos_cwd.empty()) drive.host_dir = "/";
  return drive;
}

}  // namespace qx415
