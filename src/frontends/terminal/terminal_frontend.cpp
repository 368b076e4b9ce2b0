#include "frontends/terminal/terminal_frontend.h"

#include <signal.h>

#include <string>

#include "machine/machine.h"

namespace qx415 {

namespace {
constexpr uint64_t kSyncStepUs = 1000;       // machine time between looks at the clock
constexpr uint64_t kFrameUs = 1000000 / 60;  // at most 60 presentations a second
constexpr uint64_t kPumpUs = 5000;           // input is read at least this often
constexpr int kBreakStatus = 130;
constexpr uint8_t kNumLock = 0x20;
}  // namespace

TerminalFrontEnd::TerminalFrontEnd(Tty& tty, const TermCaps& caps, bool utf8, DecoderOptions options)
    : tty_(tty), caps_(caps), renderer_(caps, utf8), decoder_(options) {}

void TerminalFrontEnd::Start(Machine& m) {
  MeasureTerminal();
  pacer_.Start(m.Now(), WallMicros());
  next_sync_ = m.Now();
}

void TerminalFrontEnd::InputPoll(Machine& m) { Service(m); }

void TerminalFrontEnd::TimePassed(Machine& m, WaitKind kind) {
  Service(m);
  if (m.Now() < next_sync_) return;
  next_sync_ = m.Now() + kSyncStepUs;
  const uint64_t wall = WallMicros();
  const uint64_t sleep = pacer_.SleepNeeded(m.Now(), wall);
  if (sleep > 0) {
    Sleep(m, wall, sleep, kind == WaitKind::kInputPoll);
    return;
  }
  if (wall - last_present_ >= kFrameUs) Present(m, wall);
  if (wall - last_pump_ >= kPumpUs) Pump(m);
}

void TerminalFrontEnd::Speaker(Machine&, bool on, uint32_t) {
  if (on) tty_.Write(caps_.bel);
}

// Signals, and an Esc whose escape delay is over; cheap enough for every
// callback.
void TerminalFrontEnd::Service(Machine& m) {
  const SignalNews news = tty_.TakeSignals();
  if (news.end_signal) m.Halt(128 + news.end_signal);
  if (news.interrupt) m.Halt(kBreakStatus);
  if (news.stop) {
    tty_.Suspend();
    TakeTerminalAgain(m);
  } else if (news.continued) {
    tty_.Reclaim();
    TakeTerminalAgain(m);
  }
  if (news.resized) {
    MeasureTerminal();
    Present(m, WallMicros());
  }
  if (router_.HasBacklog()) DeliverBacklog(m);
  if (decoder_.Waiting() && m.Now() >= decoder_.Deadline()) {
    Pump(m);  // bytes that came meanwhile still count
    DeliverDecoded(m);
  }
}

void TerminalFrontEnd::Sleep(Machine& m, uint64_t wall, uint64_t us, bool wake_on_input) {
  Present(m, wall);
  const uint64_t until = wall + us;
  for (uint64_t now = wall; now < until; now = WallMicros()) {
    const bool input = tty_.WaitInput(until - now);
    Service(m);
    if (input && Pump(m) && wake_on_input) return;
  }
}

// Reads and delivers what input is there; true when some came.
bool TerminalFrontEnd::Pump(Machine& m) {
  last_pump_ = WallMicros();
  std::string bytes;
  if (!tty_.ReadInput(bytes)) m.Halt(128 + SIGHUP);  // the terminal is gone
  if (bytes.empty()) return false;
  decoder_.Feed(bytes, m.Now());
  DeliverDecoded(m);
  return true;
}

void TerminalFrontEnd::DeliverDecoded(Machine& m) {
  const bool num_lock = (m.Bda(0x17) & kNumLock) != 0;
  for (const InputEvent& e : decoder_.Take(m.Now(), num_lock)) router_.Add(e);
  DeliverBacklog(m);
}

void TerminalFrontEnd::DeliverBacklog(Machine& m) {
  switch (router_.Flush(m)) {
    case InputAction::kNone:
      return;
    case InputAction::kBreak:
      m.Halt(kBreakStatus);
    case InputAction::kSuspend:
      tty_.Suspend();
      TakeTerminalAgain(m);
      DeliverBacklog(m);  // what was typed after Ctrl+Z
      return;
  }
}

void TerminalFrontEnd::Present(Machine& m, uint64_t wall) {
  last_present_ = wall;
  CaptureScreen(m, frame_);
  if (renderer_.Differs(frame_)) tty_.Write(renderer_.Render(frame_));
}

// After a stop: the terminal may have changed size and shows something
// else; time went on without the machine.
void TerminalFrontEnd::TakeTerminalAgain(Machine& m) {
  MeasureTerminal();
  router_.ForgetPointer();
  pacer_.Start(m.Now(), WallMicros());
  Present(m, WallMicros());
}

void TerminalFrontEnd::MeasureTerminal() {
  int rows = 0, cols = 0;
  tty_.Size(rows, cols);
  if (rows <= 0 || cols <= 0) {
    rows = 25;  // a terminal that does not say: assume it is big enough
    cols = 80;
  }
  renderer_.SetTerminalSize(rows, cols);
  renderer_.Invalidate();
}

}  // namespace qx415
