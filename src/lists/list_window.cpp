#include <qx415/lists/list_window.h>

#include <algorithm>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/screen/cells.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "input/clicks.h"

namespace qx415 {

namespace {

// One browse: the window's geometry and the bar's place. Row r of the page
// always shows line Cur - BarRow + r.
struct Browse {
  const LineTable& Lines;
  uint16_t LineCount;
  uint8_t BarAttr;
  WindowRec Win;
  int16_t Page;
  uint16_t Cur;
  int16_t BarRow;

  int16_t InteriorRows() const { return static_cast<int16_t>(Win.Height - 2); }
  int16_t InteriorCols() const { return static_cast<int16_t>(Win.Width - 2); }
  uint16_t TopLine() const { return static_cast<uint16_t>(Cur - BarRow + 1); }
  int16_t BarScreenRow() const { return static_cast<int16_t>(Win.Top + BarRow); }

  void ClearInterior() const {
    FillArea(static_cast<int16_t>(Win.Top + 1), static_cast<int16_t>(Win.Left + 1), InteriorRows(),
             InteriorCols(), ' ', Win.WinAttr);
  }

  // Draws the page whose first row shows line First; gives the number of
  // rows that show a line.
  int16_t DrawPage(uint16_t First) const {
    ClearInterior();
    // The last page may be short: with 25 lines and a Page of 10, First 21 leaves 5.
    const int16_t n = static_cast<int16_t>(std::min<int>(LineCount - First + 1, Page));
    for (int16_t r = 1; r <= n; ++r) WriteWin(r, 2, LineText(Lines[First + r - 1]));
    return n;
  }

  void PaintBar(int16_t Attr) const {
    PaintArea(BarScreenRow(), static_cast<int16_t>(Win.Left + 1), 1, InteriorCols(), Attr);
  }

  void Down() {
    if (Cur >= LineCount) return;
    ++Cur;
    // At the bottom row the page scrolls instead; the line that comes in gets its text from
    // ListWindow's PutStr after Act.
    if (BarRow < Page)
      ++BarRow;
    else
      ScrollWin('U');
  }

  void Up() {
    if (Cur <= 1) return;
    --Cur;
    if (BarRow > 1)
      --BarRow;
    else
      ScrollWin('D');
  }

  void PageUp() {
    if (Cur <= 1) return;
    if (BarRow != 1) {
      Cur = TopLine();
    } else {
      Cur = static_cast<uint16_t>(std::max(1, Cur - Page));
      DrawPage(Cur);
    }
    BarRow = 1;
  }

  void PageDown() {
    if (Cur >= LineCount) return;
    if (BarRow == Page) {
      const int16_t n = DrawPage(static_cast<uint16_t>(Cur + 1));
      if (n == Page) {
        Cur = static_cast<uint16_t>(Cur + Page);
      } else {
        BarRow = n;
        Cur = LineCount;
      }
      return;
    }
    // The line that would stand in the last row; past LineCount the page is short and the bar
    // stops at the list's end.
    const int bottom_line = Cur + Page - BarRow;
    if (bottom_line <= LineCount) {
      BarRow = Page;
      Cur = static_cast<uint16_t>(bottom_line);
    } else {
      BarRow = static_cast<int16_t>(BarRow + (LineCount - Cur));
      Cur = LineCount;
    }
  }

  // The page is redrawn only when it does not already start where it
  // should: a list that fits but was entered past line 1 still needs it.
  void Home() {
    if (Cur == 1) return;
    if (TopLine() != 1) DrawPage(1);
    Cur = 1;
    BarRow = 1;
  }

  void End() {
    if (Cur == LineCount) return;
    // Page is at most LineCount, so this is at least 1: 25 lines and a Page of 10 give 16.
    const auto last_page = static_cast<uint16_t>(LineCount - Page + 1);
    if (TopLine() != last_page) DrawPage(last_page);
    Cur = LineCount;
    BarRow = Page;
  }

  // The page row (1 to the rows that show a line) whose interior cells
  // hold Row, Col of the top window; 0 for none.
  int16_t RowAt(int16_t Row, int16_t Col, int16_t Window) const {
    const int16_t r = static_cast<int16_t>(Row - Win.Top);
    const int16_t shown = static_cast<int16_t>(std::min<int>(Page, LineCount - TopLine() + 1));
    if (Window != WinCount || Col <= Win.Left || Col >= Win.Left + Win.Width - 1 || r < 1 || r > shown)
      return 0;
    return r;
  }

  // A click on a line puts the bar on it; true when it did.
  bool Point(const PointerRec& p) {
    const int16_t r = ClickedOn(p, [&](int16_t Row, int16_t Col) { return RowAt(Row, Col, p.Window); });
    if (r == 0) return false;
    PaintBar(Win.WinAttr);
    Cur = static_cast<uint16_t>(TopLine() + r - 1);
    BarRow = r;
    return true;
  }

  // The next key; a click on a line comes as Enter with the bar on it.
  void ReadKey(char& Ch, char& Ext) {
    PointerRec p;
    do {
      GetKey(Ch, Ext, p);
      if (Point(p)) Ch = key::kEnter;
    } while (p.Event != kPointerNone && Ch != key::kEnter);
  }

  void Act(char Ext) {
    switch (Ext) {
      case key::kDown: Down(); break;
      case key::kUp: Up(); break;
      case key::kPgUp: PageUp(); break;
      case key::kPgDn: PageDown(); break;
      case key::kHome: Home(); break;
      case key::kEnd: End(); break;
      default: break;
    }
  }
};

uint16_t ShowEmptyList(const WindowRec& Win) {
  FillArea(static_cast<int16_t>(Win.Top + 1), static_cast<int16_t>(Win.Left + 1),
           static_cast<int16_t>(Win.Height - 2), static_cast<int16_t>(Win.Width - 2), ' ', Win.WinAttr);
  WriteWin(1, 2, kEmptyListText);
  char ch, ext;
  do GetKey(ch, ext);
  while (ch != key::kEnter && ch != key::kEsc);
  return 0;
}

}  // namespace

uint16_t ListWindow(const LineTable& Lines, uint16_t LineCount, uint16_t StartLine, uint8_t BarAttr) {
  const WindowRec win = TopWindow();
  if (LineCount == 0) return ShowEmptyList(win);
  LineCount = std::min(LineCount, kMaxLines);
  Browse b{Lines, LineCount, BarAttr, win, 0, 0, 1};
  b.Page = static_cast<int16_t>(std::min<int>(LineCount, win.Height - 2));
  b.Cur = (StartLine == 0 || StartLine > LineCount) ? uint16_t{1} : StartLine;
  b.DrawPage(b.Cur);
  char ch, ext;
  do {
    b.PaintBar(BarAttr);
    b.ReadKey(ch, ext);
    b.PaintBar(win.WinAttr);
    b.Act(ext);
    if (ch != key::kEsc)
      PutStr(b.BarScreenRow(), static_cast<int16_t>(win.Left + 2), LineText(Lines[b.Cur]), BarAttr);
  } while (ch != key::kEnter && ch != key::kEsc);
  return ch == key::kEsc ? 0 : b.Cur;
}

}  // namespace qx415
