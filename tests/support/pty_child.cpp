/*
 * Forks a child onto a new pseudo-terminal and plays the terminal for it. All output comes in
 * through Read, which hands it to Take for the raw log and the screen; the waits are loops around
 * Read with a deadline. The parent keeps the slave side open to compare settings and flags, until
 * CloseSlave notes them and lets go.
 */
#include "support/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/pseudo_terminal.h"

namespace qx415::testing {

namespace {

winsize Size(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  return ws;
}

// The line discipline, where the settings hold one (Linux).
template <typename Termios>
bool SameLineDiscipline(const Termios& a, const Termios& b) {
  // Only with a template's dependent type does a missing c_line make this false instead of failing
  // to compile.
  if constexpr (requires { a.c_line; })
    return a.c_line == b.c_line;
  else
    return true;
}

}  // namespace

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && SameLineDiscipline(a, b) &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

PtyChild::PtyChild(int rows, int cols, const std::function<void()>& in_child,
                   const std::function<void(int slave)>& prepare)
    : screen_(rows, cols) {
  winsize ws = Size(rows, cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
  // Keeps both descriptors out of programs started later by exec. The child's copies on 0, 1 and 2
  // stay open, as dup2 does not pass the flag on.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  if (prepare) prepare(slave_);
  // Read after `prepare`, so what that changed counts as the state before.
  tcgetattr(slave_, &before_);
  slave_flags_ = fcntl(slave_, F_GETFL);
  std::fflush(nullptr);  // what this side wrote is not written again by the child
  started_at_ = Clock::now();
  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader can take a controlling terminal, so setsid comes before TIOCSCTTY.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    close(slave_);
    in_child();
    _exit(127);
  }
}

PtyChild::~PtyChild() {
  // Once reaped, the process number may belong to another process, so it is not signalled.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtyChild::Take(const char* bytes, size_t n) {
  output_.append(bytes, n);
  screen_.Feed(std::string_view(bytes, n));
}

long PtyChild::Read(int timeout_ms) {
  if (master_ < 0) return -1;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return 0;
  char buf[16384];
  const ssize_t n = read(master_, buf, sizeof buf);
  // An interrupted read counts as nothing yet; any other error, or an end of file, is the end of
  // the terminal.
  if (n < 0 && errno == EINTR) return 0;
  if (n <= 0) return -1;
  Take(buf, size_t(n));
  return n;
}

void PtyChild::Drain() {
  while (Read(0) > 0) {
  }
}

bool PtyChild::WaitScreen(const std::function<bool(const VtScreen&)>& seen, int max_ms) {
  const auto start = Clock::now();
  while (!seen(screen_)) {
    const int left = max_ms - MsSince(start);
    if (left <= 0) return false;
    // With the terminal at its end the screen can't change any more, so its last state decides.
    if (Read(std::min(left, 20)) < 0) return seen(screen_);
  }
  return true;
}

bool PtyChild::Send(std::string_view bytes) {
  return master_ >= 0 && write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void PtyChild::Resize(int rows, int cols) {
  const winsize ws = Size(rows, cols);
  ioctl(master_, TIOCSWINSZ, &ws);
  screen_.Resize(rows, cols);
}

void PtyChild::CloseTerminal() {
  close(master_);
  // From here on Read gives -1, Send gives false, and the destructor does not close the descriptor
  // again.
  master_ = -1;
}

bool PtyChild::WaitExit(int max_ms) {
  const auto start = Clock::now();
  // Reads between the checks, since a child blocked on a full terminal buffer would never end.
  // What is left after its end is drained.
  while (MsSince(start) < max_ms) {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      reaped_ = true;
      Drain();
      return true;
    }
    // Read returns at once on a closed terminal; the pause keeps this from spinning.
    if (Read(20) < 0) poll(nullptr, 0, 5);  // the terminal is closed: the end follows
  }
  return false;
}

int PtyChild::exit_code() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

bool PtyChild::SettingsAsBefore() const {
  if (slave_ < 0) return settings_at_end_ && SameSettings(before_, end_settings_);
  termios now{};
  return tcgetattr(slave_, &now) == 0 && SameSettings(before_, now);
}

bool PtyChild::FileFlagsAsBefore() const {
  return (slave_ < 0 ? end_flags_ : fcntl(slave_, F_GETFL)) == slave_flags_;
}

void PtyChild::CloseSlave() {
  // A second call keeps what the first one noted.
  if (slave_ < 0) return;
  settings_at_end_ = tcgetattr(slave_, &end_settings_) == 0;
  end_flags_ = fcntl(slave_, F_GETFL);
  close(slave_);
  slave_ = -1;
}

void PtyChild::ReadToTheEnd(int max_ms) {
  // While this side holds the slave open the master reports no end, and the loop would run out its
  // time.
  CloseSlave();
  const auto start = Clock::now();
  while (MsSince(start) < max_ms)
    if (Read(50) < 0) return;
}

}  // namespace qx415::testing
