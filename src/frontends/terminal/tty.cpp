#include "frontends/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qx415 {

namespace {

constexpr const char* kMouseOn = "\x1b[?1003h\x1b[?1006h";  // any motion, SGR reports
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l";

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// What the signal handlers see. Plain data only: they may read nothing else.
volatile sig_atomic_t g_end_signal = 0;
volatile sig_atomic_t g_interrupt = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_news = 0;  // some flag above is set: looked at on every poll
// An end signal or a stop has come and the program is giving the terminal
// up: a write that the terminal does not take gives up instead of
// waiting. It stays set after the signal is taken, until the program has
// the terminal in its modes again.
volatile sig_atomic_t g_leaving = 0;
int g_wake[2] = {-1, -1};  // written by handlers so that a sleeping poll wakes

volatile sig_atomic_t g_armed = 0;
std::array<char, 1024> g_restore{};
size_t g_restore_len = 0;
termios g_saved{};
int g_in_fd = -1, g_out_fd = -1;
int g_out_flags = -1;                 // the output's file status flags as the run found them
volatile sig_atomic_t g_drawing = 0;  // the program has the terminal in its modes
volatile sig_atomic_t g_torn = 0;     // a write gave up in the middle of the screen's bytes
int g_saved_stderr = -1, g_capture_fd = -1;

// How long the restore bytes may wait for a terminal that has stopped
// reading before what it has not yet taken is thrown away (the screen's
// last output, which the restore takes off the screen anyway), and how
// long the terminal may then take to show them before its settings are
// put back regardless.
constexpr int kRestoreWaitMs = 40;
constexpr int kDrainWaitMs = 40;
constexpr char kCancel = '\x18';  // CAN: ends an escape sequence cut short
constexpr uint64_t kSignalLookUs = 1000000;

// From here on a write to the terminal returns instead of waiting for
// room, so that output the terminal does not take cannot hold the
// program up.
void StopBlockingOnOutput() {
  if (g_out_fd >= 0 && g_out_flags >= 0) fcntl(g_out_fd, F_SETFL, g_out_flags | O_NONBLOCK);
}

void RestoreOutputFlags() {
  if (g_out_fd >= 0 && g_out_flags >= 0) fcntl(g_out_fd, F_SETFL, g_out_flags);
}

// Writes all of the bytes, waiting for room as long as it takes; once the
// program is giving the terminal up it gives up instead of waiting.
void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        if (g_leaving) {
          g_torn = 1;
          return;
        }
        pollfd pfd{fd, POLLOUT, 0};
        poll(&pfd, 1, 100);
        continue;
      }
      return;  // the terminal is gone: nothing more can be shown
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

int MsSince(const timespec& t0) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>((now.tv_sec - t0.tv_sec) * 1000 + (now.tv_nsec - t0.tv_nsec) / 1000000);
}

// Writes the bytes on a non-blocking descriptor; false when the terminal
// has not taken them all within `ms`. Async-signal-safe.
bool WriteWithin(int fd, const char* p, size_t n, int ms) {
  timespec t0;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return true;  // the terminal is gone
      const int left = ms - MsSince(t0);
      if (left <= 0) return false;
      pollfd pfd{fd, POLLOUT, 0};
      poll(&pfd, 1, left);
      continue;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool WriteRestoreBytes(bool cancel_first) {
  if (cancel_first && !WriteWithin(g_out_fd, &kCancel, 1, kRestoreWaitMs)) return false;
  return WriteWithin(g_out_fd, g_restore.data(), g_restore_len, kRestoreWaitMs);
}

// Waits up to `ms` for the terminal to take everything written to it;
// false when it has not. Async-signal-safe.
bool Drained(int fd, int ms) {
#ifdef TIOCOUTQ
  timespec t0;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  for (;;) {
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued == 0) return true;
    if (MsSince(t0) >= ms) return false;
    poll(nullptr, 0, 2);
  }
#else
  (void)fd;
  (void)ms;
  return false;  // no way to tell: the settings are put back at once
#endif
}

// Ends the program's modes on the terminal: the restore bytes get through
// even to a terminal that has stopped reading, by dropping the screen
// output it has not taken; then the settings and the descriptor's flags
// are put back, once the terminal has shown the restore bytes or has had
// a moment for it. Never waits longer than that, so that a signal ends
// the program (or stops it) at once whatever the terminal does.
// Async-signal-safe: the crash handler uses it too.
void PutTerminalBack() {
  g_drawing = 0;  // no handler makes the output non-blocking again
  StopBlockingOnOutput();
  if (!WriteRestoreBytes(g_torn != 0)) {
    tcflush(g_out_fd, TCOFLUSH);
    WriteRestoreBytes(true);
  }
  g_torn = 0;
  RestoreOutputFlags();
  // Output already written has been processed under the program's modes;
  // the wait only keeps the settings until the terminal has shown it.
  Drained(g_out_fd, kDrainWaitMs);
  tcsetattr(g_in_fd, TCSANOW, &g_saved);
}

