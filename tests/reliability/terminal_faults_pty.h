#pragma once
// The qx415 program in a pseudo-terminal, started the way a job-control
// shell starts a foreground job: a small shell process leads the session
// and runs the program in a process group of its own, so that a stop
// (SIGTSTP, Ctrl+Z) really stops it, and reports its stops, continues and
// end. The test side is the terminal: it reads the master into a VtScreen,
// types, resizes, signals, or stops reading for a while.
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
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "reliability/terminal_faults_vt.h"
#include "support/pseudo_terminal.h"

namespace qx415::faults {

using Clock = std::chrono::steady_clock;

inline int MsSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// The line discipline, where the settings hold one (Linux).
template <typename Termios>
bool SameLineDiscipline(const Termios& a, const Termios& b) {
  if constexpr (requires { a.c_line; })
    return a.c_line == b.c_line;
  else
    return true;
}

// Settings compared the way `stty -g` shows them: every flag word, the
// line discipline, all control characters and the speeds.
inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && SameLineDiscipline(a, b) &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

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

  explicit PtySession(int rows = 30, int cols = 100) {
    watchdog::Arm(kWatchdogSeconds);
    const winsize ws = Size(rows, cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    UseUnusualSettings();
    tcgetattr(slave_, &before_);
    slave_flags_ = fcntl(slave_, F_GETFL);
    int report[2];
    if (pipe(report) != 0) return;
    fcntl(report[0], F_SETFD, FD_CLOEXEC);
    fcntl(report[1], F_SETFD, FD_CLOEXEC);
    // Everything the child needs is made before fork: it only calls
    // async-signal-safe functions.
    env_ = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "HOME=/tmp"};
    std::vector<char*> envp;
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "qx415";
    char* argv[] = {name, nullptr};
    shell_ = fork();
    if (shell_ == 0) {
      close(master_);  // or the terminal could never be hung up
      close(report[0]);
      RunShell(slave_, report[1], argv, envp.data());
    }
    close(report[1]);
    reports_ = report[0];
    fcntl(reports_, F_SETFL, O_NONBLOCK);
    watchdog::shell = shell_;
    WaitFor([this] { return pid_ > 0; }, 5000, false);
  }

  ~PtySession() {
    if (shell_ > 0 && !shell_reaped_) {
      if (pid_ > 0 && !ended_) kill(-pid_, SIGKILL);
      if (pid_ > 0 && stopped_) kill(-pid_, SIGCONT);
      WaitFor([this] { return ended_; }, 2000, false);
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (reports_ >= 0) close(reports_);
    if (watchdog::expired) ADD_FAILURE() << "the watchdog killed the program after " << kWatchdogSeconds << " s";
    watchdog::Disarm();
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }
  const VtScreen& screen() const { return screen_; }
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
    return WaitFor([&] { return seen(screen_); }, max_ms);
  }
  bool WaitText(std::string_view text, int max_ms = 5000) {
    return WaitScreen([&](const VtScreen& s) { return s.Has(text); }, max_ms);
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
  void Drain() {
    while (ReadOutput(0)) {
    }
  }

  void Send(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) send_failed_ = true;
  }
  bool send_failed() const { return send_failed_; }

