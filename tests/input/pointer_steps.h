#pragma once
// A front end that works the mouse a step at a time, for what a script's
// click cannot say: a button pressed on one cell and released on another,
// or held over several reads. Each step goes to the machine at a poll once
// the step before has been seen; after the last, polls go on to the front
// end the machine had (a script's keys).

#include <cstdint>
#include <utility>
#include <vector>

#include <qx415/machine/frontend.h>
#include <qx415/machine/machine.h>

namespace qx415::testing {

struct PointerStep {
  int row, col;      // the pointer's cell, from 1
  uint16_t buttons;  // bit 0 left, bit 1 right
};

class PointerSteps : public FrontEnd {
 public:
  PointerSteps(Machine& m, std::vector<PointerStep> steps)
      : machine_(m), saved_(m.frontend()), steps_(std::move(steps)) {
    m.SetFrontEnd(this);
  }
  ~PointerSteps() override { machine_.SetFrontEnd(saved_); }
  PointerSteps(const PointerSteps&) = delete;
  PointerSteps& operator=(const PointerSteps&) = delete;

  void InputPoll(Machine& m) override {
    if (m.MouseEventUnseen()) return;
    if (next_ < steps_.size()) {
      const PointerStep& s = steps_[next_++];
      m.MousePlace((s.col - 1) * 8, (s.row - 1) * 8);
      m.MouseButtons(s.buttons);
      return;
    }
    if (saved_) saved_->InputPoll(m);
  }
  void TimePassed(Machine& m, WaitKind kind) override {
    if (saved_) saved_->TimePassed(m, kind);
  }
  bool Done() const { return next_ == steps_.size(); }

 private:
  Machine& machine_;
  FrontEnd* saved_;
  std::vector<PointerStep> steps_;
  size_t next_ = 0;
};

}  // namespace qx415::testing