// Shows what the program wrote to standard error while it had the screen.
void ReplayStderr(int saved_stderr, int capture_fd) {
  if (saved_stderr < 0 || capture_fd < 0) return;
  dup2(saved_stderr, STDERR_FILENO);
  if (lseek(capture_fd, 0, SEEK_SET) < 0) return;
  char buf[512];
  ssize_t n;
  while ((n = read(capture_fd, buf, sizeof buf)) > 0) WriteAll(STDERR_FILENO, buf, size_t(n));
}

void Wake() {
  g_news = 1;
  const int saved = errno;
  if (g_wake[1] >= 0) {
    const ssize_t ignored = write(g_wake[1], "", 1);
    (void)ignored;
  }
  errno = saved;
}

// A write stuck on a terminal that does not read returns, and gives up.
void LeaveTheTerminal() {
  g_leaving = 1;
  if (g_drawing) StopBlockingOnOutput();
}

void OnEndSignal(int sig) {
  const int saved = errno;
  if (sig == SIGINT)
    g_interrupt = 1;
  else
    g_end_signal = sig;
  LeaveTheTerminal();
  errno = saved;
  Wake();
}
void OnResize(int) {
  g_resized = 1;
  Wake();
}
void OnStop(int) {
  const int saved = errno;
  g_stop = 1;
  LeaveTheTerminal();
  errno = saved;
  Wake();
}
void OnContinue(int) {
  g_continued = 1;
  Wake();
}

void OnCrash(int sig) {
  if (g_armed) {
    g_armed = 0;
    PutTerminalBack();
    ReplayStderr(g_saved_stderr, g_capture_fd);
  }
  raise(sig);  // the action is the default again (SA_RESETHAND)
}

void Handle(int sig, void (*handler)(int), int flags = 0) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

bool Take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

// A pipe whose ends never block and are closed on exec.
bool OpenWakePipe(int (&fds)[2]) {
  if (pipe(fds) != 0) return false;
  for (const int fd : fds) {
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
  }
  return true;
}

// A file without a name, closed on exec: a temporary file removed as soon
// as it is made. -1 when none can be made.
int OpenNamelessFile() {
  const char* const dirs[] = {std::getenv("TMPDIR"), "/tmp"};
  for (const char* dir : dirs) {
    if (dir == nullptr || *dir == '\0') continue;
    std::string path = std::string(dir) + "/qx415-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) continue;
    unlink(path.c_str());
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) == 0) return fd;
    close(fd);
  }
  return -1;
}

// poll()'s time-out in milliseconds, -1 for none. Rounded up: a wait that
// ended before it is due would only make the caller poll again at once.
int PollMs(uint64_t timeout_us) {
  if (timeout_us == TerminalPort::kNoTimeout) return -1;
  const uint64_t ms = timeout_us / 1000 + (timeout_us % 1000 != 0 ? 1 : 0);
  return static_cast<int>(std::min<uint64_t>(ms, INT_MAX));
}

