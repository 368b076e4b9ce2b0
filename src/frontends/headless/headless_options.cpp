/*
 * Turns the headless runner's command line into HeadlessOptions and writes its help text.
 * HeadlessRules() is the one list behind both, so an option added there is parsed and listed
 * alike. Parsing stores values straight into the options and the machine's choices; checks across
 * options and the building of the profile follow once all the arguments are read.
 */
#include <qx415/frontends/headless/headless_options.h>

#include <charconv>

#include "program/command_line.h"
#include "program/machine_options.h"

namespace qx415 {

namespace {

// A whole number of milliseconds from 1 to a day.
bool ParseMaxWait(const std::string& value, uint32_t& ms) {
  // 24 * 3600 * 1000 is 86400000, the limit the option's error message names; the two must change
  // together.
  constexpr unsigned kDayMs = 24 * 3600 * 1000;
  unsigned n = 0;
  // from_chars() stops at the first character that is no digit, so the end pointer has to be
  // compared too: "12x" reads 12 but is refused. A sign is refused as well, and a number too large
  // for unsigned is reported through ec.
  const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || ec != std::errc{} || p != value.data() + value.size() || n == 0 || n > kDayMs)
    return false;
  ms = n;
  return true;
}

// Options that only go with another.
std::optional<std::string> MissingPartner(const HeadlessOptions& o) {
  if (o.cast_keys && o.cast_file.empty()) return "--cast-keys needs --cast FILE";
  // 0 stands for an option not given, which is unambiguous because ParseMaxWait() refuses 0.
  if (o.max_wait_ms != 0 && o.cast_file.empty() && o.gif_file.empty())
    return "--max-wait needs --cast FILE or --gif FILE";
  return std::nullopt;
}

// The machine's options, then the runner's own.
OptionRules HeadlessRules(MachineChoices& machine, HeadlessOptions& o) {
  OptionRules rules = MachineOptionRules(machine);
  rules.push_back(FlagOption("--attrs", "follow each screen row with its attribute bytes in hex", o.attrs));
  rules.push_back(
      TextOption("--png", "DIR", "also draw each screen as DIR/screen-0001.png, ... DIR/end.png", o.png_dir));
  // The recordings.
  rules.push_back(
      TextOption("--cast", "FILE", "record the whole run as an asciicast (asciinema) in FILE", o.cast_file));
  rules.push_back(FlagOption("--cast-keys", "the cast holds the keys typed too", o.cast_keys));
  rules.push_back(TextOption("--gif", "FILE", "record the whole run as an animated GIF in FILE", o.gif_file));
  rules.push_back({"--max-wait", "MS", "", "the recordings keep no wait longer than MS milliseconds",
                   [&o](const std::string& v) -> std::optional<std::string> {
                     // The rule writes through a reference to the options, so they must outlive
                     // the rules. A refused value leaves max_wait_ms as it was.
                     if (ParseMaxWait(v, o.max_wait_ms)) return std::nullopt;
                     return "give a number of milliseconds from 1 to 86400000";
                   }});
  return rules;
}

constexpr const char* kScriptWords =
    "\n"
    "Script words, separated by blanks or line ends; # comments to the line end:\n"
    "  \"text\"  0xNN  Enter Esc Tab ShiftTab Backspace Space Up Down Left Right\n"
    "  Home End PgUp PgDn Ins Del CtrlLeft CtrlRight F1 .. F10 Alt+A .. Alt+Z\n"
    "  click:left|right|both  move:up|down|left|right:N  point:ROW,COL  wait:MS\n"
    "  screen\n"
    "Each event is handed over when the program polls for input after taking the\n"
    "one before; screen prints the screen then. A last screen, headed end, is\n"
    "printed when the script runs out or the program ends. A script may be at most\n"
    "16 MiB long, a word or a text at most 64 KiB.\n"
    "\n"
    "Exit status: the program's own, 0 when the script ran out, 2 for a bad option\n"
    "or script, 3 when the program kept polling without taking an event, 1 when\n"
    "the screens or a recording could not be written.\n";

}  // namespace

std::string HeadlessUsage(const std::string& command) {
  // These two only give the rules something to refer to; no arguments are parsed into them.
  MachineChoices machine;
  HeadlessOptions options;
  const OptionRules rules = HeadlessRules(machine, options);
  return UsageLines(command, rules, "[SCRIPT]") +
         "Runs the program on an emulated PC with a virtual clock (by default a VGA, no\n"
         "mouse, an empty drive C:), feeds it the events of SCRIPT (a file, or standard\n"
         "input when absent or -) and prints its screens on standard output.\n"
         "\n" +
         OptionLines(rules) + kScriptWords;
}

bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options,
                          std::string& error) {
  // Starts from the defaults, so nothing from an earlier call remains. After a failure the options
  // may be partly filled.
  options = HeadlessOptions{};
  MachineChoices machine;
  CommandLine line;
  if (!ParseCommandLine(args, HeadlessRules(machine, options), line, error)) return false;
  options.help = line.help;
  options.version = line.version;
  // Help and version end the work here, so a stray operand or a missing partner option does not
  // get in their way; script, profile and drive keep their defaults.
  if (line.help || line.version) return true;
  if (line.operands.size() > 1) {
    error = "only one script may be given, not also " + line.operands[1];
    return false;
  }
  options.script = line.operands.empty() ? "-" : line.operands[0];
  // Checked only after parsing, so that --cast-keys may stand before or after --cast.
  if (auto missing = MissingPartner(options)) {
    error = *missing;
    return false;
  }
  // The profile has to exist before the drive options are applied to it. VGA and no mouse are the
  // defaults that the usage text promises.
  options.profile = MakeProfile(machine, Adapter::kVga, false);
  options.drive = machine.drive;
  if (auto drive_error = ApplyDriveOptions(options.profile, options.drive)) {
    error = *drive_error;
    return false;
  }
  return true;
}

}  // namespace qx415
