#pragma once
// The headless front end: a machine on a virtual clock fed from a script.
// Events are handed over one at a time, each when the program polls for
// input while no earlier key waits in the keyboard buffer and no earlier
// mouse event is unseen. When the script is used up and the program polls
// again, the run ends (ScriptEnded is thrown out of the poll).

#include <deque>
#include <functional>
#include <vector>

#include "frontends/scripted/script.h"
#include "machine/frontend.h"

namespace qx415 {

struct ScriptEnded {};

class ScriptedFrontEnd : public FrontEnd {
 public:
  void Add(const std::vector<ScriptEvent>& events);
  void Add(const ScriptEvent& event) { events_.push_back(event); }
  bool Empty() const { return events_.empty(); }
  size_t Pending() const { return events_.size(); }

  // Called for each `screen` event, at the moment it is carried out.
  std::function<void(Machine&)> on_screen;
  // Called at every wait in machine time (tests record zoom steps with it).
  std::function<void(Machine&, WaitKind)> on_time;

  void InputPoll(Machine& m) override;
  void TimePassed(Machine& m, WaitKind kind) override;
  void Speaker(Machine&, bool on, uint32_t) override {
    if (on) ++tones_;
  }
  int tones() const { return tones_; }

 private:
  std::deque<ScriptEvent> events_;
  uint64_t wait_until_ = 0;
  int tones_ = 0;
};

}  // namespace qx415
