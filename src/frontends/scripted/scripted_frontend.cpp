#include "frontends/scripted/scripted_frontend.h"

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
constexpr int kUnitsPerCell = 8;  // mouse driver units in a text cell
}

void ScriptedFrontEnd::Add(const std::vector<ScriptEvent>& events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

void ScriptedFrontEnd::TimePassed(Machine& m, WaitKind kind) {
  if (kind != WaitKind::kInputPoll) rhythm_.Forget();
  if (on_time) on_time(m, kind);
}

void ScriptedFrontEnd::WatchForStall(const Machine& m) {
  if (!blocked_) {
    blocked_ = true;
    // Set at the first blocked poll only, so the limit measures one unbroken stretch; InputPoll
    // clears blocked_ once the input is taken.
    blocked_since_ = m.Now();
  } else if (m.Now() - blocked_since_ >= stall_limit_us) {
    throw ScriptStalled{handed_};
  }
}

// A poll that finds nothing to do before `due_us`. While the program
// waits for input and nothing else, its polls keep their rhythm until
// then, and the clock skips all but the last round of them.
void ScriptedFrontEnd::PassQuietPoll(Machine& m, uint64_t due_us) {
  if (!m.WaitingForInput()) return rhythm_.Forget();
  rhythm_.Note(m.Now());
  if (const uint64_t skip = rhythm_.Skip(m.Now(), due_us)) {
    m.Spend(skip);
    rhythm_.Forget();
  }
}

void ScriptedFrontEnd::HandOver(Machine& m, const ScriptEvent& e) {
  rhythm_.Forget();
  handed_ = e;
  switch (e.kind) {
    case ScriptEvent::Kind::kKey:
      m.PushKey(e.key.ch, e.key.scan);
      if (on_key) on_key(m, e.key);
      return;
    case ScriptEvent::Kind::kClick:
      // Pressed until one driver read has seen the buttons, then released.
      m.MouseButtons(e.buttons);
      m.MouseButtons(0);
      return;
    case ScriptEvent::Kind::kMove: m.MouseMotion(e.dx * kUnitsPerCell, e.dy * kUnitsPerCell); return;
    case ScriptEvent::Kind::kPoint:
      m.MousePlace((e.col - 1) * kUnitsPerCell, (e.row - 1) * kUnitsPerCell);
      return;
    default: return;
  }
}

void ScriptedFrontEnd::InputPoll(Machine& m) {
  if (on_poll) on_poll(m);
  if (m.KeyBuffered() || m.MouseEventUnseen()) {
    WatchForStall(m);
    return rhythm_.Forget();  // the program may be taking what waits, one poll at a time
  }
  blocked_ = false;
  for (;;) {
    if (m.Now() < wait_until_) return PassQuietPoll(m, wait_until_);
    if (events_.empty()) throw ScriptEnded{};
    const ScriptEvent e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case ScriptEvent::Kind::kScreen:
        rhythm_.Forget();
        if (on_screen) on_screen(m);
        continue;
      case ScriptEvent::Kind::kWait: wait_until_ = m.Now() + uint64_t{e.ms} * 1000; continue;
      case ScriptEvent::Kind::kClick:
      case ScriptEvent::Kind::kMove:
      case ScriptEvent::Kind::kPoint:
        if (!m.profile().mouse) continue;  // no mouse to act with
        HandOver(m, e);
        return;
      case ScriptEvent::Kind::kKey: HandOver(m, e); return;
    }
  }
}

}  // namespace qx415
