#pragma once
// The rhythm of a program's polls while it waits for input and does
// nothing else: the same few polls, round after round, each costing the
// machine time it costs. Once the rounds have repeated exactly, a front end
// on a virtual clock may move the clock on by whole rounds at once: the
// polls it leaves out would have found nothing and changed nothing, and
// the polls after the jump come at the very times they would have come.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qx415 {

class PollRhythm {
 public:
  // Polls in one round at most (a mouse read and a key test make two).
  static constexpr size_t kLongestRound = 4;

  // Something other than a quiet poll happened: the rounds start anew.
  void Forget() { seen_ = 0; }

  // A poll at machine time `now_us`.
  void Note(uint64_t now_us) {
    if (seen_ == times_.size()) {
      for (size_t i = 1; i < times_.size(); ++i) times_[i - 1] = times_[i];
      --seen_;
    }
    times_[seen_++] = now_us;
  }

  // The machine time of one round, once every gap between the polls seen
  // lately repeats with it; 0 until then.
  uint64_t Round() const {
    if (seen_ < times_.size()) return 0;
    for (size_t polls = 1; polls <= kLongestRound; ++polls) {
      if (Repeats(polls)) return times_.back() - times_[times_.size() - 1 - polls];
    }
    return 0;
  }

  // The machine time to spend at once, in whole rounds, so that the polls
  // go on to `until_us` as they would have: at least one round is left to
  // poll for real. 0 when no rhythm is known or the time is too short.
  uint64_t Skip(uint64_t now_us, uint64_t until_us) const {
    const uint64_t round = Round();
    if (round == 0 || until_us <= now_us) return 0;
    const uint64_t rounds = (until_us - now_us) / round;
    return rounds > 1 ? (rounds - 1) * round : 0;
  }

 private:
  // Every gap equals the gap `polls` before it, and time moves at each.
  bool Repeats(size_t polls) const {
    for (size_t i = 1; i < times_.size(); ++i) {
      const uint64_t gap = times_[i] - times_[i - 1];
      if (gap == 0) return false;
      if (i > polls && gap != times_[i - polls] - times_[i - polls - 1]) return false;
    }
    return true;
  }

  // Two whole rounds of the longest kind, and one poll more.
  std::array<uint64_t, 2 * kLongestRound + 1> times_{};
  size_t seen_ = 0;
};

}  // namespace qx415
