#pragma once
// A signal's name without "SIG", as test names show it ("SEGV", "TSTP").
// glibc has sigabbrev_np() for this; other systems have nothing alike.

#include <signal.h>

#include <string>

namespace qx415::testing {

inline std::string SignalName(int sig) {
  static constexpr struct {
    int sig;
    const char* name;
  } kNames[] = {{SIGHUP, "HUP"},   {SIGINT, "INT"},    {SIGQUIT, "QUIT"}, {SIGILL, "ILL"},
                {SIGTRAP, "TRAP"}, {SIGABRT, "ABRT"},  {SIGBUS, "BUS"},   {SIGFPE, "FPE"},
                {SIGKILL, "KILL"}, {SIGUSR1, "USR1"},  {SIGSEGV, "SEGV"}, {SIGUSR2, "USR2"},
                {SIGPIPE, "PIPE"}, {SIGALRM, "ALRM"},  {SIGTERM, "TERM"}, {SIGCHLD, "CHLD"},
                {SIGCONT, "CONT"}, {SIGSTOP, "STOP"},  {SIGTSTP, "TSTP"}, {SIGTTIN, "TTIN"},
                {SIGTTOU, "TTOU"}, {SIGWINCH, "WINCH"}};
  for (const auto& n : kNames)
    if (n.sig == sig) return n.name;
  return "signal" + std::to_string(sig);
}

}  // namespace qx415::testing
