#pragma once
// What the terminal front end needs of the user's terminal and of the wall
// clock. Tty is the real one; tests give the front end a terminal of their
// own on a virtual clock.

#include <cstdint>
#include <string>

namespace qx415 {

// Signals noticed since the last look; each is taken once.
struct SignalNews {
  int end_signal = 0;      // SIGTERM or SIGHUP
  bool interrupt = false;  // SIGINT: a break, as Ctrl+C
  bool resized = false;
  bool stop = false;       // SIGTSTP: suspend
  bool continued = false;  // SIGCONT
};

class TerminalPort {
 public:
  virtual ~TerminalPort() = default;
  // Writes all of `bytes`.
  virtual void Write(const std::string& bytes) = 0;
  // The terminal's size in cells; 0 when unknown.
  virtual void Size(int& rows, int& cols) const = 0;
  static constexpr uint64_t kNoTimeout = UINT64_MAX;
  // Sleeps until input or a signal arrives or `timeout_us` passes (never,
  // for kNoTimeout); true when input can be read.
  virtual bool WaitInput(uint64_t timeout_us) = 0;
  // Reads what input is there without waiting; false when the terminal
  // is gone.
  virtual bool ReadInput(std::string& out) = 0;
  virtual SignalNews TakeSignals() = 0;
  // Stops the process with the terminal restored and takes it again when
  // it continues.
  virtual void Suspend() = 0;
  // Re-applies the program's modes after a stop from outside.
  virtual void Reclaim() = 0;
  // Wall-clock microseconds (monotonic).
  virtual uint64_t WallNow() const = 0;
};

}  // namespace qx415