  // The terminal window changes size: the kernel sends SIGWINCH when the
  // size is new.
  void Resize(int rows, int cols) {
    const winsize ws = Size(rows, cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  // The terminal goes away: the program's side is hung up.
  void CloseTerminal() {
    close(master_);
    master_ = -1;
  }

  bool WaitStopped(int max_ms) { return WaitFor([this] { return stopped_; }, max_ms); }
  bool WaitContinued(int max_ms) { return WaitFor([this] { return !stopped_ && continues_ > 0; }, max_ms); }
  // Waits for the program to end, then takes the rest of its output.
  bool WaitExit(int max_ms, bool read_output = true) {
    if (!WaitFor([this] { return ended_; }, max_ms, read_output)) return false;
    for (const auto start = Clock::now(); !shell_reaped_ && MsSince(start) < 2000;) {
      if (waitpid(shell_, nullptr, WNOHANG) == shell_) shell_reaped_ = true;
      else poll(nullptr, 0, 5);
    }
    if (master_ >= 0 && shell_reaped_) ReadToTheEnd();
    return true;
  }
  bool ended() const { return ended_; }
  int stop_signal() const { return stop_signal_; }
  // The program's wait status: how it ended.
  int status() const { return status_; }
  // The exit code, or -1 when a signal ended it.
  int exit_code() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

  const termios& settings_before() const { return before_; }
  // The terminal's settings now, or as the program left them at its end.
  bool SettingsAsBefore() const {
    termios now{};
    if (slave_ < 0) return settings_at_end_ && SameSettings(before_, end_settings_);
    return tcgetattr(slave_, &now) == 0 && SameSettings(before_, now);
  }
  // The file status flags of the terminal's open file (shared with the
  // shell that started the program) are as they were.
  bool FileFlagsAsBefore() const { return (slave_ < 0 ? end_flags_ : fcntl(slave_, F_GETFL)) == slave_flags_; }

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
  static winsize Size(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    return ws;
  }

  // Settings a user might well have, other than the pseudo-terminal's
  // defaults, so that a program that "restores" sane defaults is caught.
  void UseUnusualSettings() {
    termios t{};
    if (tcgetattr(slave_, &t) != 0) return;
    t.c_iflag |= IXANY;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    t.c_cc[VERASE] = 0x08;
    t.c_cc[VMIN] = 3;
    t.c_cc[VTIME] = 7;
    cfsetispeed(&t, B19200);
    cfsetospeed(&t, B19200);
    tcsetattr(slave_, TCSANOW, &t);
  }

  static void Report(int fd, JobReport::Kind kind, int value) {
    const JobReport r{kind, value};
    const ssize_t ignored = write(fd, &r, sizeof r);
    (void)ignored;
  }

  static void OnShellHangup(int) {}

  // The child: a session leader with the pseudo-terminal as its
  // controlling terminal that runs the program as its foreground job.
  [[noreturn]] static void RunShell(int slave, int report, char* const* argv, char* const* envp) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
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
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      execve(QX415_PROGRAM_qx415, argv, envp);
      _exit(127);
    }
    setpgid(job, job);
    tcsetpgrp(slave, job);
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

  // Once nobody else has the terminal open: notes how it was left, closes
  // the last slave descriptor and reads the master until it says that
  // nothing more can come (EIO), so no byte written before the end is
  // missed.
  void ReadToTheEnd() {
    settings_at_end_ = tcgetattr(slave_, &end_settings_) == 0;
    end_flags_ = fcntl(slave_, F_GETFL);
    close(slave_);
    slave_ = -1;
    const auto start = Clock::now();
    while (MsSince(start) < 2000) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[16384];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return;
      output_.append(buf, size_t(n));
      screen_.Feed(std::string_view(buf, size_t(n)));
    }
  }

  // One poll over the output and the reports.
  void Pump(int timeout_ms, bool read_output) {
    pollfd fds[2] = {{reports_, POLLIN, 0}, {read_output ? master_ : -1, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    if (fds[0].revents) TakeReports();
    if (fds[1].revents) ReadOutput(0);
  }

  bool ReadOutput(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (master_ < 0 || poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[16384];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, size_t(n));
    screen_.Feed(std::string_view(buf, size_t(n)));
    return true;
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

  int master_ = -1, slave_ = -1, reports_ = -1;
  pid_t shell_ = -1, pid_ = -1;
  bool shell_reaped_ = false, ended_ = false, stopped_ = false, send_failed_ = false;
  int continues_ = 0, stop_signal_ = 0, status_ = 0;
  termios before_{}, end_settings_{};
  bool settings_at_end_ = false;
  int slave_flags_ = 0, end_flags_ = -1;
  std::vector<std::string> env_;
  std::string output_;
  VtScreen screen_;
};

}  // namespace qx415::faults
