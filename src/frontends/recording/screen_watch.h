#pragma once
// Watches a run's screen for the recordings. The program changes the
// screen only between two calls of its front end, so the screen is looked
// at when it polls for input, when a pause or a countdown begins (what it
// shows then stays for the whole wait) and when the run ends; a change is
// timed at the look that finds it.
//
// The recordings' clock is the machine's, except that with a longest
// wait, no stretch between two changes lasts longer than that on it.

#include <cstdint>
#include <string>
#include <vector>

#include <qx415/machine/machine.h>
#include "frontends/recording/recording.h"
#include "frontends/vt/renderer.h"

namespace qx415 {

class ScreenWatch {
 public:
  // `max_wait_us` 0: waits are kept as they are.
  explicit ScreenWatch(uint64_t max_wait_us = 0) : max_wait_us_(max_wait_us) {}

  void Add(Recording& r) { recordings_.push_back(&r); }
  bool Empty() const { return recordings_.empty(); }

  // Tells the recordings when the screen differs from the one last seen.
  void Look(const Machine& m);
  void KeyTyped(const Machine& m, PcKey key);
  // Looks a last time and finishes every recording; false with the first
  // recording's message when one could not be written.
  bool Finish(const Machine& m, std::string& error);

  // Machine time `machine_us` (no earlier than the last change) on the
  // recordings' clock.
  uint64_t RecordingTime(uint64_t machine_us) const;

 private:
  uint64_t max_wait_us_;
  std::vector<Recording*> recordings_;
  bool seen_any_ = false;
  ScreenFrame seen_;
  uint64_t change_machine_us_ = 0, change_recording_us_ = 0;  // the last change
};

}  // namespace qx415
