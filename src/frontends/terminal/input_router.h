#pragma once
// Hands decoded terminal input to the machine as its keyboard and mouse
// hardware would: keys into the BIOS buffer, terminal mouse motion as
// relative driver motion (8 units a cell), or with a profile that points
// the pointer's own cell, left and right buttons as driver buttons, the
// wheel as Up and Down.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "frontends/terminal/key_decoder.h"

namespace qx415 {

class Machine;

enum class InputAction { kNone, kBreak, kSuspend };

class InputRouter {
 public:
  // Delivers one event; break and suspend are left to the caller.
  InputAction Deliver(Machine& m, const InputEvent& e);
  // Keys wait here while the type-ahead buffer is full, so that typing
  // (or pasting) ahead of the program loses nothing, up to kMaxBacklog
  // events: input that comes faster than the program takes it for longer
  // than that cannot take the memory. False when `e` was dropped.
  static constexpr size_t kMaxBacklog = 65536;
  bool Add(const InputEvent& e) {
    if (backlog_.size() >= kMaxBacklog) return false;
    backlog_.push_back(e);
    return true;
  }
  // Delivers what waits, in order, as far as the buffer takes keys;
  // stops at a break or suspend and returns it.
  InputAction Flush(Machine& m);
  bool HasBacklog() const { return !backlog_.empty(); }
  // Forget where the pointer was (after the terminal was away).
  void ForgetPointer() { have_last_ = false; }

 private:
  void DeliverMouse(Machine& m, const MouseReport& r);

  std::deque<InputEvent> backlog_;
  bool have_last_ = false;
  int last_col_ = 0, last_row_ = 0;
  uint16_t buttons_ = 0;
};

}  // namespace qx415
