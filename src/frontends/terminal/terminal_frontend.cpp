#include "frontends/terminal/terminal_frontend.h"

#include <signal.h>

#include <algorithm>
#include <string>

#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
constexpr uint64_t kSyncStepUs = 1000;    // machine time between looks at the clock
constexpr uint64_t kPumpUs = 5000;        // input is read at least this often
constexpr uint64_t kIdleWakeUs = 1000000;  // an idle key reader's clock is set this often
constexpr int kBreakStatus = 130;
}  // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalPort& port, const TermCaps& caps, bool utf8,
                                   DecoderOptions options, ColourDepth depth)
    : port_(port), caps_(caps), renderer_(caps, utf8, depth), decoder_(options) {}

void TerminalFrontEnd::Start(Machine& m) {
  MeasureTerminal();
  pacer_.Start(m.Now(), port_.WallNow());
  next_sync_ = m.Now();
  mouse_reads_ = m.MouseReads();
}

void TerminalFrontEnd::InputPoll(Machine& m) {
  NoteCallback(m);
  Service(m);
  if (ReadsMouse(m) && NothingPending(m)) WaitForInput(m);
}

void TerminalFrontEnd::TimePassed(Machine& m, WaitKind kind) {
  NoteCallback(m);
  Service(m);
  if (m.Now() < next_sync_) return;
  next_sync_ = m.Now() + kSyncStepUs;
  const uint64_t wall = port_.WallNow();
  const bool changed = renderer_.Differs(m);
  const bool polling = kind == WaitKind::kInputPoll;
  const uint64_t sleep = pacer_.SleepNeeded(m.Now(), wall, AllowedLead(m, polling, changed));
  if (sleep > 0) {
    // Input that wakes a wait that polls finds the machine level with the
    // wall clock: the polls that ran ahead of it found nothing.
    if (SleepUntil(m, wall + sleep, polling, ShowFrom())) pacer_.Start(m.Now(), port_.WallNow());
    return;
  }
  if (changed) PresentWhenDue(m, wall);
  if (wall - last_pump_ >= kPumpUs) Pump(m);
}

// A change of the screen that the front end sees now was made after the
// callback before; it is shown no earlier than the wall clock's time for
// that, less the usual lead: a wait that ran far ahead does not show its
// changes early.
void TerminalFrontEnd::NoteCallback(const Machine& m) {
  changed_after_ = last_callback_;
  last_callback_ = m.Now();
}

uint64_t TerminalFrontEnd::ShowFrom() const {
  const uint64_t at = pacer_.WallTimeAt(changed_after_);
  return at > Pacer::kLeadUs ? at - Pacer::kLeadUs : 0;
}

// How far machine time may run ahead of the wall clock. A wait that only
// tests the keyboard may be a key reader (when there is no mouse) or a
// counted wait such as the splash screen's; while it changes nothing on
// the screen it may run further ahead when there is no mouse, which costs
// a counted wait at most that much of its exactness. With a mouse, key
// readers wait in WaitForInput and counted waits keep the usual lead.
uint64_t TerminalFrontEnd::AllowedLead(const Machine& m, bool polling, bool changed) const {
  return polling && !changed && !m.profile().mouse ? Pacer::kIdleLeadUs : Pacer::kLeadUs;
}

void TerminalFrontEnd::Speaker(Machine&, bool on, uint32_t) {
  if (on) port_.Write(caps_.bel);
}

// Signals, and an Esc whose escape delay is over; cheap enough for every
// callback.
void TerminalFrontEnd::Service(Machine& m) {
  const SignalNews news = port_.TakeSignals();
  if (news.end_signal) m.Halt(128 + news.end_signal);
  if (news.interrupt) m.Halt(kBreakStatus);
  if (news.stop) {
    port_.Suspend();
    TakeTerminalAgain(m);
  } else if (news.continued) {
    port_.Reclaim();
    TakeTerminalAgain(m);
  }
  if (news.resized) {
    MeasureTerminal();
    Present(m, port_.WallNow());
  }
  if (router_.HasBacklog()) DeliverBacklog(m);
  if (decoder_.Waiting() && m.Now() >= decoder_.Deadline()) {
    Pump(m);  // bytes that came meanwhile still count
    DeliverDecoded(m);
  }
}

