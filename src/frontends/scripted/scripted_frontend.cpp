#include "frontends/scripted/scripted_frontend.h"

#include "machine/machine.h"

namespace qx415 {

void ScriptedFrontEnd::Add(const std::vector<ScriptEvent>& events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

void ScriptedFrontEnd::TimePassed(Machine& m, WaitKind kind) {
  if (on_time) on_time(m, kind);
}

void ScriptedFrontEnd::InputPoll(Machine& m) {
  if (m.KeyBuffered() || m.MouseEventUnseen()) return;
  for (;;) {
    if (m.Now() < wait_until_) return;
    if (events_.empty()) throw ScriptEnded{};
    const ScriptEvent e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case ScriptEvent::Kind::kScreen:
        if (on_screen) on_screen(m);
        continue;
      case ScriptEvent::Kind::kWait:
        wait_until_ = m.Now() + uint64_t{e.ms} * 1000;
        continue;
      case ScriptEvent::Kind::kKey:
        m.PushKey(e.key.ch, e.key.scan);
        return;
      case ScriptEvent::Kind::kClick:
        if (!m.profile().mouse) continue;  // nothing to click
        m.MouseButtons(e.buttons);
        m.MouseButtons(0);
        return;
      case ScriptEvent::Kind::kMove:
        if (!m.profile().mouse) continue;
        m.MouseMotion(e.dx * 8, e.dy * 8);
        return;
    }
  }
}

}  // namespace qx415
