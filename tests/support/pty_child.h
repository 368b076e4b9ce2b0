#pragma once
// A child process on a new pseudo-terminal, for the tests and the
// benchmark: this side is the terminal. It reads what the child writes
// into its output and a VtScreen, types to it, resizes its window and
// waits for a screen or for its end, never for a time. Every wait is a
// poll() with a time-out; a child that outlives its PtyChild is killed.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "support/vt_screen.h"

namespace qx415::testing {

// Terminal settings compared the way `stty -g` shows them: every flag
// word, the line discipline, all control characters and the speeds.
bool SameSettings(const termios& a, const termios& b);

class PtyChild {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs `in_child` in a child whose controlling terminal and standard
  // streams are the new pseudo-terminal; it must not return (it execs or
  // _exits) and, as the child of a fork, should only make async-signal-
  // safe calls. `prepare` runs first, on the terminal's slave side.
  PtyChild(int rows, int cols, const std::function<void()>& in_child,
           const std::function<void(int slave)>& prepare = {});
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  Clock::time_point started_at() const { return started_at_; }
  // The terminal's side, for a poll() of its own; -1 once closed.
  int master() const { return master_; }
  const std::string& output() const { return output_; }
  const VtScreen& screen() const { return screen_; }

  // Reads what comes within `timeout_ms`: the number of bytes, 0 when
  // nothing came, -1 when the terminal has nothing more to give (the
  // child and all it started have closed it).
  long Read(int timeout_ms);
  // Reads what is there now, without waiting for more.
  void Drain();
  // Reads until `seen(screen())` holds; false when `max_ms` pass first.
  bool WaitScreen(const std::function<bool(const VtScreen&)>& seen, int max_ms);

  // Types `bytes`; false when the terminal did not take them all.
  bool Send(std::string_view bytes);
  // The window changes size: the kernel tells the child with SIGWINCH
  // when the size is new.
  void Resize(int rows, int cols);
  // The terminal goes away: the child's side is hung up.
  void CloseTerminal();

  // Waits up to `max_ms` for the child to end, reading what it writes.
  bool WaitExit(int max_ms);
  bool reaped() const { return reaped_; }
  // Notes that the child has been waited for elsewhere.
  void Reaped() { reaped_ = true; }
  int status() const { return status_; }
  // The exit code, or -1 when a signal ended it.
  int exit_code() const;

  // The settings as they were before the child started.
  const termios& settings_before() const { return before_; }
  // The settings now, or as they were when CloseSlave() was called.
  bool SettingsAsBefore() const;
  // The file status flags of the terminal's open file (shared with the
  // child) are as they were.
  bool FileFlagsAsBefore() const;
  // This side lets go of the child's side of the terminal, noting how it
  // is left: from then on a read says when the child and all it started
  // have closed it.
  void CloseSlave();
  // Once nobody else has the terminal open: closes the slave side and
  // reads the master until it says that nothing more can come, so no
  // byte written before the end is missed.
  void ReadToTheEnd(int max_ms);

  static int MsSince(Clock::time_point t) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
  }

 private:
  void Take(const char* bytes, size_t n);

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  Clock::time_point started_at_;
  termios before_{}, end_settings_{};
  bool settings_at_end_ = false;
  int slave_flags_ = 0, end_flags_ = -1;
  std::string output_;
  VtScreen screen_;
};

}  // namespace qx415::testing
