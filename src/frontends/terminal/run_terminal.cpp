// Puts a program on the terminal front end.

#include <langinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <qx415/frontends/terminal/run_terminal.h>
#include <qx415/machine/host_files.h>
#include <qx415/machine/machine.h>
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_identity.h"
#include "frontends/terminal/terminal_options.h"
#include "frontends/terminal/terminal_profile.h"
#include "frontends/terminal/terminal_query.h"
#include "frontends/terminal/terminfo.h"
#include "frontends/terminal/tty.h"
#include "program/complain.h"
#include "program/last_resort.h"

namespace qx415 {
namespace {

// The terminal in the program's modes, if any, and the front end drawing
// on it: a program that calls exit() in the middle of its run gets it
// back from the atexit handler.
Tty* g_open_tty = nullptr;
TerminalFrontEnd* g_open_frontend = nullptr;

void LeaveOpenTty() {
  if (g_open_frontend) g_open_frontend->Finish();
  if (g_open_tty) g_open_tty->Leave();
}

// Marks `tty` and `frontend` as the ones to end at exit() for as long as
// the guard lives.
class ExitGuard {
 public:
  ExitGuard(Tty& tty, TerminalFrontEnd& frontend) {
    static const bool registered = std::atexit(LeaveOpenTty) == 0;
    (void)registered;
    g_open_tty = &tty;
    g_open_frontend = &frontend;
  }
  ~ExitGuard() {
    g_open_tty = nullptr;
    g_open_frontend = nullptr;
  }
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;
};

// The process has one terminal: a run on another thread while one is
// going would share its settings, its screen and its signals.
std::atomic<bool> g_terminal_taken{false};

class TerminalClaim {
 public:
  TerminalClaim() : claimed_(!g_terminal_taken.exchange(true)) {}
  ~TerminalClaim() {
    if (claimed_) g_terminal_taken = false;
  }
  TerminalClaim(const TerminalClaim&) = delete;
  TerminalClaim& operator=(const TerminalClaim&) = delete;
  bool claimed() const { return claimed_; }

 private:
  bool claimed_;
};

bool WantsNoColour() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

// Drive C: as the options give it, else the host's root with the working
// directory current; false when the options' drive cannot be used.
bool SetUpDrive(Profile& profile, const TerminalOptions& options, const std::string& name) {
  const DriveOptions drive = TerminalDrive(options.machine.drive);
  if (drive.host_dir.empty()) {
    const std::string drive_problem = MapDriveC(profile, SystemFiles().CurrentDirectory());
    if (!drive_problem.empty()) Complain(name, drive_problem);
    return true;
  }
  // Checked with the options already; the directory may have gone since.
  if (const auto problem = ApplyDriveOptions(profile, drive)) {
    Complain(name, *problem);
    return false;
  }
  return true;
}

int Run(const char* term, const Program& program, const TerminalOptions& options, const std::string& name) {
  const std::optional<TermCaps> loaded = LoadCaps(term);
  if (!loaded) {
    Complain(name, std::string("unknown terminal type \"") + term + "\"");
    return kExitFailed;
  }
  const TerminalIdentity identity =
      IdentifyTerminal(term, [](const char* name) { return std::getenv(name); });
  TermCaps caps = *loaded;
  ApplyCursorShapes(caps, identity);
  if (caps.cup.empty()) {
    Complain(name, std::string("terminal \"") + term + "\" cannot place the cursor");
    return kExitFailed;
  }
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const bool no_colour = WantsNoColour() && !ColoursChosen(options);
  Profile profile = ProfileForTerminal(caps, term, no_colour, options.machine);
  if (!SetUpDrive(profile, options, name)) return kExitUsage;
  std::string colour_problem;
  const char* setting = ColourSetting(options, std::getenv("QX415_COLORS"));
  ColourDepth depth = ColourDepthFor(caps, term, std::getenv("COLORTERM"), setting, colour_problem, identity);
  if (!colour_problem.empty()) Complain(name, colour_problem);
  std::string place_problem;
  const Place place = PlaceFor(options, std::getenv("QX415_PLACE"), place_problem);
  if (!place_problem.empty()) Complain(name, place_problem);

  Tty tty(STDIN_FILENO, STDOUT_FILENO, caps, profile.mouse);
  if (!tty.Enter()) {
    Complain(name, std::string("terminal settings: ") + std::strerror(errno));
    return kExitFailed;
  }
  // Before anything is drawn, which clears whatever the question left.
  QueryAnswer answer;
  if (WorthAskingColours(profile, term, setting, depth, identity)) {
    answer = AskColourDepth(tty, kQueryWaitUs);
    if (answer.depth) depth = DeeperOf(depth, *answer.depth);
  }
  DecoderOptions decoding;
  decoding.flavour = FlavourOfTerm(term);
  decoding.utf8 = utf8;
  TerminalFrontEnd frontend(tty, caps, utf8, decoding, depth, place);
  const ExitGuard exit_guard(tty, frontend);
  int status = 0;
  std::string failure;
  try {
    Machine machine(profile, &frontend);
    frontend.Start(machine, answer.typed);
    status = RunProgram(machine, program);
  } catch (...) {
    failure = CurrentFailure();
    status = kExitFailed;
  }
  frontend.Finish();
  tty.Leave();
  if (!failure.empty()) Complain(name, failure);
  return status;
}

int RunChecked(const Program& program, const TerminalOptions& options, const std::string& name) {
  if (ProgramRunning()) {  // the terminal is the running program's
    Complain(name, kNestedRunMessage);
    return kExitFailed;
  }
  const TerminalClaim claim;
  if (!claim.claimed()) {
    Complain(name, "the terminal is in use by another thread's run");
    return kExitFailed;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Complain(name, "standard input and output must be a terminal");
    return kExitFailed;
  }
  // The character set and the system's messages are all the program
  // takes from the locale; the other categories cost start-up time.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    Complain(name, "TERM is not set");
    return kExitFailed;
  }
  return Run(term, program, options, name);
}

// Writes the text of --help or --version.
int Print(const std::string& text, const std::string& name) {
  errno = 0;
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  Complain(name, std::string("cannot write to standard output: ") + std::strerror(errno));
  return kExitFailed;
}

int RunCommand(const std::vector<std::string>& args, const Program& program, const ProgramInfo& info) {
  TerminalOptions options;
  CommandLine line;
  std::string error;
  if (!ParseTerminalOptions(args, options, line, error)) {
    Complain(info.name, error);
    return kExitUsage;
  }
  if (line.help) return Print(TerminalUsage(UsageCommand(info)), info.name);
  if (line.version) return Print(VersionText(info), info.name);
  return RunChecked(program, options, info.name);
}

}  // namespace

int RunOnTerminal(const Program& program) {
  return LastResort(
      "qx415", stderr, [&] { return RunChecked(program, TerminalOptions{}, "qx415"); }, LeaveOpenTty);
}

// Whatever goes wrong, the terminal comes back before the one line that
// says what: the tty in the program's modes is left by the guard that
// exit() would run.
int RunOnTerminal(const std::vector<std::string>& args, const Program& program, const ProgramInfo& info) {
  return LastResort(
      info.name, stderr, [&] { return RunCommand(args, program, info); }, LeaveOpenTty);
}

int RunOnTerminal(int argc, char** argv, const Program& program) {
  const ProgramInfo info{ProgramNameOf(argc > 0 ? argv[0] : nullptr, "qx415"), "", ""};
  return RunOnTerminal({argv + (argc > 0 ? 1 : 0), argv + argc}, program, info);
}

}  // namespace qx415
