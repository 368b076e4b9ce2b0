#pragma once
// A program (qx415 unless the test names another) in a pseudo-terminal,
// started the way a job-control shell starts a foreground job: a small shell process leads the session
// and runs the program in a process group of its own, so that a stop
// (SIGTSTP, Ctrl+Z) really stops it, and reports its stops, continues and
// end. The test side is the terminal (a PtyChild whose child is the
// shell): it reads the master into a VtScreen, types, resizes, signals,
// or stops reading for a while.
//
// Nothing here may hang: every wait is a poll() with a time-out, a
// watchdog (SIGALRM) kills the program and the shell if a test runs far
// too long, and the destructor kills whatever is still running.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_child.h"

namespace qx415::faults {

using testing::Cell;
using testing::SameSettings;
using testing::VtScreen;
using Clock = testing::PtyChild::Clock;
using testing::PtyChild;

inline int MsSince(Clock::time_point t) { return PtyChild::MsSince(t); }

// Kills the program's process group and the shell when a test overruns.
namespace watchdog {
inline volatile sig_atomic_t program_group = 0;
inline volatile sig_atomic_t shell = 0;
inline volatile sig_atomic_t expired = 0;

inline void OnAlarm(int) {
  if (program_group > 0) kill(-program_group, SIGKILL);
  if (shell > 0) kill(shell, SIGKILL);
  expired = 1;
}

inline void Arm(int seconds) {
  struct sigaction sa {};
  sa.sa_handler = OnAlarm;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, nullptr);
  expired = 0;
  alarm(static_cast<unsigned>(seconds));
}

inline void Disarm() {
  alarm(0);
  program_group = 0;
  shell = 0;
  signal(SIGALRM, SIG_DFL);
}
}  // namespace watchdog

// What the shell tells about its job, in one write each.
struct JobReport {
  enum Kind : int { kStarted, kStopped, kContinued, kEnded } kind;
  int value;  // the pid, the stop signal, or the wait status
};

class PtySession {
 public:
  static constexpr int kWatchdogSeconds = 25;

  // `args` follow the program's name on its command line.
  explicit PtySession(const char* program = QX415_PROGRAM_qx415, int rows = 30, int cols = 100,
                      const std::vector<std::string>& args = {})
      : PtySession(program, rows, cols, args, Pipe()) {}

  ~PtySession() {
    if (child_.started() && !child_.reaped()) {
      if (pid_ > 0 && !ended_) kill(-pid_, SIGKILL);
      if (pid_ > 0 && stopped_) kill(-pid_, SIGCONT);
      WaitFor([this] { return ended_; }, 2000, false);
    }
    if (reports_ >= 0) close(reports_);
    if (watchdog::expired)
      ADD_FAILURE() << "the watchdog killed the program after " << kWatchdogSeconds << " s";
    watchdog::Disarm();
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return child_.output(); }
  const VtScreen& screen() const { return child_.screen(); }
  bool watchdog_expired() const { return watchdog::expired != 0; }

  // Reads output (unless `read_output` is false) and the shell's reports
  // until `done()` holds; false when `max_ms` pass first.
  template <class Done>
  bool WaitFor(Done done, int max_ms, bool read_output = true) {
    const auto start = Clock::now();
    for (;;) {
      if (done()) return true;
      const int left = max_ms - MsSince(start);
      if (left <= 0 || watchdog::expired) return false;
      Pump(std::min(left, 50), read_output);
    }
  }

  // Waits for the screen the program has drawn to satisfy `seen`.
  template <class Seen>
  bool WaitScreen(Seen seen, int max_ms = 5000) {
    return WaitFor([&] { return seen(child_.screen()); }, max_ms);
  }
  bool WaitText(std::string_view text, int max_ms = 5000) {
    return WaitScreen([&](const VtScreen& s) { return s.Contains(text); }, max_ms);
  }

  // Keeps reading output for `ms`, as a terminal does while the test paces
  // itself.
  void ReadFor(int ms) {
    WaitFor([] { return false; }, ms);
  }
  // Reads nothing for `ms`: a terminal that has stopped taking output.
  void StallFor(int ms) {
    WaitFor([] { return false; }, ms, false);
  }

