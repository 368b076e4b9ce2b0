#include "frontends/web/web_frontend.h"

#include <qx415/input/keys.h>
#include <qx415/machine/machine.h>

namespace qx415 {

namespace {

// How far machine time may run ahead of the wall clock before the browser
// gets its turn; further (Pacer::kIdleLeadUs) while a polling wait changes
// nothing.
constexpr uint64_t kLeadUs = 10000;

}  // namespace

WebFrontEnd::Shown WebFrontEnd::Snapshot(const Machine& m) {
  const ScreenInfo s = m.Screen();
  const uint32_t bytes = uint32_t{s.rows} * s.cols * 2;
  const uint8_t* cells = m.memory().Span(Memory::Linear(s.segment, 0), bytes);
  Shown c;
  c.cells.assign(cells, cells + bytes);
  c.mode = s.mode;
  c.cursor_row = s.cursor_row;
  c.cursor_col = s.cursor_col;
  c.cursor_start = s.cursor_start;
  c.cursor_end = s.cursor_end;
  return c;
}

void WebFrontEnd::Start(Machine& m) {
  const uint64_t wall = port_.WallNow();
  pacer_.Start(m.Now(), wall);
  next_sync_ = m.Now();
  last_turn_ = wall;
  Present(m, wall);
}

void WebFrontEnd::Key(PcKey key) { backlog_.push_back({PageEvent::Kind::kKey, key}); }

void WebFrontEnd::Pointer(int x_units, int y_units) {
  PageEvent e{PageEvent::Kind::kPointer};
  e.x = x_units;
  e.y = y_units;
  backlog_.push_back(e);
}

void WebFrontEnd::Buttons(uint16_t state) {
  PageEvent e{PageEvent::Kind::kButtons};
  e.buttons = state;
  backlog_.push_back(e);
}

void WebFrontEnd::Wheel(bool up) {
  PageEvent e{PageEvent::Kind::kWheel};
  e.key = Extended(up ? key::kUp : key::kDown);
  backlog_.push_back(e);
}

void WebFrontEnd::InputPoll(Machine& m) {
  Service(m);
  if (!NothingWaiting(m)) return;
  port_.Idle(m);
  if (m.WaitingForInput()) WaitForInput(m);
}

void WebFrontEnd::TimePassed(Machine& m, WaitKind kind) {
  Service(m);
  const bool polling = kind == WaitKind::kInputPoll;
  if (m.Now() < next_sync_) return;
  next_sync_ = m.Now() + kSyncStepUs;
  const uint64_t wall = port_.WallNow();
  const bool changed = Changed(m);
  const uint64_t sleep =
      pacer_.SleepNeeded(m.Now(), wall, polling && !changed ? Pacer::kIdleLeadUs : kLeadUs);
  if (sleep > 0) {
    // What the program drew before this wait shows while it waits.
    if (changed) Present(m, wall);
    // Input that wakes a polling wait finds the machine level with the
    // wall clock: the polls that ran ahead of it found nothing.
    if (Sleep(sleep, polling)) pacer_.Start(m.Now(), port_.WallNow());
    return;
  }
  // The browser's turn shows the latest screen, even within a frame.
  const bool turn = wall - last_turn_ >= kTurnUs;
  if (changed && (turn || wall - last_present_ >= kFrameUs)) Present(m, wall);
  if (turn) Sleep(0, false);
}

// Between two DOS calls of long work: the page's requests at once, and
// every kTurnUs the screen as it is and the browser's turn.
void WebFrontEnd::Working(Machine& m) {
  Service(m);
  const uint64_t wall = port_.WallNow();
  if (wall - last_turn_ < kTurnUs) return;
  if (Changed(m)) Present(m, wall);
  Sleep(0, false);
}

void WebFrontEnd::Speaker(Machine&, bool on, uint32_t hz) { port_.Tone(on, hz); }

// The page's requests and input, cheap enough for every call.
void WebFrontEnd::Service(Machine& m) {
  if (stop_) {
    stop_ = false;
    m.Halt(kStoppedByPage);
  }
  if (!backlog_.empty()) Deliver(m);
}

void WebFrontEnd::Deliver(Machine& m) {
  while (!backlog_.empty() && DeliverOne(m, backlog_.front())) backlog_.pop_front();
}

// False when the event has to wait: a key while the type-ahead buffer is
// full, so that typing ahead of the program loses nothing.
bool WebFrontEnd::DeliverOne(Machine& m, const PageEvent& e) {
  const bool mouse = m.profile().mouse;
  switch (e.kind) {
    case PageEvent::Kind::kKey:
      if (m.KeyBufferFull()) return false;
      m.PushKey(e.key.ch, e.key.scan);
      return true;
    case PageEvent::Kind::kWheel:
      // As the terminal does: the wheel turns into Up and Down, and is
      // dropped rather than kept when the buffer is full.
      if (mouse && !m.KeyBufferFull()) m.PushKey(e.key.ch, e.key.scan);
      return true;
    case PageEvent::Kind::kPointer:
      // A program that points follows the pointer to where it is; one
      // whose mouse stands in for keys is told how far it moved.
      if (mouse && m.profile().pointing)
        m.MousePlace(e.x, e.y);
      else if (mouse && pointer_known_ && (e.x != pointer_x_ || e.y != pointer_y_))
        m.MouseMotion(e.x - pointer_x_, e.y - pointer_y_);
      pointer_known_ = true;
      pointer_x_ = e.x;
      pointer_y_ = e.y;
      return true;
    case PageEvent::Kind::kButtons:
      if (mouse && e.buttons != buttons_) m.MouseButtons(e.buttons);
      buttons_ = e.buttons;
      return true;
  }
  return true;
}

bool WebFrontEnd::NothingWaiting(const Machine& m) const {
  return !m.KeyBuffered() && !m.MouseEventUnseen() && backlog_.empty();
}

// The program waits for input and does nothing else: the browser has its
// turn until input comes. Either way the machine leaves the wait level
// with the wall clock, however long it waited.
void WebFrontEnd::WaitForInput(Machine& m) {
  const uint64_t before = port_.WallNow();
  if (Changed(m)) Present(m, before);
  Sleep(BrowserPort::kForever, true);
  m.Spend(pacer_.TimeToCatchUp(m.Now(), port_.WallNow()));
  Service(m);
}

bool WebFrontEnd::Sleep(uint64_t us, bool wake_on_input) {
  const bool woken = port_.Sleep(us, wake_on_input);
  last_turn_ = port_.WallNow();
  return woken;
}

bool WebFrontEnd::Changed(const Machine& m) { return !(Snapshot(m) == shown_); }

void WebFrontEnd::Present(const Machine& m, uint64_t wall) {
  shown_ = Snapshot(m);
  port_.Present(m);
  last_present_ = wall;
}

}  // namespace qx415
