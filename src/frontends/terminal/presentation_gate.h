#pragma once
// When the terminal may be sent a new picture of the screen. At most 60
// presentations in any second. A change the program made on its own (an
// animation, a pause, a counted wait) comes at most one frame (1/60 s)
// after the presentation before it, so that an animation is shown at a
// steady rate; a change that follows input is shown at once unless the
// one before it also followed input less than a frame ago, so that keys
// typed at human speed reach the screen without waiting for a frame while
// a burst of input (a paste, a mouse dragged fast) is shown once a frame.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace qx415 {

class PresentationGate {
 public:
  static constexpr uint64_t kFrameUs = 1000000 / 60;
  static constexpr uint64_t kSecondUs = 1000000;
  static constexpr size_t kPerSecond = 60;

  // The earliest wall time, `now_us` or later, at which a change may be
  // presented; `after_input` tells whether input reached the program
  // since the last presentation.
  uint64_t Due(uint64_t now_us, bool after_input) const {
    uint64_t due = now_us;
    if (count_ == kPerSecond) due = std::max(due, recent_[oldest_] + kSecondUs);
    if (after_input) {
      if (any_after_input_) due = std::max(due, last_after_input_ + kFrameUs);
    } else if (count_ > 0) {
      due = std::max(due, Last() + kFrameUs);
    }
    return due;
  }

  void Presented(uint64_t now_us, bool after_input) {
    recent_[oldest_] = now_us;
    oldest_ = (oldest_ + 1) % kPerSecond;
    count_ = std::min(count_ + 1, kPerSecond);
    if (after_input) {
      any_after_input_ = true;
      last_after_input_ = now_us;
    }
  }

 private:
  uint64_t Last() const { return recent_[(oldest_ + kPerSecond - 1) % kPerSecond]; }

  // The last presentations' times, oldest at `oldest_` once the ring is full.
  std::array<uint64_t, kPerSecond> recent_{};
  size_t oldest_ = 0;
  size_t count_ = 0;
  bool any_after_input_ = false;
  uint64_t last_after_input_ = 0;
};

}  // namespace qx415
