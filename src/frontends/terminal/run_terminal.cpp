// Puts a program on the terminal front end.

#include <langinfo.h>
#include <unistd.h>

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
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/terminfo.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_profile.h"
#include "frontends/terminal/tty.h"
#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

// The terminal in the program's modes, if any: a program that calls
// exit() in the middle of its run gets it back from the atexit handler.
Tty* g_open_tty = nullptr;

void LeaveOpenTty() {
  if (g_open_tty) g_open_tty->Leave();
}

// Marks `tty` as the one to give back at exit() for as long as it lives.
class ExitGuard {
 public:
  explicit ExitGuard(Tty& tty) {
    static const bool registered = std::atexit(LeaveOpenTty) == 0;
    (void)registered;
    g_open_tty = &tty;
  }
  ~ExitGuard() { g_open_tty = nullptr; }
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;
};

bool WantsNoColour() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

std::string WorkingDirectory() {
  std::vector<char> buf(4096);
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

int Run(const char* term, Program program) {
  const std::optional<TermCaps> loaded = LoadCaps(term);
  if (!loaded) {
    std::fprintf(stderr, "qx415: unknown terminal type \"%s\"\n", term);
    return 1;
  }
  const TermCaps& caps = *loaded;
  if (caps.cup.empty()) {
    std::fprintf(stderr, "qx415: terminal \"%s\" cannot place the cursor\n", term);
    return 1;
  }
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  Profile profile = ProfileForTerminal(caps, term, WantsNoColour());
  const std::string drive_problem = MapDriveC(profile, WorkingDirectory());
  if (!drive_problem.empty()) std::fprintf(stderr, "qx415: %s\n", drive_problem.c_str());
  std::string colour_problem;
  const ColourDepth depth =
      ColourDepthFor(caps, term, std::getenv("COLORTERM"), std::getenv("QX415_COLORS"), colour_problem);
  if (!colour_problem.empty()) std::fprintf(stderr, "qx415: %s\n", colour_problem.c_str());

  Tty tty(STDIN_FILENO, STDOUT_FILENO, caps, profile.mouse);
  if (!tty.Enter()) {
    std::perror("qx415: terminal settings");
    return 1;
  }
  DecoderOptions options;
  options.flavour = FlavourOfTerm(term);
  options.utf8 = utf8;
  const ExitGuard exit_guard(tty);
  TerminalFrontEnd frontend(tty, caps, utf8, options, depth);
  int status = 0;
  const char* failure = nullptr;
  try {
    Machine machine(profile, &frontend);
    frontend.Start(machine);
    status = RunProgram(machine, program);
  } catch (const std::exception& e) {
    failure = e.what();
    status = 1;
  } catch (...) {
    failure = "the program ended with an exception that is not a std::exception";
    status = 1;
  }
  tty.Leave();
  if (failure) std::fprintf(stderr, "qx415: %s\n", failure);
  return status;
}

}  // namespace

int RunOnTerminal(Program program) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("qx415: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  // The character set and the system's messages are all the program
  // takes from the locale; the other categories cost start-up time.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    std::fputs("qx415: TERM is not set\n", stderr);
    return 1;
  }
  return Run(term, program);
}

}  // namespace qx415
