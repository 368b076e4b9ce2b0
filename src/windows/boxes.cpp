/*
 * Draws framed boxes with an optional zoom and shadow, and sets titles into their frames. BuildBox
 * fills the shared record `work`, saves the screen beneath if it was given a buffer, and then runs
 * the zoom, the final frame and the shadow in that order. DrawFrame and DrawShadow take their
 * geometry and the frame's look from that record, so it must be filled before they are called.
 * Placing a title does not touch the record and works from the coordinates it is given or those of
 * the top window.
 */
#include <qx415/windows/boxes.h>

#include <qx415/machine/machine.h>
#include <qx415/screen/cells.h>
#include <qx415/windows/stack.h>

#include "program/module_state.h"

namespace qx415 {

// clang-format off
const std::array<std::array<uint8_t, 6>, 17> FrameChars = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4},
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
    {0xC2, 0xC2, 0xC0, 0xD9, 0xB3, 0xC4},
    {0xCB, 0xCB, 0xC8, 0xBC, 0xBA, 0xCD},
    {0xD1, 0xD1, 0xD4, 0xBE, 0xB3, 0xCD},
    {0xD2, 0xD2, 0xD3, 0xBD, 0xBA, 0xC4},
    {0xC3, 0xB4, 0xC0, 0xD9, 0xB3, 0xC4},
    {0xCC, 0xB9, 0xC8, 0xBC, 0xBA, 0xCD},
    {0xC6, 0xB5, 0xD4, 0xBE, 0xB3, 0xCD},
    {0xC7, 0xB6, 0xD3, 0xBD, 0xBA, 0xC4},
}};
// clang-format on

namespace {

// These index a row of FrameChars, which BuildBox copies into work.chars, so their order must
// match the order of the bytes there.
enum FramePiece { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kVertical, kHorizontal };

// Screen positions, 1-based, with right and bottom belonging to the rectangle.
struct Edges {
  int16_t left, top, right, bottom;
};

// The working record of box drawing; box drawing is not re-entrant.
struct BoxWork {
  Edges rect;    // the rectangle being drawn
  Edges target;  // the box's full size
  std::array<uint8_t, 6> chars;
  uint8_t frame_attr, win_attr;
  int16_t zoom_delay;
};
BoxWork work;

}  // namespace

void ResetBoxState() {
  ZoomDelay = kZoomDelayAtStart;
  work = BoxWork{};
}

namespace {

void FrameCell(int16_t row, int16_t col, uint8_t ch) {
  const uint16_t width = ScreenBase().Width;
  PutCell(static_cast<uint16_t>(((row - 1) * width + (col - 1)) * 2), ch, work.frame_attr);
}

// Records that an edge reached its target; true when all four had
// already arrived, which ends the zoom.
struct Arrivals {
  int count = 0;
  bool counted[4] = {};
  bool Record(int edge) {
    // The fourth arrival still returns false, and it takes one more call to return true. RunZoom
    // thus draws the frame at full size before its next pass ends the loop.
    if (count == 4) return true;
    // An edge at rest reports again on each pass, so it must be counted once.
    if (!counted[edge]) {
      counted[edge] = true;
      ++count;
    }
    return false;
  }
};

// The zoom starts from a 3 x 3 box and only grows; a smaller box would
// never reach its target.
bool CanZoom(int16_t height, int16_t width) { return height >= 3 && width >= 3; }

void RunZoom() {
  const Edges& t = work.target;
  // For an even size the middle is the cell right of or below the center: columns 11 to 30 give 30
  // - 19 / 2 = 21. The starting 3 x 3 box still lies within the target, even for a box 3 or 4
  // cells wide, so the edges need only move outward.
  const int16_t c = static_cast<int16_t>(t.right - (t.right - t.left) / 2);
  const int16_t m = static_cast<int16_t>(t.bottom - (t.bottom - t.top) / 2);
  Edges& w = work.rect;
  w = {static_cast<int16_t>(c - 1), static_cast<int16_t>(m - 1), static_cast<int16_t>(c + 1),
       static_cast<int16_t>(m + 1)};
  Arrivals arrivals;
  for (;;) {
    // A negative delay counts as none.
    Machine::Current().Countdown(work.zoom_delay > 0 ? static_cast<uint32_t>(work.zoom_delay) : 0);
    // The sides move up to three columns in a pass, while top and bottom move one row. With
    // columns 11 to 30 the left edge starts at 20 and reaches 11 after three passes. Testing for
    // the target before each step keeps the edge from overshooting it.
    for (int i = 0; i < 3; ++i) {
      if (w.left == t.left) {
        if (arrivals.Record(0)) return;
        break;
      }
      --w.left;
    }
    for (int i = 0; i < 3; ++i) {
      if (w.right == t.right) {
        if (arrivals.Record(1)) return;
        break;
      }
      ++w.right;
    }
    if (w.top == t.top) {
      if (arrivals.Record(2)) return;
    } else {
      --w.top;
    }
    if (w.bottom == t.bottom) {
      if (arrivals.Record(3)) return;
    } else {
      ++w.bottom;
    }
    DrawFrame();
  }
}

}  // namespace

