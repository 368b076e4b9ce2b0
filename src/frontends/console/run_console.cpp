/*
 * Runs a program on an emulated PC shown in the Windows console, from the command line to the exit
 * status. RunCommand parses the arguments and answers help and version itself; otherwise Run
 * builds the machine's profile, takes the console, runs the program and gives the console back.
 * Messages are written only while the ordinary screen is showing, before the console is taken or
 * after Leave().
 */
#include <qx415/frontends/console/run_console.h>

#include <cstdio>
#include <exception>
#include <string>

#include <qx415/machine/host_files.h>
#include <qx415/machine/machine.h>
#include "frontends/console/console_frontend.h"
#include "frontends/console/windows_console.h"
#include "program/command_line.h"
#include "program/complain.h"
#include "program/last_resort.h"
#include "program/machine_options.h"

namespace qx415 {
namespace {

constexpr const char* kWhatItDoes =
    "Runs the program in this console window on an emulated PC: by default a VGA\n"
    "with a mouse, and drive C: the working directory's drive, read-only, with the\n"
    "working directory current.\n";

constexpr const char* kKeys =
    "\n"
    "Keys: arrows, Enter, Esc and first letters in menus, lists and forms; Ctrl+C\n"
    "or Ctrl+Break ends the program. Mouse: left button Enter, right Esc.\n";

std::string Usage(const std::string& command) {
  // Nothing is parsed into these choices; the rules need somewhere to store values even when only
  // their help text is wanted.
  MachineChoices choices;
  const OptionRules rules = MachineOptionRules(choices);
  return UsageLines(command, rules, "") + kWhatItDoes + "\n" + OptionLines(rules) + kKeys;
}

// Drive C: as the options give it, else the working directory's drive
// with the working directory current.
bool SetUpDrive(Profile& profile, const MachineChoices& choices, const std::string& name) {
  if (choices.drive.host_dir.empty() && choices.drive.dos_cwd.empty()) {
    const std::string problem = MapDriveC(profile, SystemFiles().CurrentDirectory());
    // A working directory that cannot be mapped is reported but does not stop the run, unlike a
    // drive option that fails below.
    if (!problem.empty()) Complain(name, problem);
    return true;
  }
  DriveOptions drive = choices.drive;
  if (drive.host_dir.empty()) {
    // --cwd alone is a directory on the working directory's drive.
    std::string root;
    std::vector<std::string> names;
    if (SystemFiles().Split(SystemFiles().CurrentDirectory(), root, names)) drive.host_dir = root;
  }
  if (const auto problem = ApplyDriveOptions(profile, drive)) {
    Complain(name, *problem);
    return false;
  }
  return true;
}

int Run(const Program& program, const MachineChoices& choices, const std::string& name) {
  if (ProgramRunning()) {  // the console is the running program's
    Complain(name, kNestedRunMessage);
    return kExitFailed;
  }
  Profile profile = MakeProfile(choices, Adapter::kVga, true);
  // The drive comes before the console is entered, so that its complaints stay on the user's own
  // screen.
  if (!SetUpDrive(profile, choices, name)) return kExitUsage;
  WindowsConsole console;
  std::string error;
  if (!console.Enter(profile.mouse, error)) {
    Complain(name, error);
    return kExitFailed;
  }
  ConsoleFrontEnd frontend(console);
  int status = 0;
  std::string failure;
  try {
    // The machine lives inside the try block and is destroyed before Leave(), while the front end
    // and console it uses still exist.
    Machine machine(profile, &frontend);
    frontend.Start(machine);
    status = RunProgram(machine, program);
  } catch (...) {
    // Only the text is kept here, since the program's own screen buffer is still the active one;
    // it is printed once Leave() has brought the old screen back.
    failure = CurrentFailure();
    status = kExitFailed;
  }
  console.Leave();
  if (!failure.empty()) Complain(name, failure);
  return status;
}

int Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  // Output is buffered, so a failed write may show only at the flush; its result decides the
  // status.
  return std::fflush(stdout) == 0 ? 0 : kExitFailed;
}

int RunCommand(const std::vector<std::string>& args, const Program& program, const ProgramInfo& info) {
  MachineChoices choices;
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(args, MachineOptionRules(choices), line, error)) {
    Complain(info.name, error);
    return kExitUsage;
  }
  if (line.help) return Print(Usage(UsageCommand(info)));
  if (line.version) return Print(VersionText(info));
  if (!line.operands.empty()) {
    Complain(info.name, "unexpected argument " + line.operands[0] + " (--help lists the options)");
    return kExitUsage;
  }
  return Run(program, choices, info.name);
}

}  // namespace

// Whatever goes wrong ends the run with one line and status 1; the console
// gives its own screen back as the window it was lent is left.
int RunOnConsole(const std::vector<std::string>& args, const Program& program, const ProgramInfo& info) {
  return LastResort(info.name, stderr, [&] { return RunCommand(args, program, info); });
}

int RunOnConsole(int argc, char** argv, const Program& program) {
  const ProgramInfo info{ProgramNameOf(argc > 0 ? argv[0] : nullptr, "qx415"), "", ""};
  // With argc 3 the arguments are argv[1] and argv[2]; with argc 0 both ends of the range are argv
  // and the list is empty.
  return RunOnConsole({argv + (argc > 0 ? 1 : 0), argv + argc}, program, info);
}

}  // namespace qx415
