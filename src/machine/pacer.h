#pragma once
// Keeps machine time in step with wall time. The machine may run ahead by
// a lead before it has to wait, so that a wait that polls wakes the
// process only some times a second; when wall time has run far ahead (the
// process was stopped, or a burst of work took long) the two are put
// level again instead of letting the machine race to catch up.

#include <cstdint>

namespace qx415 {

class Pacer {
 public:
  static constexpr uint64_t kLeadUs = 16000;       // the usual lead
  static constexpr uint64_t kIdleLeadUs = 100000;  // while polling changes nothing
  static constexpr uint64_t kResyncUs = 250000;

  void Start(uint64_t machine_us, uint64_t wall_us) {
    machine0_ = machine_us;
    wall0_ = wall_us;
  }
  // Wall microseconds to sleep now so that wall time catches up with
  // machine time; 0 while the machine is within `lead_us`.
  uint64_t SleepNeeded(uint64_t machine_us, uint64_t wall_us, uint64_t lead_us = kLeadUs) {
    const int64_t machine = static_cast<int64_t>(machine_us - machine0_);
    const int64_t wall = static_cast<int64_t>(wall_us - wall0_);
    if (wall - machine > static_cast<int64_t>(kResyncUs)) {
      Start(machine_us, wall_us);
      return 0;
    }
    const int64_t lead = machine - wall;
    return lead > static_cast<int64_t>(lead_us) ? static_cast<uint64_t>(lead) : 0;
  }
  // The machine time that stands level with wall time `wall_us`, and the
  // other way round.
  uint64_t MachineTimeAt(uint64_t wall_us) const { return machine0_ + (wall_us - wall0_); }
  uint64_t WallTimeAt(uint64_t machine_us) const { return wall0_ + (machine_us - machine0_); }
  // After a wait for input, however long: the machine time to spend so
  // that the machine stands level with `wall_us`. A machine that is ahead
  // (its polls ran ahead and found nothing) spends nothing; the pacing
  // starts again from where it stands.
  uint64_t TimeToCatchUp(uint64_t machine_us, uint64_t wall_us) {
    const uint64_t level = MachineTimeAt(wall_us);
    if (level > machine_us) return level - machine_us;
    Start(machine_us, wall_us);
    return 0;
  }

 private:
  uint64_t machine0_ = 0, wall0_ = 0;
};

}  // namespace qx415