// Draws the border cell by cell at work.rect and blanks the inside. During a zoom that blanking
// also wipes out the previous, smaller frame, whose cells lie either inside the new one or on its
// border.
void DrawFrame() {
  const Edges& w = work.rect;
  const auto& ch = work.chars;
  FrameCell(w.bottom, w.right, ch[kBottomRight]);
  FrameCell(w.bottom, w.left, ch[kBottomLeft]);
  FrameCell(w.top, w.right, ch[kTopRight]);
  FrameCell(w.top, w.left, ch[kTopLeft]);
  for (int16_t col = static_cast<int16_t>(w.left + 1); col < w.right; ++col)
    FrameCell(w.top, col, ch[kHorizontal]);
  for (int16_t col = static_cast<int16_t>(w.left + 1); col < w.right; ++col)
    FrameCell(w.bottom, col, ch[kHorizontal]);
  for (int16_t row = static_cast<int16_t>(w.top + 1); row < w.bottom; ++row)
    FrameCell(row, w.left, ch[kVertical]);
  for (int16_t row = static_cast<int16_t>(w.top + 1); row < w.bottom; ++row)
    FrameCell(row, w.right, ch[kVertical]);
  FillArea(static_cast<int16_t>(w.top + 1), static_cast<int16_t>(w.left + 1),
           static_cast<int16_t>(w.bottom - w.top - 1), static_cast<int16_t>(w.right - w.left - 1), ' ',
           work.win_attr);
}

// Styles come in pairs that share a look, odd ones falling to the left and even ones to the right.
// DrawShadow asks for a character from style 3 up.
uint8_t ShadowChar(int16_t ShadowStyle) {
  if (ShadowStyle <= 4) return 0xDB;
  if (ShadowStyle <= 6) return 0xB0;
  if (ShadowStyle <= 8) return 0xB1;
  return 0xB2;
}

namespace {

// A shadow's two parts: a strip two columns wide beside the box, from its
// second row to the row below it, and that row under the box, shifted two
// columns to the shadow's side.
struct ShadowParts {
  int16_t top, strip_col, height;    // the strip
  int16_t below, bottom_col, width;  // the row under the box
};

// A box at row 5, column 10, 4 high and 20 wide, with an even style gets a strip in columns 30 and
// 31, rows 6 to 9, and a bottom row 9 from column 12 to 31. The two parts share a corner, which is
// painted twice with the same result. An odd style moves both to start at column 8.
ShadowParts PartsOfShadow(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t ShadowStyle) {
  const bool left_side = ShadowStyle % 2 != 0;
  ShadowParts p;
  p.top = static_cast<int16_t>(Top + 1);
  p.strip_col = left_side ? static_cast<int16_t>(Left - 2) : static_cast<int16_t>(Left + Width);
  p.height = Height;
  p.below = static_cast<int16_t>(Top + Height);
  p.bottom_col = left_side ? static_cast<int16_t>(Left - 2) : static_cast<int16_t>(Left + 2);
  p.width = Width;
  return p;
}

}  // namespace

bool InShadow(int16_t Row, int16_t Col, int16_t Top, int16_t Left, int16_t Height, int16_t Width,
              int16_t ShadowStyle) {
  // The same range for which BuildBox draws a shadow; outside it there is none to hit.
  if (ShadowStyle < 1 || ShadowStyle > 10) return false;
  const ShadowParts p = PartsOfShadow(Top, Left, Height, Width, ShadowStyle);
  const bool in_strip = Row >= p.top && Row < p.top + p.height && Col >= p.strip_col && Col < p.strip_col + 2;
  const bool in_row = Row == p.below && Col >= p.bottom_col && Col < p.bottom_col + p.width;
  return in_strip || in_row;
}

