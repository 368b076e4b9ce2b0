#pragma once
// A child process on a new pseudo-terminal, for tests of the terminal
// front end: the test reads what the child writes, types to it, resizes
// its terminal and waits for its end. Every wait is a poll() with a
// time-out; a child that outlives the test is killed.

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "support/pseudo_terminal.h"

namespace qx415::testing {

inline bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

class PtyChild {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs `in_child` in a child whose terminal is the new pseudo-terminal;
  // it must not return (it execs or _exits).
  PtyChild(int rows, int cols, const std::function<void()>& in_child) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    tcgetattr(slave_, &before_);
    std::fflush(nullptr);  // what the test wrote is not written again by the child
    pid_ = fork();
    if (pid_ == 0) {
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
  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }
  int status() const { return status_; }
  int exit_code() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

  // Reads until the child has been quiet for `quiet_ms` after showing
  // something, or `max_ms` has passed.
  bool WaitQuiet(int quiet_ms, int max_ms) {
    const auto start = Clock::now();
    auto last = start;
    const size_t had = output_.size();
    while (MsSince(start) < max_ms) {
      if (output_.size() > had && MsSince(last) >= quiet_ms) return true;
      if (Read(20)) last = Clock::now();
    }
    return false;
  }

  // The terminal window changes size; the kernel tells the child.
  void Resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // Waits up to `max_ms` for the child to end, reading what it writes.
  bool WaitExit(int max_ms) {
    const auto start = Clock::now();
    while (MsSince(start) < max_ms) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        reaped_ = true;
        while (Read(0)) {
        }
        return true;
      }
      Read(20);
    }
    return false;
  }

  bool TermiosRestored() const {
    termios after{};
    tcgetattr(slave_, &after);
    return SameTermios(before_, after);
  }

  static int MsSince(Clock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
  }

 private:
  bool Read(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[8192];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  termios before_{};
  std::string output_;
};

}  // namespace qx415::testing