termios RawModes(const termios& t) {
  termios raw = t;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

uint64_t WallMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

Tty::Tty(int in_fd, int out_fd, const TermCaps& caps, bool mouse) : in_fd_(in_fd), out_fd_(out_fd) {
  setup_ = caps.smcup + caps.enacs + caps.smkx + caps.rmam;
  if (mouse) setup_ += kMouseOn;
  restore_ = caps.sgr0 + caps.rmacs;
  if (!caps.ss.empty()) restore_ += caps.se;
  restore_ += caps.cnorm;
  if (mouse) restore_ += kMouseOff;
  restore_ += caps.rmkx + caps.smam + caps.rmcup;
}

Tty::~Tty() { Leave(); }

bool Tty::Enter() {
  if (entered_) return true;
  if (tcgetattr(in_fd_, &saved_) != 0) return false;
  g_saved = saved_;
  g_in_fd = in_fd_;
  g_out_fd = out_fd_;
  g_out_flags = fcntl(out_fd_, F_GETFL);
  g_torn = 0;
  g_leaving = 0;
  g_restore_len = std::min(restore_.size(), g_restore.size());
  std::memcpy(g_restore.data(), restore_.data(), g_restore_len);
  if (g_wake[0] < 0 && !OpenWakePipe(g_wake)) g_wake[0] = g_wake[1] = -1;
  CaptureStderr();
  g_armed = 1;
  InstallHandlers();
  ApplyModes();
  entered_ = true;
  return true;
}

void Tty::Leave() {
  if (!entered_) return;
  entered_ = false;
  PutTerminalBack();
  g_armed = 0;
  RemoveHandlers();
  ReleaseStderr();
}

void Tty::ApplyModes() {
  const termios raw = RawModes(saved_);
  tcsetattr(in_fd_, TCSANOW, &raw);
  g_leaving = 0;
  g_drawing = 1;
  Write(setup_);
}

// The shell gets the terminal as it lent it, as it does at the end, even
// when the terminal has stopped reading.
void Tty::Suspend() {
  PutTerminalBack();
  Handle(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Running again. The shell may have changed the settings meanwhile:
  // they are what the user's terminal should get back at the end.
  Handle(SIGTSTP, OnStop);
  if (tcgetattr(in_fd_, &saved_) == 0) g_saved = saved_;
  g_stop = 0;
  g_continued = 0;
  ApplyModes();
}

void Tty::Reclaim() { ApplyModes(); }

void Tty::InstallHandlers() {
  for (int sig : kEndSignals) Handle(sig, OnEndSignal);
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
  for (int sig : kCrashSignals) Handle(sig, OnCrash, SA_RESETHAND | SA_NODEFER);
}

void Tty::RemoveHandlers() {
  for (int sig : kEndSignals) Handle(sig, SIG_DFL);
  for (int sig : kCrashSignals) Handle(sig, SIG_DFL);
  Handle(SIGWINCH, SIG_DFL);
  Handle(SIGTSTP, SIG_DFL);
  Handle(SIGCONT, SIG_DFL);
}

void Tty::CaptureStderr() {
  // Messages written to a terminal's alternate screen vanish with it;
  // they are kept and shown once the user's screen is back.
  if (!isatty(STDERR_FILENO)) return;
  capture_fd_ = OpenNamelessFile();
  if (capture_fd_ < 0) return;
  saved_stderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_stderr_ < 0 || dup2(capture_fd_, STDERR_FILENO) < 0) {
    close(capture_fd_);
    if (saved_stderr_ >= 0) close(saved_stderr_);
    capture_fd_ = saved_stderr_ = -1;
    return;
  }
  g_saved_stderr = saved_stderr_;
  g_capture_fd = capture_fd_;
}

void Tty::ReleaseStderr() {
  if (capture_fd_ < 0) return;
  std::fflush(stderr);
  g_saved_stderr = g_capture_fd = -1;
  ReplayStderr(saved_stderr_, capture_fd_);
  close(saved_stderr_);
  close(capture_fd_);
  saved_stderr_ = capture_fd_ = -1;
}

void Tty::Write(const std::string& bytes) { WriteAll(out_fd_, bytes.data(), bytes.size()); }

void Tty::Size(int& rows, int& cols) const {
  winsize ws{};
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  } else {
    rows = cols = 0;
  }
}

bool Tty::WaitInput(uint64_t timeout_us) {
  // A signal that comes just before the sleep has written to the wake
  // pipe, so the poll returns at once. Without the pipe it would not end
  // the sleep: such a sleep looks at the signals again after a while.
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  if (timeout_us == kNoTimeout && g_wake[0] < 0) timeout_us = kSignalLookUs;
  const int n = poll(fds, g_wake[0] >= 0 ? 2 : 1, PollMs(timeout_us));
  if (n <= 0) return false;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (read(g_wake[0], drain, sizeof drain) > 0) {
    }
  }
  return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Takes up to kReadAtOnce bytes, so that a Ctrl+C typed after a long
// paste is seen in the same turn as the paste.
bool Tty::ReadInput(std::string& out) {
  constexpr size_t kReadAtOnce = 1 << 16;
  char buf[4096];
  for (size_t taken = 0; taken < kReadAtOnce;) {
    pollfd pfd{in_fd_, POLLIN, 0};
    if (poll(&pfd, 1, 0) <= 0) return true;
    const ssize_t n = read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, size_t(n));
      taken += size_t(n);
      if (size_t(n) < sizeof buf) return true;  // that was all
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    return !out.empty();  // the terminal is gone; what came first still counts
  }
  return true;
}

SignalNews Tty::TakeSignals() {
  SignalNews news;
  if (!g_news) return news;
  g_news = 0;  // before the flags: a signal that comes meanwhile sets it again
  if (g_end_signal) {
    news.end_signal = g_end_signal;
    g_end_signal = 0;
  }
  news.interrupt = Take(g_interrupt);
  news.resized = Take(g_resized);
  news.stop = Take(g_stop);
  news.continued = Take(g_continued);
  return news;
}

}  // namespace qx415