void DrawShadow(int16_t ShadowAttr, int16_t ShadowStyle) {
  const Edges& b = work.target;
  const ShadowParts p = PartsOfShadow(b.top, b.left, static_cast<int16_t>(b.bottom - b.top + 1),
                                      static_cast<int16_t>(b.right - b.left + 1), ShadowStyle);
  // Styles 1 and 2 change just the attributes, so the text under the shadow stays readable; the
  // others overwrite it with a shading character.
  if (ShadowStyle <= 2) {
    PaintArea(p.top, p.strip_col, p.height, 2, ShadowAttr);
    PaintArea(p.below, p.bottom_col, 1, p.width, ShadowAttr);
  } else {
    const uint8_t ch = ShadowChar(ShadowStyle);
    FillArea(p.top, p.strip_col, p.height, 2, ch, ShadowAttr);
    FillArea(p.below, p.bottom_col, 1, p.width, ch, ShadowAttr);
  }
}

void BuildBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr, int16_t FrameAttr,
              int16_t FrameStyle, int16_t Zoom, int16_t ShadowAttr, int16_t ShadowStyle, FarPtr Buffer) {
  // The remainder keeps any style number within the table: 17 wraps round to row 0.
  work.chars = FrameChars[static_cast<size_t>(FrameStyle) % FrameChars.size()];
  work.frame_attr = static_cast<uint8_t>(FrameAttr);
  work.win_attr = static_cast<uint8_t>(WinAttr);
  work.zoom_delay = ZoomDelay;
  work.target = {Left, Top, static_cast<int16_t>(Left + Width - 1), static_cast<int16_t>(Top + Height - 1)};
  // The save must come before the zoom and the frame, or the buffer would hold pieces of the box.
  // With a shadow it covers one row and two columns more, so a box of 4 by 20 needs 5 * 22 * 2 =
  // 220 bytes. RestoreArea widens its rectangle in the same way.
  if (!Buffer.IsNull()) {
    if (ShadowStyle == 0)
      SaveArea(Top, Left, Height, Width, Buffer);
    else
      SaveArea(Top, ShadowStyle % 2 != 0 ? static_cast<int16_t>(Left - 2) : Left,
               static_cast<int16_t>(Height + 1), static_cast<int16_t>(Width + 2), Buffer);
  }
  if (Zoom == 1 && CanZoom(Height, Width)) RunZoom();
  // Without a zoom this is where the rectangle gets its size; after one it is already there.
  work.rect = work.target;
  DrawFrame();
  if (ShadowStyle >= 1 && ShadowStyle <= 10) DrawShadow(ShadowAttr, ShadowStyle);
}

void DrawBox(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr, int16_t FrameAttr,
             int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle, int16_t Zoom) {
  // The null buffer means that nothing beneath the box is saved.
  BuildBox(Top, Left, Height, Width, WinAttr, FrameAttr, FrameStyle, Zoom, ShadowAttr, ShadowStyle, FarPtr{});
}

// Locations 1 to 3 are left, center and right on the top edge, 4 to 6 the same on the bottom. In a
// box at column 10, 20 wide, a title of 5 characters starts at column 12, 18 or 23, which leaves
// two frame cells free at either end.
int16_t TitleColumn(int16_t Location, int16_t Left, int16_t Width, int16_t Length) {
  switch (Location) {
    case 1:
    case 4: return static_cast<int16_t>(Left + 2);
    case 2:
    case 5: return static_cast<int16_t>(Left + Width / 2 - Length / 2);
    default: return static_cast<int16_t>(Left + Width - Length - 2);
  }
}

void PlaceTitle(int16_t Location, int16_t Top, int16_t Left, int16_t Height, int16_t Width,
                const std::string& S, int16_t Attr) {
  const int16_t row = Location <= 3 ? Top : static_cast<int16_t>(Top + Height - 1);
  PutStr(row, TitleColumn(Location, Left, Width, static_cast<int16_t>(S.size())), S, Attr);
}

// Uses the position and size of the window that is on top at the time of the call.
void TitleWindow(int16_t Location, int16_t Attr, const std::string& S) {
  const WindowRec& w = TopWindow();
  PlaceTitle(Location, w.Top, w.Left, w.Height, w.Width, S, Attr);
}

}  // namespace qx415
