#pragma once
// The seam between a machine and the world. A front end is told when the
// program polls for input, when machine time has passed in a wait and when
// the program is at work inside the machine; it feeds keys and mouse
// motion into the machine and shows its screen.

#include <cstdint>

namespace qx415 {

class Machine;

enum class WaitKind {
  kInputPoll,  // a key test, a key read or a mouse read
  kPause,      // a timed pause
  kCountdown,  // a busy countdown loop
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The program is about to look at the keyboard buffer or the mouse.
  virtual void InputPoll(Machine&) {}
  // A timed pause or a countdown is about to move machine time on: what
  // the screen shows now stays for the whole wait.
  virtual void WaitBegins(Machine&, WaitKind) {}
  // Machine time moved on inside a wait. A real-time front end sleeps here
  // when machine time has run ahead of the wall clock.
  virtual void TimePassed(Machine&, WaitKind) {}
  // The speaker was switched on (with its frequency) or off.
  virtual void Speaker(Machine&, bool /*on*/, uint32_t /*hz*/) {}
  /// The program is at work without polling for input: a DOS call (a read
  /// of a file, a directory search, an open) has just been served, as
  /// after each call a real DOS looks for Ctrl+Break, or a long one (the
  /// listing of a folder of very many entries) has done a part of its
  /// work, and may be ended from here (by `Halt`). Long work is made of
  /// many such calls, each a bounded amount of it, so that a front end
  /// gets its turn at short intervals however long the work: to act on a
  /// signal or a break, to redraw after a resize, to show the screen as it
  /// is now. Machine time does not move; a front end that does anything
  /// costly here does it only some times a second of wall time.
  virtual void Working(Machine&) {}
};

}  // namespace qx415
