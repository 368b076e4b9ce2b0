#include "frontends/terminal/terminal_frontend.h"

#include <signal.h>

#include <algorithm>
#include <string>

#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
constexpr uint64_t kSyncStepUs = 1000;        // machine time between looks at the clock
constexpr uint64_t kInputReadUs = 5000;       // input is read at least this often
constexpr uint64_t kUntilInput = UINT64_MAX;  // a sleep's end: when input comes
constexpr int kBreakStatus = 130;
}  // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalPort& port, const TermCaps& caps, bool utf8,
                                   DecoderOptions options, ColourDepth depth, Place place)
    : port_(port), caps_(caps), renderer_(caps, utf8, depth), decoder_(options) {
  renderer_.SetPlace(place);
}

void TerminalFrontEnd::Start(Machine& m, std::string_view typed) {
  decoder_.Feed(typed, port_.WallNow());
  MeasureTerminal();
  pacer_.Start(m.Now(), port_.WallNow());
  next_sync_ = m.Now();
}

void TerminalFrontEnd::InputPoll(Machine& m) {
  NoteCallback(m);
  HandleSignalsAndDueInput(m);
  if (m.WaitingForInput() && NothingPending(m)) WaitForInput(m);
}

// Long work gets the turns a wait gets, without machine time moving: a
// look at the signals each call, and the terminal's input and a change of
// the screen every kInputReadUs of wall time.
void TerminalFrontEnd::Working(Machine& m) {
  HandleSignalsAndDueInput(m);
  const uint64_t wall = port_.WallNow();
  if (wall - last_input_read_ < kInputReadUs) return;
  ReadAndDeliverInput(m);
  PresentWhenDue(m, port_.WallNow());
}

void TerminalFrontEnd::TimePassed(Machine& m, WaitKind kind) {
  NoteCallback(m);
  HandleSignalsAndDueInput(m);
  if (m.Now() < next_sync_) return;
  next_sync_ = m.Now() + kSyncStepUs;
  KeepPace(m, kind == WaitKind::kInputPoll);
}

// Sleeps while the machine is further ahead of the wall clock than its
// lead; otherwise presents what is due and reads input at least every
// kInputReadUs.
void TerminalFrontEnd::KeepPace(Machine& m, bool polling) {
  const uint64_t wall = port_.WallNow();
  const bool changed = renderer_.Differs(m);
  const uint64_t sleep = pacer_.SleepNeeded(m.Now(), wall, AllowedLead(polling, changed));
  if (sleep > 0) {
    // Input that wakes a wait that polls finds the machine level with the
    // wall clock: the polls that ran ahead of it found nothing.
    if (SleepUntil(m, wall + sleep, polling ? Sleep::kPolling : Sleep::kTimed, EarliestPresentation()))
      pacer_.Start(m.Now(), port_.WallNow());
    return;
  }
  if (changed) PresentWhenDue(m, wall);
  if (wall - last_input_read_ >= kInputReadUs) ReadAndDeliverInput(m);
}

// A change of the screen that the front end sees now was made after the
// callback before; it is shown no earlier than the wall clock's time for
// that, less the usual lead: a wait that ran far ahead does not show its
// changes early.
void TerminalFrontEnd::NoteCallback(const Machine& m) {
  changed_after_ = last_callback_;
  last_callback_ = m.Now();
}

// The earliest wall time to present a change made since the callback
// before.
uint64_t TerminalFrontEnd::EarliestPresentation() const {
  const uint64_t at = pacer_.WallTimeAt(changed_after_);
  return at > Pacer::kLeadUs ? at - Pacer::kLeadUs : 0;
}

// How far machine time may run ahead of the wall clock. A wait that
// polls for input without being a key reader counts its polls, as the
// splash screen does; while it changes nothing on the screen it may run
// further ahead, since input wakes it at once and what it shows when it
// ends is held back to its time.
uint64_t TerminalFrontEnd::AllowedLead(bool polling, bool changed) const {
  return polling && !changed ? Pacer::kIdleLeadUs : Pacer::kLeadUs;
}

void TerminalFrontEnd::Speaker(Machine&, bool on, uint32_t) {
  if (on) port_.Write(caps_.bel);
}

// Signals, and an Esc whose escape delay (in wall time: it is the
// terminal's timing) is over; cheap enough for every callback.
void TerminalFrontEnd::HandleSignalsAndDueInput(Machine& m) {
  const SignalNews news = port_.TakeSignals();
  if (news.end_signal) m.Halt(128 + news.end_signal);
  if (news.interrupt) m.Halt(kBreakStatus);
  if (news.stop) {
    Suspend(m);
  } else if (news.continued) {
    port_.Reclaim();
    TakeTerminalAgain(m);
  }
  if (news.resized) {
    MeasureTerminal();
    PresentNow(m, port_.WallNow());
  }
  if (router_.HasBacklog()) DeliverBacklog(m);
  if (decoder_.Waiting() && port_.WallNow() >= decoder_.Deadline()) {
    ReadAndDeliverInput(m);  // bytes that came meanwhile still count
    DeliverDecoded(m);
  }
}

// Nothing for the program to take yet: keys held while the size notice
// shows are not the program's yet.
bool TerminalFrontEnd::NothingPending(const Machine& m) const {
  return !m.KeyBuffered() && !m.MouseEventUnseen() && !(router_.HasBacklog() && !Holding());
}

// While the terminal is too small for the screen the program's keys wait,
// so that nothing acts unseen.
bool TerminalFrontEnd::Holding() const { return renderer_.ShowsNotice(); }

