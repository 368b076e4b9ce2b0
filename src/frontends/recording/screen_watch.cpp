/*
 * Look compares the machine's screen with the last one captured and, on a difference, stores it
 * with the change's time on both clocks; later changes, keys and the end are timed from that pair.
 */
#include "frontends/recording/screen_watch.h"

#include <algorithm>

namespace qx415 {

uint64_t ScreenWatch::RecordingTime(uint64_t machine_us) const {
  uint64_t since = machine_us - change_machine_us_;
  if (max_wait_us_ != 0) since = std::min(since, max_wait_us_);
  return change_recording_us_ + since;
}

void ScreenWatch::Look(const Machine& m) {
  if (recordings_.empty() || (seen_any_ && ScreenMatches(m, seen_))) return;
  CaptureScreen(m, seen_);
  seen_any_ = true;
  // Must run before change_machine_us_ moves. With max_wait_us_ 2000000 and 5000000 us since the
  // last change, the clock gains 2000000.
  change_recording_us_ = RecordingTime(m.Now());
  change_machine_us_ = m.Now();
  for (Recording* r : recordings_) r->ScreenChanged(m, seen_, change_recording_us_);
}

void ScreenWatch::KeyTyped(const Machine& m, PcKey key) {
  for (Recording* r : recordings_) r->KeyTyped(key, RecordingTime(m.Now()));
}

bool ScreenWatch::Finish(const Machine& m, std::string& error) {
  Look(m);
  const uint64_t end = RecordingTime(m.Now());
  bool ok = true;
  for (Recording* r : recordings_) {
    std::string why;
    if (!r->Finish(end, why) && ok) {
      ok = false;
      error = why;
    }
  }
  return ok;
}

}  // namespace qx415
