#include "frontends/vt/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <qx415/machine/machine.h>
#include "frontends/vt/term_params.h"

namespace qx415 {

namespace {

std::string NoticeLine1(const ScreenFrame& f) {
  return "QX415 needs a terminal of " + std::to_string(f.cols) + " x " + std::to_string(f.rows) + ".";
}

std::string NoticeLine2(int rows, int cols) {
  return "This one is " + std::to_string(cols) + " x " + std::to_string(rows) + ".";
}

CursorShape ShapeOf(const ScreenInfo& s) {
  return s.IsCursorHidden()  ? CursorShape::kHidden
         : s.IsCursorBlock() ? CursorShape::kBlock
                             : CursorShape::kUnderline;
}

// Cell memory as one block, when the screen fits its segment.
const uint8_t* CellBlock(const Memory& mem, const ScreenInfo& s, size_t bytes) {
  return bytes <= 0x10000 ? mem.Span(Memory::Linear(s.segment, 0), static_cast<uint32_t>(bytes)) : nullptr;
}

}  // namespace

bool SameFrame(const ScreenFrame& a, const ScreenFrame& b) {
  return a.rows == b.rows && a.cols == b.cols && a.mono == b.mono && a.cursor == b.cursor &&
         a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col && a.cells.size() == b.cells.size() &&
         std::memcmp(a.cells.data(), b.cells.data(), a.cells.size() * sizeof(Cell)) == 0;
}

bool ScreenMatches(const Machine& m, const ScreenFrame& f) {
  const ScreenInfo s = m.Screen();
  if (f.rows != s.rows || f.cols != s.cols || f.mono != (s.mode == 7) || f.cursor != ShapeOf(s) ||
      f.cursor_row != s.cursor_row || f.cursor_col != s.cursor_col ||
      f.cells.size() != size_t(s.rows) * s.cols)
    return false;
  const size_t bytes = f.cells.size() * sizeof(Cell);
  const uint8_t* block = CellBlock(m.memory(), s, bytes);
  if (block == nullptr) return SameFrame(CaptureScreen(m), f);
  return std::memcmp(block, f.cells.data(), bytes) == 0;
}

void CaptureScreen(const Machine& m, ScreenFrame& f) {
  const ScreenInfo s = m.Screen();
  if (f.rows != s.rows || f.cols != s.cols || f.cells.size() != size_t(s.rows) * s.cols) {
    f.rows = s.rows;
    f.cols = s.cols;
    f.cells.assign(size_t(f.rows) * f.cols, Cell{});
  }
  f.mono = s.mode == 7;
  // Cell memory as the adapter reads it: character and attribute bytes in
  // turn, the offset wrapping within the segment. The front end looks
  // often, so a screen that fits its segment is copied whole.
  const Memory& mem = m.memory();
  const size_t bytes = f.cells.size() * sizeof(Cell);
  if (const uint8_t* block = CellBlock(mem, s, bytes)) {
    std::memcpy(f.cells.data(), block, bytes);
  } else {
    for (size_t i = 0; i < f.cells.size(); ++i) {
      const auto off = static_cast<uint16_t>(i * 2);
      f.cells[i] = Cell{mem.Byte(s.segment, off), mem.Byte(s.segment, static_cast<uint16_t>(off + 1))};
    }
  }
  f.cursor = ShapeOf(s);
  f.cursor_row = s.cursor_row;
  f.cursor_col = s.cursor_col;
}

ScreenFrame CaptureScreen(const Machine& m) {
  ScreenFrame f;
  CaptureScreen(m, f);
  return f;
}

namespace {

// The theme's 16 colours are 8 and bold on a terminal that has 8.
ColourDepth DepthShown(ColourDepth depth, const TermCaps& caps) {
  return depth == ColourDepth::kTheme16 && caps.colors < 16 ? ColourDepth::k8 : depth;
}

}  // namespace

Renderer::Renderer(const TermCaps& caps, bool utf8, ColourDepth depth)
    : caps_(caps),
      depth_(DepthShown(depth, caps)),
      glyphs_(utf8 ? Utf8Glyphs() : FallbackGlyphs(caps)),
      uses_acs_(!utf8) {}

void Renderer::Invalidate() {
  state_ = Shown::kNothing;
  pen_known_ = false;
  acs_known_ = false;
  cursor_known_ = false;
}

void Renderer::SetTerminalSize(int rows, int cols) {
  if (rows == term_rows_ && cols == term_cols_) return;
  term_rows_ = rows;
  term_cols_ = cols;
  Invalidate();
}

bool Renderer::Differs(const Machine& m) const {
  if (state_ != Shown::kScreen) {
    ScreenFrame f;
    CaptureScreen(m, f);
    return Differs(f);
  }
  return !ScreenMatches(m, shown_);
}

bool Renderer::Differs(const ScreenFrame& frame) const {
  if (!Fits(frame)) return !(state_ == Shown::kNotice && notice_ == NoticeLine1(frame));
  return !(state_ == Shown::kScreen && SameFrame(frame, shown_));
}

std::string Renderer::Render(const ScreenFrame& frame) {
  std::string out;
  if (!Fits(frame)) {
    RenderNotice(frame, out);
    return out;
  }
  const bool all = state_ != Shown::kScreen || shown_.rows != frame.rows || shown_.cols != frame.cols ||
                   shown_.mono != frame.mono;
  if (all) ClearAll(out);
  row_blank_.assign(size_t(frame.rows), false);
  const bool scrolled = !all && ScrollRows(frame, out);
  const bool drew = RenderCells(frame, all, out) || scrolled;
  const bool moved = !all && (frame.cursor_row != shown_.cursor_row || frame.cursor_col != shown_.cursor_col);
  RenderCursor(frame, all || drew || moved, out);
  shown_ = frame;
  state_ = Shown::kScreen;
  return out;
}

std::string Renderer::Finish() {
  std::string out;
  const int rows = state_ == Shown::kScreen   ? shown_.rows
                   : state_ == Shown::kNotice ? std::min(2, term_rows_)
                                              : 0;
  if (rows > 0) {
    SetPen(Pen{}, out);
    SetAcs(false, out);
    if (rows < term_rows_) {
      out += Param(caps_.cup, rows, 0);
    } else {
      out += Param(caps_.cup, rows - 1, 0);
      out += "\r\n";  // the terminal scrolls up a line
    }
  }
  Invalidate();
  return out;
}

void Renderer::ClearAll(std::string& out) {
  SetPen(Pen{}, out);
  SetAcs(false, out);
  if (!caps_.clear.empty()) {
    out += caps_.clear;
    return;
  }
  for (int r = 0; r < term_rows_; ++r) {
    out += Param(caps_.cup, r, 0);
    out.append(size_t(term_cols_ - (r == term_rows_ - 1 ? 1 : 0)), ' ');
  }
}

void Renderer::RenderNotice(const ScreenFrame& f, std::string& out) {
  const std::string line1 = NoticeLine1(f);
  if (state_ == Shown::kNotice && notice_ == line1) return;
  ClearAll(out);
  const std::string lines[2] = {line1, NoticeLine2(term_rows_, term_cols_)};
  for (int r = 0; r < 2 && r < term_rows_; ++r) {
    out += Param(caps_.cup, r, 0);
    out += lines[r].substr(0, size_t(term_cols_ > 1 ? term_cols_ - 1 : 0));
  }
  SetCursorShape(CursorShape::kHidden, out);
  state_ = Shown::kNotice;
  notice_ = line1;
}

namespace {

constexpr int kMostScrolled = 3;  // lines moved at once
constexpr int kFewestRows = 3;    // rows worth a scroll

bool SameRow(const ScreenFrame& a, int ra, const ScreenFrame& b, int rb) {
  return std::memcmp(&a.at(ra, 0), &b.at(rb, 0), size_t(a.cols) * sizeof(Cell)) == 0;
}

long ChangedCells(const ScreenFrame& a, int ra, const ScreenFrame& b, int rb) {
  long n = 0;
  for (int c = 0; c < a.cols; ++c) n += !(a.at(ra, c) == b.at(rb, c));
  return n;
}

void CopyRow(ScreenFrame& f, int from, int to) {
  std::memcpy(&f.at(to, 0), &f.at(from, 0), size_t(f.cols) * sizeof(Cell));
}

}  // namespace

bool Renderer::RowUnchanged(const ScreenFrame& f, int r) const { return SameRow(f, r, shown_, r); }

// A terminal that scrolls when its last cell is written, and cannot be
// told not to, keeps that cell blank.
bool Renderer::SparesLastCell(const ScreenFrame& f) const {
  return caps_.am && !caps_.xenl && caps_.rmam.empty() && f.rows == term_rows_ && f.cols == term_cols_;
}

// Has the terminal scroll a band of changed rows into place within a
// scrolling region, when that sends fewer cells; the rows it leaves blank
// are drawn afresh. Only whole rows of a screen as wide as the terminal
// can be moved so.
bool Renderer::ScrollRows(const ScreenFrame& f, std::string& out) {
  if (caps_.csr.empty() || caps_.ind.empty() || caps_.ri.empty() || f.cols != term_cols_) return false;
  const std::optional<Scroll> best = BestScroll(f);
  if (!best) return false;
  if (SparesLastCell(f) && best->bottom == f.rows - 1) return false;  // that cell could not be redrawn
  EmitScroll(*best, out);
  ScrollShown(best->top, best->bottom, best->by);
  return true;
}

// The band of changed rows that the terminal shows `by` lines further
// down (by > 0: the text moved up) whose scroll spares the most cells,
// if any does.
std::optional<Renderer::Scroll> Renderer::BestScroll(const ScreenFrame& f) const {
  std::optional<Scroll> best;
  for (int by = -kMostScrolled; by <= kMostScrolled; ++by) {
    if (by == 0) continue;
    int run = 0;
    for (int r = 0; r <= f.rows; ++r) {
      const bool moved = r < f.rows && r + by >= 0 && r + by < f.rows && !RowUnchanged(f, r) &&
                         SameRow(f, r, shown_, r + by);
      if (moved) {
        ++run;
        continue;
      }
      if (run >= kFewestRows) {
        // The region holds the band where it is now and where it goes.
        const int first = r - run, last = r - 1;
        const int top = std::min(first, first + by), bottom = std::max(last, last + by);
        const long saving = ScrollSaving(f, top, bottom, by);
        if (saving > (best ? best->saving : 0)) best = Scroll{top, bottom, by, saving};
      }
      run = 0;
    }
  }
  return best;
}

// The scroll itself: the region set, the lines moved in by index or
// reverse index at its edge, the whole screen the region again.
void Renderer::EmitScroll(const Scroll& s, std::string& out) {
  SetPen(Pen{}, out);  // the lines scrolled in are blank in the default colours
  out += Param(caps_.csr, s.top, s.bottom);
  if (s.by > 0) {
    out += Param(caps_.cup, s.bottom, 0);
    for (int i = 0; i < s.by; ++i) out += caps_.ind;
  } else {
    out += Param(caps_.cup, s.top, 0);
    for (int i = 0; i < -s.by; ++i) out += caps_.ri;
  }
  out += Param(caps_.csr, 0, term_rows_ - 1);
}

// Cells the scroll of rows top..bottom by `by` lines spares, less what
// the scroll itself costs (counted as cells).
long Renderer::ScrollSaving(const ScreenFrame& f, int top, int bottom, int by) const {
  constexpr long kScrollCost = 24;
  long plain = 0, scrolled = kScrollCost;
  for (int r = top; r <= bottom; ++r) {
    plain += ChangedCells(f, r, shown_, r);
    const int from = r + by;
    const bool blank = from < top || from > bottom;
    scrolled += blank ? f.cols : ChangedCells(f, r, shown_, from);
  }
  return plain - scrolled;
}

// What the terminal shows after rows top..bottom scrolled `by` lines up
// (down when negative).
void Renderer::ScrollShown(int top, int bottom, int by) {
  const int n = std::abs(by);
  if (by > 0) {
    for (int r = top; r <= bottom - n; ++r) CopyRow(shown_, r + n, r);
    for (int r = bottom - n + 1; r <= bottom; ++r) row_blank_[size_t(r)] = true;
  } else {
    for (int r = bottom; r >= top + n; --r) CopyRow(shown_, r - n, r);
    for (int r = top; r < top + n; ++r) row_blank_[size_t(r)] = true;
  }
}

bool Renderer::RenderCells(const ScreenFrame& f, bool all, std::string& out) {
  const bool spare_last = SparesLastCell(f);
  bool drew = false;
  for (int r = 0; r < f.rows; ++r) {
    const int end = (spare_last && r == f.rows - 1) ? f.cols - 1 : f.cols;
    const bool whole = all || row_blank_[size_t(r)];
    int c = 0;
    while (c < end) {
      if (!whole && f.at(r, c) == shown_.at(r, c)) {
        ++c;
        continue;
      }
      out += Param(caps_.cup, r, c);
      drew = true;
      for (; c < end && (whole || !(f.at(r, c) == shown_.at(r, c))); ++c) {
        const Cell cell = f.at(r, c);
        Pen pen = PenFor(cell.attr, f.mono);
        const Glyph& g = glyphs_[pen.hidden ? ' ' : cell.ch];
        if (g.inverse) pen.reverse = !pen.reverse;
        SetPen(pen, out);
        SetAcs(g.acs, out);
        out += g.text;
      }
    }
  }
  return drew;
}

void Renderer::RenderCursor(const ScreenFrame& f, bool moved, std::string& out) {
  CursorShape want = f.cursor;
  const bool on_screen =
      f.cursor_row >= 0 && f.cursor_row < f.rows && f.cursor_col >= 0 && f.cursor_col < f.cols;
  if (!on_screen) want = CursorShape::kHidden;
  if (want != CursorShape::kHidden && (moved || !cursor_known_ || cursor_shape_ != want))
    out += Param(caps_.cup, f.cursor_row, f.cursor_col);
  SetCursorShape(want, out);
}

void Renderer::SetCursorShape(CursorShape s, std::string& out) {
  if (cursor_known_ && s == cursor_shape_) return;
  if (s == CursorShape::kHidden) {
    out += caps_.civis;
  } else {
    const bool was_visible = cursor_known_ && cursor_shape_ != CursorShape::kHidden;
    if (!was_visible || caps_.ss.empty()) out += caps_.cnorm;
    if (!caps_.ss.empty()) {
      out += Param(caps_.ss, s == CursorShape::kBlock ? 1 : 3);  // blinking, as on a PC
    } else if (s == CursorShape::kBlock) {
      out += caps_.cvvis;
    }
  }
  cursor_shape_ = s;
  cursor_known_ = true;
}

void Renderer::SetPen(const Pen& wanted, std::string& out) {
  Pen p = wanted;
  p.hidden = false;  // not a terminal state: the blank is chosen by the caller
  if (pen_known_ && p == pen_) return;
  Pen base = pen_;
  const bool reset = !pen_known_ || (base.bold && !p.bold) || (base.blink && !p.blink) ||
                     (base.underline && !p.underline) || (base.reverse && !p.reverse) ||
                     (base.fg >= 0 && p.fg < 0) || (base.bg >= 0 && p.bg < 0);
  if (reset) {
    SetAcs(false, out);
    out += caps_.sgr0;
    base = Pen{};
  }
  if (p.bold && !base.bold) out += caps_.bold;
  if (p.blink && !base.blink) out += caps_.blink;
  if (p.underline && !base.underline) out += caps_.smul;
  if (p.reverse && !base.reverse) out += caps_.rev;
  SetColours(p, base, out);
  pen_ = p;
  pen_known_ = true;
}

// The colours that differ from `base`. Terminfo's own strings where its
// number of colours covers the depth; ECMA-48's where it does not (a
// depth the user chose), and always for 24-bit colour, in one sequence
// when both colours change.
void Renderer::SetColours(const Pen& p, const Pen& base, std::string& out) const {
  const bool fg = p.fg >= 0 && p.fg != base.fg, bg = p.bg >= 0 && p.bg != base.bg;
  if (depth_ == ColourDepth::kTrueColour) {
    auto rgb = [](const char* which, int c) {
      return std::string(which) + std::to_string((c >> 16) & 0xFF) + ";" + std::to_string((c >> 8) & 0xFF) +
             ";" + std::to_string(c & 0xFF);
    };
    if (fg && bg)
      out += "\x1b[" + rgb("38;2;", p.fg) + ";" + rgb("48;2;", p.bg) + "m";
    else if (fg)
      out += "\x1b[" + rgb("38;2;", p.fg) + "m";
    else if (bg)
      out += "\x1b[" + rgb("48;2;", p.bg) + "m";
    return;
  }
  if (fg) out += Colour(true, p.fg);
  if (bg) out += Colour(false, p.bg);
}

std::string Renderer::Colour(bool foreground, int colour) const {
  const int needs = depth_ == ColourDepth::k256 ? 256 : colour >= 8 ? 16 : 8;
  const bool takes_palette = !(caps_.rgb_setaf && colour >= 8);  // not a 24-bit value there
  if (caps_.colors >= needs && takes_palette) return Param(foreground ? caps_.setaf : caps_.setab, colour);
  const char* const sgr = foreground ? "\x1b[38;5;" : "\x1b[48;5;";
  if (needs == 256) return sgr + std::to_string(colour) + "m";
  return "\x1b[" + std::to_string((foreground ? 90 : 100) + colour - 8) + "m";
}

void Renderer::SetAcs(bool on, std::string& out) {
  if (!uses_acs_ || (acs_known_ && on == acs_on_)) return;
  out += on ? caps_.smacs : caps_.rmacs;
  acs_on_ = on;
  acs_known_ = true;
}

Pen Renderer::PenFor(uint8_t attr, bool mono) const {
  return (mono || !caps_.HasColour()) ? MonoPen(attr) : ColourPen(attr, depth_);
}

}  // namespace qx415