// The program waits for input and does nothing else: the process sleeps
// on the terminal until input or a signal comes, or until the escape
// delay of a lone Esc is over, waking before only to present the screen
// when the gate lets it.
void TerminalFrontEnd::WaitForInput(Machine& m) {
  const uint64_t until = decoder_.Waiting() ? decoder_.Deadline() : kUntilInput;
  SleepUntil(m, until, Sleep::kKeyWait, EarliestPresentation());
}

// Sleeps on the terminal until wall time `until` (kUntilInput: until
// input comes), presenting the screen when the gate lets it, a change
// made without input not before `earliest`, and taking a lone Esc when
// its delay is over; true when input for the program ended a sleep that
// input ends.
bool TerminalFrontEnd::SleepUntil(Machine& m, uint64_t until, Sleep kind, uint64_t earliest) {
  for (;;) {
    const uint64_t now = port_.WallNow();
    const uint64_t due = PresentWhenDue(m, now, earliest);
    if (now >= until) return false;
    uint64_t wake = due != 0 ? std::min(due, until) : until;
    if (decoder_.Waiting()) wake = std::max(now, std::min(wake, decoder_.Deadline()));
    const bool input = port_.WaitInput(wake == kUntilInput ? TerminalPort::kNoTimeout : wake - now);
    if (kind == Sleep::kKeyWait) BringClockLevel(m);
    HandleSignalsAndDueInput(m);
    if (input)
      ReadAndDeliverInput(m);
    else
      last_input_read_ = port_.WallNow();  // the terminal had nothing to read
    if (kind != Sleep::kTimed && !NothingPending(m)) return true;
  }
}

// After a wait for input, however long: the machine's clock stands where
// the wall clock does, so that input is taken in at the time it came.
void TerminalFrontEnd::BringClockLevel(Machine& m) {
  m.Spend(pacer_.TimeToCatchUp(m.Now(), port_.WallNow()));
}

// Reads and delivers what input is there; true when some came.
bool TerminalFrontEnd::ReadAndDeliverInput(Machine& m) {
  last_input_read_ = port_.WallNow();
  std::string bytes;
  if (!port_.ReadInput(bytes)) m.Halt(128 + SIGHUP);  // the terminal is gone
  if (bytes.empty()) return false;
  input_since_present_ = true;
  renderer_.NoteInput();
  decoder_.Feed(bytes, last_input_read_);
  DeliverDecoded(m);
  return true;
}

// Ctrl+C and Ctrl+Z act the moment they come, whatever keys typed before
// them still wait for the program; keys and the mouse wait their turn.
// While the size notice shows the mouse, which points at a notice, is let
// go.
void TerminalFrontEnd::DeliverDecoded(Machine& m) {
  const bool num_lock = (m.Bda(bda::kKeyboardFlags) & bda::kNumLock) != 0;
  for (InputEvent e : decoder_.Take(port_.WallNow(), num_lock)) {
    switch (e.kind) {
      case InputEvent::Kind::kBreak: m.Halt(kBreakStatus);
      case InputEvent::Kind::kSuspend: Suspend(m); break;
      case InputEvent::Kind::kMouse:
        renderer_.MapToScreen(e.mouse.row, e.mouse.col);
        if (Holding())
          router_.ForgetPointer();
        else
          Queue(e);
        break;
      case InputEvent::Kind::kKey: Queue(e); break;
    }
  }
  DeliverBacklog(m);
}

// Into the backlog; a full one drops what comes, with one bell until it
// has emptied again, as the PC beeps for a key its full buffer drops.
void TerminalFrontEnd::Queue(const InputEvent& e) {
  if (router_.Add(e) || dropping_) return;
  dropping_ = true;
  port_.Write(caps_.bel);
}

// Break and suspend never wait in the backlog: only keys and the mouse.
void TerminalFrontEnd::DeliverBacklog(Machine& m) {
  if (!Holding()) router_.Flush(m);
  if (!router_.HasBacklog()) dropping_ = false;
}

// Presents a change of the screen if the gate lets it now (and, for a
// change made without input, `earliest` has come); otherwise returns the
// wall time when it will (0: nothing to present).
uint64_t TerminalFrontEnd::PresentWhenDue(Machine& m, uint64_t wall, uint64_t earliest) {
  CaptureScreen(m, frame_);
  if (!renderer_.Differs(frame_)) return 0;
  uint64_t due = gate_.Due(wall, input_since_present_);
  if (!input_since_present_) due = std::max(due, earliest);
  if (due > wall) return due;
  WriteFrame(wall);
  return 0;
}

// Presents at once (a redraw after a resize or a stop).
void TerminalFrontEnd::PresentNow(Machine& m, uint64_t wall) {
  CaptureScreen(m, frame_);
  if (renderer_.Differs(frame_)) WriteFrame(wall);
}

// Writes the frame captured last and tells the gate.
void TerminalFrontEnd::WriteFrame(uint64_t wall) {
  port_.Write(renderer_.Render(frame_));
  gate_.Presented(wall, input_since_present_);
  input_since_present_ = false;
}

void TerminalFrontEnd::Finish() { port_.Write(renderer_.Finish()); }

// The shell gets the terminal with its cursor on a fresh line, and the
// screen is drawn anew when the program goes on.
void TerminalFrontEnd::Suspend(Machine& m) {
  Finish();
  port_.Suspend();
  TakeTerminalAgain(m);
}

// After a stop: the terminal may have changed size and shows something
// else; time went on without the machine.
void TerminalFrontEnd::TakeTerminalAgain(Machine& m) {
  MeasureTerminal();
  router_.ForgetPointer();
  pacer_.Start(m.Now(), port_.WallNow());
  PresentNow(m, port_.WallNow());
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
