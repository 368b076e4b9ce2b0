#pragma once
// The headless front end: a machine on a virtual clock fed from a script.
// Events are handed over one at a time, each when the program polls for
// input while no earlier key waits in the keyboard buffer and no earlier
// mouse event is unseen. When the script is used up and the program polls
// again, the run ends (ScriptEnded is thrown out of the poll).
//
// Virtual time costs nothing: while the program waits for input and does
// nothing else, and the end of a scripted wait is far off, the clock goes
// there in whole rounds of the program's polls at once, so that a wait of
// any length takes a few polls.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <qx415/frontends/scripted/script.h>
#include <qx415/machine/frontend.h>
#include "frontends/scripted/poll_rhythm.h"

namespace qx415 {

struct ScriptEnded {};

// Thrown out of a poll when the program has gone on polling for the stall
// limit of machine time while the key or mouse event handed to it last
// stayed untaken (a click for a program that never reads the mouse), so
// that such a run ends instead of spinning for ever.
struct ScriptStalled {
  std::optional<ScriptEvent> event;  // the event not taken, if it was ours
};

class ScriptedFrontEnd : public FrontEnd {
 public:
  static constexpr uint64_t kDefaultStallLimitUs = 60'000'000;

  void Add(const std::vector<ScriptEvent>& events);
  void Add(const ScriptEvent& event) { events_.push_back(event); }
  bool Empty() const { return events_.empty(); }
  size_t Pending() const { return events_.size(); }

  // Called for each `screen` event, at the moment it is carried out.
  std::function<void(Machine&)> on_screen;
  // Called at every input poll, before an event is handed over.
  std::function<void(Machine&)> on_poll;
  // Called at every wait in machine time (tests record zoom steps with it).
  std::function<void(Machine&, WaitKind)> on_time;
  // Called when a pause or a countdown begins.
  std::function<void(Machine&, WaitKind)> on_wait_begins;
  // Called for each key handed to the program.
  std::function<void(Machine&, PcKey)> on_key;
  // Machine time a handed-over event may stay untaken while the program polls.
  uint64_t stall_limit_us = kDefaultStallLimitUs;

  void InputPoll(Machine& m) override;
  void WaitBegins(Machine& m, WaitKind kind) override {
    rhythm_.Forget();
    if (on_wait_begins) on_wait_begins(m, kind);
  }
  void TimePassed(Machine& m, WaitKind kind) override;
  void Speaker(Machine&, bool on, uint32_t) override {
    if (on) ++tones_;
  }
  int tones() const { return tones_; }

 private:
  void WatchForStall(const Machine& m);
  void PassQuietPoll(Machine& m, uint64_t due_us);
  void HandOver(Machine& m, const ScriptEvent& e);

  std::deque<ScriptEvent> events_;
  uint64_t wait_until_ = 0;
  int tones_ = 0;
  std::optional<ScriptEvent> handed_;  // the key or mouse event handed over last
  bool blocked_ = false;               // the last poll found it untaken
  uint64_t blocked_since_ = 0;
  PollRhythm rhythm_;
};

}  // namespace qx415