// Whether this poll reads the mouse. Only the key reader does, and a wait
// that reads the mouse waits for input and for nothing else; a wait that
// only tests the keyboard may be counting its polls, as the splash screen
// does, and must stay in step with the wall clock.
bool TerminalFrontEnd::ReadsMouse(const Machine& m) {
  const uint32_t reads = m.MouseReads();
  const bool mouse = reads != mouse_reads_;
  mouse_reads_ = reads;
  return mouse;
}

// Nothing for the program to take yet and no escape delay running.
bool TerminalFrontEnd::NothingPending(const Machine& m) const {
  return !m.KeyBuffered() && !m.MouseEventUnseen() && !router_.HasBacklog() && !decoder_.Waiting();
}

// The program waits for input and does nothing else: the process sleeps
// on the terminal until input comes or a while has passed, and the poll
// then counts as having taken that long. Either way the machine leaves
// the wait level with the wall clock, however long it waited.
void TerminalFrontEnd::WaitForInput(Machine& m) {
  SleepUntil(m, port_.WallNow() + kIdleWakeUs, true, ShowFrom());
  const uint64_t wall = port_.WallNow();
  const uint64_t level = pacer_.MachineTimeAt(wall);
  if (level > m.Now())
    m.Spend(level - m.Now());
  else
    pacer_.Start(m.Now(), wall);  // polls that ran ahead found nothing
}

// Sleeps on the terminal until wall time `until`, presenting the screen
// when the gate lets it, a change made without input not before
// `show_from`; true when input woke a sleep that waits for it.
bool TerminalFrontEnd::SleepUntil(Machine& m, uint64_t until, bool wake_on_input, uint64_t show_from) {
  for (;;) {
    const uint64_t now = port_.WallNow();
    const uint64_t due = PresentWhenDue(m, now, show_from);
    if (now >= until) return false;
    const uint64_t wake = due != 0 ? std::min(due, until) : until;
    const bool input = port_.WaitInput(wake - now);
    Service(m);
    if (!input) {
      last_pump_ = port_.WallNow();  // the terminal had nothing to read
      continue;
    }
    if (Pump(m) && wake_on_input) return true;
  }
}

// Reads and delivers what input is there; true when some came.
bool TerminalFrontEnd::Pump(Machine& m) {
  last_pump_ = port_.WallNow();
  std::string bytes;
  if (!port_.ReadInput(bytes)) m.Halt(128 + SIGHUP);  // the terminal is gone
  if (bytes.empty()) return false;
  input_since_present_ = true;
  decoder_.Feed(bytes, m.Now());
  DeliverDecoded(m);
  return true;
}

void TerminalFrontEnd::DeliverDecoded(Machine& m) {
  const bool num_lock = (m.Bda(bda::kKeyboardFlags) & bda::kNumLock) != 0;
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
      port_.Suspend();
      TakeTerminalAgain(m);
      DeliverBacklog(m);  // what was typed after Ctrl+Z
      return;
  }
}

// Presents a change of the screen if the gate lets it now (and, for a
// change made without input, `show_from` has come); otherwise returns the
// wall time when it will (0: nothing to present).
uint64_t TerminalFrontEnd::PresentWhenDue(Machine& m, uint64_t wall, uint64_t show_from) {
  CaptureScreen(m, frame_);
  if (!renderer_.Differs(frame_)) return 0;
  uint64_t due = gate_.Due(wall, input_since_present_);
  if (!input_since_present_) due = std::max(due, show_from);
  if (due > wall) return due;
  Show(wall);
  return 0;
}

// Presents at once (a redraw after a resize or a stop).
void TerminalFrontEnd::Present(Machine& m, uint64_t wall) {
  CaptureScreen(m, frame_);
  if (renderer_.Differs(frame_)) Show(wall);
}

void TerminalFrontEnd::Show(uint64_t wall) {
  port_.Write(renderer_.Render(frame_));
  gate_.Presented(wall, input_since_present_);
  input_since_present_ = false;
}

// After a stop: the terminal may have changed size and shows something
// else; time went on without the machine.
void TerminalFrontEnd::TakeTerminalAgain(Machine& m) {
  MeasureTerminal();
  router_.ForgetPointer();
  pacer_.Start(m.Now(), port_.WallNow());
  Present(m, port_.WallNow());
}

void TerminalFrontEnd::MeasureTerminal() {
  int rows = 0, cols = 0;
  port_.Size(rows, cols);
  if (rows <= 0 || cols <= 0) {
    rows = 25;  // a terminal that does not say: assume it is big enough
    cols = 80;
  }
  renderer_.SetTerminalSize(rows, cols);
  renderer_.Invalidate();
}

}  // namespace qx415
