#pragma once
// The user's terminal for the length of a run: raw input, the alternate
// screen, keypad and mouse modes, and the signals that concern them. The
// terminal is put back as it was however the run ends: by Leave(), or by
// the crash-signal handler, which writes the prepared restore bytes and
// the saved termios with async-signal-safe calls only.

#include <termios.h>

#include <cstdint>
#include <string>

#include "frontends/terminal/terminal_port.h"
#include "frontends/vt/term_caps.h"

namespace qx415 {

// Wall-clock microseconds (monotonic).
uint64_t WallMicros();

class Tty : public TerminalPort {
 public:
  Tty(int in_fd, int out_fd, const TermCaps& caps, bool mouse);
  ~Tty() override;
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Saves the terminal's settings, installs the signal handlers and puts
  // the terminal into the program's modes. False (with errno) when the
  // settings cannot be read.
  bool Enter();
  // Puts the terminal back and removes the handlers; then shows what was
  // written to standard error meanwhile.
  void Leave();
  // Stops the process with the terminal restored (as Ctrl+Z does) and
  // takes the terminal again when it continues.
  void Suspend() override;
  // Re-applies the program's modes after the process was stopped and
  // continued from outside.
  void Reclaim() override;

  // Writes all of `bytes`, in one write() when the terminal takes it.
  void Write(const std::string& bytes) override;
  // The terminal's size in cells; 0 when unknown.
  void Size(int& rows, int& cols) const override;
  // Sleeps until input or a signal arrives or `timeout_us` passes (never,
  // for kNoTimeout); true when input can be read.
  bool WaitInput(uint64_t timeout_us) override;
  // Reads what input is there without waiting; false when the terminal
  // is gone (end of file or an error other than no data).
  bool ReadInput(std::string& out) override;

  SignalNews TakeSignals() override;
  uint64_t WallNow() const override { return WallMicros(); }

  // The bytes that start and end the program's modes.
  const std::string& SetupBytes() const { return setup_; }
  const std::string& RestoreBytes() const { return restore_; }

 private:
  void ApplyModes();
  void InstallHandlers();
  void RemoveHandlers();
  void CaptureStderr();
  void ReleaseStderr();

  int in_fd_, out_fd_;
  std::string setup_, restore_;
  termios saved_{};
  bool entered_ = false;
  int saved_stderr_ = -1, capture_fd_ = -1;
};

}  // namespace qx415
