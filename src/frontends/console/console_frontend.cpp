#include "frontends/console/console_frontend.h"

#include <algorithm>

#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>
#include <qx415/shared/cp437.h>

namespace qx415 {

namespace {

constexpr uint64_t kSyncStepUs = 1000;   // machine time between looks at the clock
constexpr uint64_t kInputReadUs = 5000;  // input is read at least this often
constexpr uint64_t kUntilInput = UINT64_MAX;
constexpr int kBreakStatus = 130;
constexpr int kClosedStatus = 129;  // as a terminal that hangs up
constexpr int kUnderlinePercent = 25, kBlockPercent = 100;

uint16_t MonoAttr(uint8_t a) {
  const uint8_t fore = a & 0x07, back = (a >> 4) & 0x07;
  if (back == 0x07 && fore == 0) return 0x70;  // reverse
  if (fore == 0) return 0x00;                  // nothing shows
  const uint16_t grey = 0x07 | (a & 0x08);
  return fore == 0x01 ? grey | kConsoleUnderline : grey;
}

std::vector<ConsoleCell> NoticeCells(const std::string& line1, const std::string& line2, int rows, int cols) {
  std::vector<ConsoleCell> cells(size_t(rows) * size_t(cols));
  const std::string lines[2] = {line1, line2};
  for (int r = 0; r < 2 && r < rows; ++r)
    for (size_t c = 0; c < lines[r].size() && int(c) < cols; ++c)
      cells[size_t(r) * size_t(cols) + c].ch = static_cast<char16_t>(lines[r][c]);
  return cells;
}

}  // namespace

void ConsoleCells(const ScreenFrame& f, std::vector<ConsoleCell>& out) {
  out.resize(f.cells.size());
  for (size_t i = 0; i < f.cells.size(); ++i) {
    const Cell c = f.cells[i];
    out[i].ch = static_cast<char16_t>(Cp437ToUnicode(c.ch));
    out[i].attr = f.mono ? MonoAttr(c.attr) : static_cast<uint16_t>(c.attr & 0x7F);
  }
}

std::vector<ConsoleRect> ChangedRects(const std::vector<ConsoleCell>& before,
                                      const std::vector<ConsoleCell>& after, int rows, int cols) {
  std::vector<ConsoleRect> out;
  ConsoleRect band;
  int right = -1;
  auto close_band = [&] {
    if (band.rows == 0) return;
    band.cols = right - band.left + 1;
    out.push_back(band);
    band = ConsoleRect();
    right = -1;
  };
  for (int r = 0; r < rows; ++r) {
    const auto row_before = before.begin() + r * cols, row_after = after.begin() + r * cols;
    const auto first = std::mismatch(row_before, row_before + cols, row_after).first;
    if (first == row_before + cols) {
      close_band();
      continue;
    }
    int last = cols - 1;
    while (row_before[last] == row_after[last]) --last;
    const int left = static_cast<int>(first - row_before);
    if (band.rows == 0) {
      band.top = r;
      band.left = left;
    }
    band.left = std::min(band.left, left);
    right = std::max(right, last);
    ++band.rows;
  }
  close_band();
  return out;
}

ConsoleFrontEnd::ConsoleFrontEnd(ConsolePort& port) : port_(port) {}

void ConsoleFrontEnd::Start(Machine& m) {
  Measure();
  pacer_.Start(m.Now(), port_.WallNow());
  next_sync_ = m.Now();
  Capture(m);
  Present(port_.WallNow(), true);
}

void ConsoleFrontEnd::InputPoll(Machine& m) {
  HandleNews(m);
  if (port_.WallNow() - last_input_read_ >= kInputReadUs) ReadAndDeliverInput(m);
  if (m.WaitingForInput() && NothingPending(m)) WaitForInput(m);
}

void ConsoleFrontEnd::TimePassed(Machine& m, WaitKind kind) {
  HandleNews(m);
  if (m.Now() < next_sync_) return;
  next_sync_ = m.Now() + kSyncStepUs;
  KeepPace(m, kind == WaitKind::kInputPoll);
}

// Between two DOS calls of long work: the control handler's news at
// once; the console's input (Ctrl+C, a resize) and a changed screen every
// kInputReadUs of wall time.
void ConsoleFrontEnd::Working(Machine& m) {
  HandleNews(m);
  const uint64_t wall = port_.WallNow();
  if (wall - last_input_read_ < kInputReadUs) return;
  ReadAndDeliverInput(m);
  Capture(m);
  PresentWhenDue(port_.WallNow());
}

void ConsoleFrontEnd::Speaker(Machine&, bool on, uint32_t) {
  if (on) port_.Beep();
}

// Ctrl+C and Ctrl+Break end the program at once, as closing the window
// does; the console is given back on the way out.
void ConsoleFrontEnd::HandleNews(Machine& m) {
  const ConsoleNews news = port_.TakeNews();
  if (news.closing) m.Halt(kClosedStatus);
  if (news.interrupt) m.Halt(kBreakStatus);
}

// Sleeps while the machine is further ahead of the wall clock than its
// lead (a wait that polls wakes for input); otherwise presents what is
// due and reads input at least every kInputReadUs.
void ConsoleFrontEnd::KeepPace(Machine& m, bool polling) {
  const uint64_t wall = port_.WallNow();
  Capture(m);
  const uint64_t lead = polling && cells_ == shown_ ? Pacer::kIdleLeadUs : Pacer::kLeadUs;
  const uint64_t sleep = pacer_.SleepNeeded(m.Now(), wall, lead);
  if (sleep > 0) {
    if (SleepUntil(m, wall + sleep, polling)) pacer_.Start(m.Now(), port_.WallNow());
    return;
  }
  PresentWhenDue(wall);
  if (wall - last_input_read_ >= kInputReadUs) ReadAndDeliverInput(m);
}

bool ConsoleFrontEnd::NothingPending(const Machine& m) const {
  return !m.KeyBuffered() && !m.MouseEventUnseen() && !(router_.HasBacklog() && !Holding());
}

// The program waits for input and does nothing else: the process sleeps
// on the console until input or the control handler's news comes, waking
// before only to present the screen when the gate lets it.
void ConsoleFrontEnd::WaitForInput(Machine& m) {
  SleepUntil(m, kUntilInput, true);
  m.Spend(pacer_.TimeToCatchUp(m.Now(), port_.WallNow()));
}

// Sleeps until wall time `until` (kUntilInput: until input comes),
// presenting the screen when due; with `ends_on_input`, input for the
// program ends the sleep early, and then the result is true.
bool ConsoleFrontEnd::SleepUntil(Machine& m, uint64_t until, bool ends_on_input) {
  for (;;) {
    const uint64_t now = port_.WallNow();
    Capture(m);
    const uint64_t due = PresentWhenDue(now);
    if (now >= until) return false;
    const uint64_t wake = due != 0 ? std::min(due, until) : until;
    const bool input = port_.WaitInput(wake == kUntilInput ? ConsolePort::kNoTimeout : wake - now);
    HandleNews(m);
    if (input) ReadAndDeliverInput(m);
    if (ends_on_input && !NothingPending(m)) return true;
  }
}

// Reads and delivers what input records are there.
void ConsoleFrontEnd::ReadAndDeliverInput(Machine& m) {
  last_input_read_ = port_.WallNow();
  std::vector<ConsoleEvent> events;
  if (!port_.ReadInput(events)) m.Halt(kClosedStatus);  // the console is gone
  for (const ConsoleEvent& e : events) Take(m, e);
  DeliverBacklog(m);
}

void ConsoleFrontEnd::Take(Machine& m, const ConsoleEvent& e) {
  switch (e.kind) {
    case ConsoleEvent::Kind::kKey:
      if (const auto event = KeyFromConsole(e)) {
        if (event->kind == InputEvent::Kind::kBreak) m.Halt(kBreakStatus);
        for (int i = 0; i < std::max<int>(1, e.repeat); ++i) router_.Add(*event);
        input_since_present_ = true;
      }
      return;
    case ConsoleEvent::Kind::kMouse:
      // The mouse points at a notice while one shows: its input is let go.
      if (Holding()) {
        router_.ForgetPointer();
        mouse_.Forget();
        return;
      }
      for (const InputEvent& r : mouse_.Reports(e)) router_.Add(r);
      input_since_present_ = true;
      return;
    case ConsoleEvent::Kind::kResize:
      Measure();
      Capture(m);
      Present(port_.WallNow(), true);
      return;
    case ConsoleEvent::Kind::kOther: return;
  }
}

// Keys wait while the notice shows, so that nothing acts unseen.
void ConsoleFrontEnd::DeliverBacklog(Machine& m) {
  if (Holding()) return;
  if (router_.Flush(m) == InputAction::kBreak) m.Halt(kBreakStatus);
}

// The machine's screen as it is now, and its console cells: what the
// presentation compares and writes.
void ConsoleFrontEnd::Capture(const Machine& m) {
  CaptureScreen(m, frame_);
  ConsoleCells(frame_, cells_);
}

// Presents a change of the screen captured last if the gate lets it now;
// otherwise returns the wall time when it will (0: nothing to present).
// The cursor alone moves at once.
uint64_t ConsoleFrontEnd::PresentWhenDue(uint64_t wall) {
  if (Holding()) {
    ShowNotice(frame_);
    return 0;
  }
  if (notice_.empty() && cells_ == shown_) {
    PlaceCursor(false);
    return 0;
  }
  const uint64_t due = gate_.Due(wall, input_since_present_);
  if (due > wall) return due;
  Present(wall, false);
  return 0;
}

// Writes the screen captured last (`all`: every cell, else the changed
// rectangles) and places the cursor.
void ConsoleFrontEnd::Present(uint64_t wall, bool all) {
  if (Holding()) {
    ShowNotice(frame_);
    return;
  }
  const bool whole = all || !notice_.empty() || shown_rows_ != frame_.rows || shown_cols_ != frame_.cols;
  notice_.clear();
  const std::vector<ConsoleRect> rects =
      whole ? std::vector<ConsoleRect>{ConsoleRect{0, 0, frame_.rows, frame_.cols}}
            : ChangedRects(shown_, cells_, frame_.rows, frame_.cols);
  for (const ConsoleRect& r : rects) {
    std::vector<ConsoleCell> part;
    part.reserve(size_t(r.rows) * size_t(r.cols));
    for (int row = r.top; row < r.top + r.rows; ++row) {
      const auto from = cells_.begin() + row * frame_.cols + r.left;
      part.insert(part.end(), from, from + r.cols);
    }
    port_.WriteCells(part, r);
  }
  shown_ = cells_;
  shown_rows_ = frame_.rows;
  shown_cols_ = frame_.cols;
  PlaceCursor(whole);
  if (!rects.empty()) {
    gate_.Presented(wall, input_since_present_);
    input_since_present_ = false;
  }
}

// The cursor where the BIOS has it and in its shape, told to the console
// only when that changed (or `always`).
void ConsoleFrontEnd::PlaceCursor(bool always) {
  const bool visible = frame_.cursor != CursorShape::kHidden;
  const int percent = frame_.cursor == CursorShape::kBlock ? kBlockPercent : kUnderlinePercent;
  if (!always && cursor_known_ && visible == cursor_visible_ && percent == cursor_percent_ &&
      frame_.cursor_row == cursor_row_ && frame_.cursor_col == cursor_col_)
    return;
  port_.SetCursor(visible, percent, frame_.cursor_row, frame_.cursor_col);
  cursor_known_ = true;
  cursor_visible_ = visible;
  cursor_percent_ = percent;
  cursor_row_ = frame_.cursor_row;
  cursor_col_ = frame_.cursor_col;
}

// "QX415 needs a console window of 80 x 25." and the window's own size,
// from the top left corner, once for each size.
void ConsoleFrontEnd::ShowNotice(const ScreenFrame& f) {
  const std::string line1 =
      "QX415 needs a console window of " + std::to_string(f.cols) + " x " + std::to_string(f.rows) + ".";
  const std::string line2 = "This one is " + std::to_string(cols_) + " x " + std::to_string(rows_) + ".";
  if (notice_ == line1 + line2) return;
  notice_ = line1 + line2;
  port_.WriteCells(NoticeCells(line1, line2, rows_, cols_), ConsoleRect{0, 0, rows_, cols_});
  port_.SetCursor(false, kUnderlinePercent, 0, 0);
  cursor_known_ = false;
}

void ConsoleFrontEnd::Measure() {
  int rows = 0, cols = 0;
  port_.Size(rows, cols);
  if (rows <= 0 || cols <= 0) {
    rows = 25;  // a console that does not say: assume it is big enough
    cols = 80;
  }
  rows_ = rows;
  cols_ = cols;
}

}  // namespace qx415
