#pragma once
// The command line of the terminal program, and of a program of one's own
// that hands its arguments to RunOnTerminal: the machine's options, with
// the terminal's defaults where they choose nothing.

#include <string>
#include <vector>

#include "frontends/vt/placement.h"
#include "program/command_line.h"
#include "program/machine_options.h"

namespace qx415 {

struct TerminalOptions {
  MachineChoices machine;
  std::string colours;  // --colors: "auto" or a depth's name; "" when not given
  std::string place;    // --place: "centre" or "top-left"; "" when not given
};

// What --help prints, its usage line starting with `command`.
std::string TerminalUsage(const std::string& command);

// Reads the arguments after the program name; `line` says whether --help
// or --version was asked for. On a bad option or value returns false with
// a one-line message in `error`.
bool ParseTerminalOptions(const std::vector<std::string>& args, TerminalOptions& options, CommandLine& line,
                          std::string& error);

// The colour setting in force: --colors, else the environment's
// (QX415_COLORS), which may be null.
const char* ColourSetting(const TerminalOptions& options, const char* environment);
// Whether --colors asks for colours of a depth, which NO_COLOR then
// does not take away.
bool ColoursChosen(const TerminalOptions& options);
// Where a larger terminal shows the screen: --place, else the
// environment's (QX415_PLACE, which may be null), else the centre. A
// setting of the environment that names no place is reported in
// `problem` and left aside.
Place PlaceFor(const TerminalOptions& options, const char* environment, std::string& problem);

// The drive the options ask for: --cwd alone is a directory on the host's
// root, as drive C: is by default. Empty when they ask for none.
DriveOptions TerminalDrive(const DriveOptions& chosen);

}  // namespace qx415
