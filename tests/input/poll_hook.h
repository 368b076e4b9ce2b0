#pragma once
// A front end that acts on the hardware at chosen polls, for input that a
// script cannot give: a button and a movement in the same driver read.

#include <functional>
#include <utility>

#include <qx415/machine/frontend.h>
#include <qx415/machine/machine.h>
#include "frontends/scripted/scripted_frontend.h"

namespace qx415::testing {

class PollHook : public FrontEnd {
 public:
  // `action` runs at the first poll; polls after it end the run once
  // `limit` polls have passed, so a reader that never returns cannot hang.
  PollHook(Machine& m, std::function<void(Machine&)> action, int limit = 1000)
      : machine_(m), saved_(m.frontend()), action_(std::move(action)), limit_(limit) {
    m.SetFrontEnd(this);
  }
  ~PollHook() override { machine_.SetFrontEnd(saved_); }
  PollHook(const PollHook&) = delete;
  PollHook& operator=(const PollHook&) = delete;

  void InputPoll(Machine& m) override {
    if (polls_++ == 0) action_(m);
    if (polls_ > limit_) throw ScriptEnded{};
  }
  int polls() const { return polls_; }

 private:
  Machine& machine_;
  FrontEnd* saved_;
  std::function<void(Machine&)> action_;
  int limit_;
  int polls_ = 0;
};

}  // namespace qx415::testing