  // Reads what output is there now, without waiting for more.
  void Drain() { child_.Drain(); }

  // Fills the terminal's output queue to the last byte, from an open file
  // of the test's own (so the program's file flags stay as they are): a
  // terminal that has stopped reading and has no room left. False when
  // the terminal cannot be opened.
  bool FillOutput() {
    const char* name = child_.master() >= 0 ? ptsname(child_.master()) : nullptr;
    const int fd = name ? open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY) : -1;
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) == 1) {
    }
    const bool full = errno == EAGAIN;
    close(fd);
    return full;
  }

  void Send(std::string_view bytes) {
    if (!child_.Send(bytes)) send_failed_ = true;
  }
  bool send_failed() const { return send_failed_; }

  // The terminal window changes size: the kernel sends SIGWINCH when the
  // size is new.
  void Resize(int rows, int cols) { child_.Resize(rows, cols); }
  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  // The terminal goes away: the program's side is hung up.
  void CloseTerminal() { child_.CloseTerminal(); }

  bool WaitStopped(int max_ms) {
    return WaitFor([this] { return stopped_; }, max_ms);
  }
  bool WaitContinued(int max_ms) {
    return WaitFor([this] { return !stopped_ && continues_ > 0; }, max_ms);
  }
  // Waits for the program to end, then takes the rest of its output.
  bool WaitExit(int max_ms, bool read_output = true) {
    if (!WaitFor([this] { return ended_; }, max_ms, read_output)) return false;
    for (const auto start = Clock::now(); !child_.reaped() && MsSince(start) < 2000;) {
      if (waitpid(child_.pid(), nullptr, WNOHANG) == child_.pid())
        child_.Reaped();
      else
        poll(nullptr, 0, 5);
    }
    if (child_.master() >= 0 && child_.reaped()) child_.ReadToTheEnd(2000);
    return true;
  }
  bool ended() const { return ended_; }
  int stop_signal() const { return stop_signal_; }
  // The program's wait status: how it ended.
  int status() const { return status_; }
  // The exit code, or -1 when a signal ended it.
  int exit_code() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

  const termios& settings_before() const { return child_.settings_before(); }
  // The terminal's settings now, or as the program left them at its end.
  bool SettingsAsBefore() const { return child_.SettingsAsBefore(); }
  // The file status flags of the terminal's open file (shared with the
  // shell that started the program) are as they were.
  bool FileFlagsAsBefore() const { return child_.FileFlagsAsBefore(); }

  // Whether BlockedWriting() can tell: Linux shows the system call a
  // process is in; other systems give no portable way to see it.
#ifdef __linux__
  static constexpr bool kSeesBlockedWrites = true;
#else
  static constexpr bool kSeesBlockedWrites = false;
