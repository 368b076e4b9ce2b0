#pragma once
// Draws the emulated text screen on a terminal: each presentation sends
// only the cells that changed since the last one, with one cursor move
// per run of changed cells and one attribute change where the attribute
// changes, and places the hardware cursor where the BIOS has it. Rows that
// moved up or down by a few lines (a list scrolling) are moved by the
// terminal's own scrolling where it can. A larger terminal shows the
// screen where `Place` says; a smaller one, down to the minimum of
// placement.h, the part of it that the viewport follows; a smaller one
// still a notice of the size needed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/vt/colours.h"
#include "frontends/vt/glyphs.h"
#include "frontends/vt/placement.h"
#include "frontends/vt/screen_frame.h"
#include "frontends/vt/term_caps.h"
#include "frontends/vt/viewport.h"

namespace qx415 {

class Machine;

// a == b, with the cells compared as one block.
bool SameFrame(const ScreenFrame& a, const ScreenFrame& b);
// Whether the machine's screen is `f`, without copying it.
bool ScreenMatches(const Machine& m, const ScreenFrame& f);

ScreenFrame CaptureScreen(const Machine& m);
// The same into `f`, reusing its storage.
void CaptureScreen(const Machine& m, ScreenFrame& f);

class Renderer {
 public:
  // Colours at `depth`; without one, the terminal's own (kTheme16).
  Renderer(const TermCaps& caps, bool utf8, ColourDepth depth);
  Renderer(const TermCaps& caps, bool utf8) : Renderer(caps, utf8, ColourDepth::kTheme16) {}

  // Forget what the terminal shows: the next presentation redraws it all.
  void Invalidate();
  // The terminal's size, in cells.
  void SetTerminalSize(int rows, int cols);
  // Where a screen smaller than the terminal stands (top left until set).
  void SetPlace(Place place);
  // The screen cell (1-based) under terminal cell `row`, `col` as the
  // terminal shows the screen now, in place.
  void MapToScreen(int& row, int& col) const;
  // Input came while the terminal showed what it shows: the user works
  // there (for the viewport of a small terminal).
  void NoteInput() { viewport_.InputCame(); }
  // Whether presenting `frame` (or the machine's screen) would send anything.
  bool Differs(const ScreenFrame& frame) const;
  bool Differs(const Machine& m) const;
  // The bytes that bring the terminal from what it shows to `frame`.
  std::string Render(const ScreenFrame& frame);
  // The bytes that leave the cursor at the start of a fresh line below
  // what the terminal shows, in the default colours, so that whatever
  // comes next (a shell prompt where there is no alternate screen) starts
  // clean; then nothing is taken as shown.
  std::string Finish();
  // Whether the terminal shows the notice that it is too small.
  bool ShowsNotice() const { return state_ == Shown::kNotice; }

 private:
  bool Fits(const ScreenFrame& f) const { return TerminalShows(f.rows, f.cols, term_rows_, term_cols_); }
  View Follow(const ScreenFrame& f);
  std::string Cup(int row, int col) const;  // in the view
  void ClearAll(std::string& out);
  void RenderNotice(const ScreenFrame& f, std::string& out);
  // A scroll of rows top..bottom by `by` lines (up when positive) and the
  // cells it spares.
  struct Scroll {
    int top, bottom, by;
    long saving;
  };
  bool ScrollRows(const ScreenFrame& f, std::string& out);
  std::optional<Scroll> BestScroll(const ScreenFrame& f) const;
  void EmitScroll(const Scroll& s, std::string& out);
  long ScrollSaving(const ScreenFrame& f, int top, int bottom, int by) const;
  void ScrollShown(int top, int bottom, int by);
  bool RowUnchanged(const ScreenFrame& f, int r) const;
  bool SparesLastCell(const ScreenFrame& f) const;
  bool RenderCells(const ScreenFrame& f, bool all, std::string& out);
  void RenderCursor(const ScreenFrame& f, bool moved, std::string& out);
  void SetPen(const Pen& p, std::string& out);
  void SetColours(const Pen& p, const Pen& base, std::string& out) const;
  std::string Colour(bool foreground, int colour) const;
  void SetAcs(bool on, std::string& out);
  void SetCursorShape(CursorShape s, std::string& out);
  Pen PenFor(const Cell& cell, bool mono) const;

  TermCaps caps_;
  ColourDepth depth_;
  GlyphTable glyphs_;
  int term_rows_ = 25, term_cols_ = 80;
  Place place_ = Place::kTopLeft;
  Viewport viewport_;

  enum class Shown { kNothing, kNotice, kScreen };
  Shown state_ = Shown::kNothing;
  View view_;              // where the terminal shows the screen, when kScreen
  ScreenFrame shown_;      // what the terminal shows there
  ScreenFrame cut_;        // the part of a frame in view, being drawn
  ScreenFrame presented_;  // the whole screen as last drawn
  bool presented_valid_ = false;
  std::vector<bool> row_blank_;  // rows that scrolling left blank: drawn afresh
  std::string notice_;           // the notice it shows, when kNotice
  int notice_rows_ = 0;
  bool pen_known_ = false;
  Pen pen_;
  bool uses_acs_ = false;
  bool acs_known_ = false, acs_on_ = false;
  bool cursor_known_ = false;
  CursorShape cursor_shape_ = CursorShape::kUnderline;
};

}  // namespace qx415
