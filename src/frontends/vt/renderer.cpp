#include "frontends/vt/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <qx415/machine/machine.h>
#include "frontends/vt/term_params.h"

namespace qx415 {

namespace {

std::string NoticeNeeds(const ScreenFrame& f) {
  return "QX415 needs a terminal of at least " + std::to_string(MinimumCols(f.cols)) + " x " +
         std::to_string(MinimumRows(f.rows)) + ".";
}

std::string NoticeHas(int rows, int cols) {
  return "This one is " + std::to_string(cols) + " x " + std::to_string(rows) + ".";
}

// `text` in lines of at most `width` characters, broken at blanks; a word
// longer than that is cut.
void WrapInto(const std::string& text, size_t width, std::vector<std::string>& lines) {
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at).substr(0, width);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
}

// The part of `f` in view, the cursor counted from the view's corner.
void CutView(const ScreenFrame& f, const View& v, ScreenFrame& out) {
  if (out.rows != v.rows || out.cols != v.cols || out.cells.size() != size_t(v.rows) * v.cols) {
    out.rows = v.rows;
    out.cols = v.cols;
    out.cells.assign(size_t(v.rows) * v.cols, Cell{});
  }
  for (int r = 0; r < v.rows; ++r)
    std::memcpy(&out.at(r, 0), &f.at(v.top + r, v.left), size_t(v.cols) * sizeof(Cell));
  out.mono = f.mono;
  out.cursor = f.cursor;
  out.cursor_row = f.cursor_row - v.top;
  out.cursor_col = f.cursor_col - v.left;
}

// Letters and digits of code page 437: ASCII's and the accented letters.
bool LetterOrDigit(uint8_t ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
         (ch >= 0x80 && ch <= 0xA5);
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

void Renderer::SetPlace(Place place) {
  if (place == place_) return;
  place_ = place;
  Invalidate();
}

void Renderer::MapToScreen(int& row, int& col) const {
  if (state_ == Shown::kScreen) TerminalToScreen(view_, row, col);
}

bool Renderer::Differs(const Machine& m) const {
  if (state_ != Shown::kScreen) {
    ScreenFrame f;
    CaptureScreen(m, f);
    return Differs(f);
  }
  return !ScreenMatches(m, presented_);
}

bool Renderer::Differs(const ScreenFrame& frame) const {
  if (!Fits(frame)) return !(state_ == Shown::kNotice && notice_ == NoticeNeeds(frame));
  return !(state_ == Shown::kScreen && SameFrame(frame, presented_));
}

// Where the terminal shows the screen now: the viewport follows the
// change from the screen last drawn.
View Renderer::Follow(const ScreenFrame& f) {
  viewport_.Follow(f, presented_valid_ ? &presented_ : nullptr, std::min(f.rows, term_rows_),
                   std::min(f.cols, term_cols_));
  return PlaceScreen(f.rows, f.cols, term_rows_, term_cols_, place_, viewport_.top(), viewport_.left());
}

std::string Renderer::Render(const ScreenFrame& frame) {
  std::string out;
  if (!Fits(frame)) {
    RenderNotice(frame, out);
    return out;
  }
  const View view = Follow(frame);
  CutView(frame, view, cut_);
  const ScreenFrame& f = cut_;
  // A view that moved over the screen is a change of what it shows; one
  // that moved on the terminal, or changed size, is drawn afresh.
  const bool all = state_ != Shown::kScreen || view.rows != view_.rows || view.cols != view_.cols ||
                   view.term_row != view_.term_row || view.term_col != view_.term_col ||
                   shown_.mono != f.mono;
  view_ = view;
  if (all) ClearAll(out);
  row_blank_.assign(size_t(f.rows), false);
  const bool scrolled = !all && ScrollRows(f, out);
  const bool drew = RenderCells(f, all, out) || scrolled;
  const bool moved = !all && (f.cursor_row != shown_.cursor_row || f.cursor_col != shown_.cursor_col);
  RenderCursor(f, all || drew || moved, out);
  std::swap(shown_, cut_);
  presented_ = frame;
  presented_valid_ = true;
  state_ = Shown::kScreen;
  return out;
}

std::string Renderer::Finish() {
  std::string out;
  const int rows = state_ == Shown::kScreen   ? view_.term_row + shown_.rows
                   : state_ == Shown::kNotice ? notice_rows_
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

// The notice, its sentences broken into lines that leave the last column
// alone.
void Renderer::RenderNotice(const ScreenFrame& f, std::string& out) {
  const std::string needs = NoticeNeeds(f);
  if (state_ == Shown::kNotice && notice_ == needs) return;
  ClearAll(out);
  const size_t width = size_t(std::max(term_cols_ - 1, 1));
  std::vector<std::string> lines;
  WrapInto(needs, width, lines);
  WrapInto(NoticeHas(term_rows_, term_cols_), width, lines);
  notice_rows_ = std::min(int(lines.size()), term_rows_);
  for (int r = 0; r < notice_rows_; ++r) {
    out += Param(caps_.cup, r, 0);
    out += lines[size_t(r)];
  }
  SetCursorShape(CursorShape::kHidden, out);
  state_ = Shown::kNotice;
  notice_ = needs;
}

std::string Renderer::Cup(int row, int col) const {
  return Param(caps_.cup, view_.term_row + row, view_.term_col + col);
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
  return caps_.am && !caps_.xenl && caps_.rmam.empty() && view_.term_row + f.rows == term_rows_ &&
         view_.term_col + f.cols == term_cols_;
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
  out += Param(caps_.csr, view_.term_row + s.top, view_.term_row + s.bottom);
  if (s.by > 0) {
    out += Cup(s.bottom, 0);
    for (int i = 0; i < s.by; ++i) out += caps_.ind;
  } else {
    out += Cup(s.top, 0);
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
      out += Cup(r, c);
      drew = true;
      for (; c < end && (whole || !(f.at(r, c) == shown_.at(r, c))); ++c) {
        const Cell cell = f.at(r, c);
        Pen pen = PenFor(cell, f.mono);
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
    out += Cup(f.cursor_row, f.cursor_col);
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

Pen Renderer::PenFor(const Cell& cell, bool mono) const {
  if (mono || !caps_.HasColour()) return MonoPen(cell.attr);
  Pen p = ColourPen(cell.attr, depth_);
  if (!LetterOrDigit(cell.ch)) p.underline = false;  // the mark of a colour made legible
  return p;
}

}  // namespace qx415