#endif
  // The program is inside write(): the terminal is not taking its output.
  bool BlockedWriting() const {
#ifdef __linux__
    std::ifstream f("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    return f >> number && number == SYS_write;
#else
    return false;
#endif
  }
  // Waits, without reading, until the program is held up writing.
  bool WaitBlockedWriting(int max_ms) {
    return WaitFor([this] { return BlockedWriting(); }, max_ms, false);
  }

 private:
  struct Pipe {
    int read = -1, write = -1;
    Pipe() {
      int fds[2];
      if (pipe(fds) != 0) return;
      fcntl(fds[0], F_SETFD, FD_CLOEXEC);
      fcntl(fds[1], F_SETFD, FD_CLOEXEC);
      read = fds[0];
      write = fds[1];
    }
  };

  // Everything the shell needs is made before the fork: it only calls
  // async-signal-safe functions.
  // The screen in the terminal's top left corner, where the tests look
  // for its cells.
  PtySession(const char* program, int rows, int cols, const std::vector<std::string>& args, Pipe report)
      : program_(program),
        env_{"TERM=xterm-256color", "LC_ALL=C.UTF-8", "HOME=/tmp", "QX415_PLACE=top-left"},
        envp_{env_[0].data(), env_[1].data(), env_[2].data(), env_[3].data(), nullptr},
        args_(Arguments(program, args)),
        argv_(Pointers(args_)),
        child_(
            rows, cols,
            [this, report] {
              close(report.read);
              RunShell(report.write, program_, argv_.data(), envp_.data());
            },
            UseUnusualSettings) {
    if (report.write >= 0) close(report.write);
    reports_ = report.read;
    if (reports_ < 0 || !child_.started()) return;
    fcntl(reports_, F_SETFL, O_NONBLOCK);
    watchdog::shell = child_.pid();
    WaitFor([this] { return pid_ > 0; }, 5000, false);
  }

  // Settings a user might well have, other than the pseudo-terminal's
  // defaults, so that a program that "restores" sane defaults is caught.
  static void UseUnusualSettings(int slave) {
    termios t{};
    if (tcgetattr(slave, &t) != 0) return;
    t.c_iflag |= IXANY;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    t.c_cc[VERASE] = 0x08;
    t.c_cc[VMIN] = 3;
    t.c_cc[VTIME] = 7;
    cfsetispeed(&t, B19200);
    cfsetospeed(&t, B19200);
    tcsetattr(slave, TCSANOW, &t);
  }

  // The program's name as its argv[0], then `args`.
  static std::vector<std::string> Arguments(const char* program, const std::vector<std::string>& args) {
    const std::string path = program;
    std::vector<std::string> all{path.substr(path.find_last_of('/') + 1)};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  static std::vector<char*> Pointers(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
  }

  static void Report(int fd, JobReport::Kind kind, int value) {
    const JobReport r{kind, value};
    const ssize_t ignored = write(fd, &r, sizeof r);
    (void)ignored;
  }

  static void OnShellHangup(int) {}

  // The child: a session leader with the pseudo-terminal as its
  // controlling terminal (and standard streams) that runs the program as
  // its foreground job.
  [[noreturn]] static void RunShell(int report, const char* program, char* const* argv, char* const* envp) {
    constexpr int kTerminal = 0;
    // A hang-up is for the program to notice; the shell stays to report.
    struct sigaction sa {};
    sa.sa_handler = OnShellHangup;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGALRM, SIG_DFL);
    alarm(0);
    int go[2];
    if (pipe(go) != 0) _exit(126);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      close(go[1]);
      char byte;
      while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
      }
      for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execve(program, argv, envp);
      _exit(127);
    }
    setpgid(job, job);
    tcsetpgrp(kTerminal, job);
    Report(report, JobReport::kStarted, job);
    close(go[0]);
    const ssize_t ignored = write(go[1], "g", 1);
    (void)ignored;
    close(go[1]);
    for (;;) {
      int st = 0;
      if (waitpid(job, &st, WUNTRACED | WCONTINUED) < 0) {
        if (errno == EINTR) continue;
        _exit(1);
      }
      if (WIFSTOPPED(st)) {
        Report(report, JobReport::kStopped, WSTOPSIG(st));
      } else if (WIFCONTINUED(st)) {
        Report(report, JobReport::kContinued, 0);
      } else {
        Report(report, JobReport::kEnded, st);
        _exit(0);
      }
    }
  }

  // One poll over the output and the reports.
  void Pump(int timeout_ms, bool read_output) {
    pollfd fds[2] = {{reports_, POLLIN, 0}, {read_output ? child_.master() : -1, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    if (fds[0].revents) TakeReports();
    if (fds[1].revents) child_.Read(0);
  }

  void TakeReports() {
    JobReport r{};
    while (read(reports_, &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
      switch (r.kind) {
        case JobReport::kStarted:
          pid_ = r.value;
          watchdog::program_group = pid_;
          break;
        case JobReport::kStopped:
          stopped_ = true;
          stop_signal_ = r.value;
          break;
        case JobReport::kContinued:
          stopped_ = false;
          ++continues_;
          break;
        case JobReport::kEnded:
          ended_ = true;
          status_ = r.value;
          break;
      }
    }
  }

  struct ArmedWatchdog {
    ArmedWatchdog() { watchdog::Arm(kWatchdogSeconds); }
  } watchdog_;  // first: it also watches the start
  const char* program_;
  std::vector<std::string> env_;
  std::vector<char*> envp_;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  int reports_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false, stopped_ = false, send_failed_ = false;
  int continues_ = 0, stop_signal_ = 0, status_ = 0;
  PtyChild child_;  // last: its child is gone before the rest
};

}  // namespace qx415::faults
