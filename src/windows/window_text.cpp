/*
 * Places and scrolls text, mostly for the window on top of the stack, whose place and colour come
 * from TopWindow.
 */
#include <qx415/windows/window_text.h>

#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>

namespace qx415 {

void WriteWin(int16_t Row, int16_t Col, const std::string& S) {
  const WindowRec& w = TopWindow();
  PutStr(static_cast<int16_t>(w.Top + Row), static_cast<int16_t>(w.Left + Col), S, w.WinAttr);
}

// Both halves round down: 28 characters between columns 1 and 80 start at 1 + 39 - 14 = 26.
int16_t CenterColumn(int16_t LeftCol, int16_t RightCol, int16_t Length) {
  return static_cast<int16_t>(LeftCol + (RightCol - LeftCol) / 2 - Length / 2);
}

void CenterStr(int16_t Row, int16_t LeftCol, int16_t RightCol, const std::string& S, int16_t Attr) {
  PutStr(Row, CenterColumn(LeftCol, RightCol, static_cast<int16_t>(S.size())), S, Attr);
}

void CenterWin(int16_t Row, const std::string& S) {
  const WindowRec& w = TopWindow();
  CenterStr(static_cast<int16_t>(w.Top + Row), w.Left, static_cast<int16_t>(w.Left + w.Width), S, w.WinAttr);
}

// Lines go in or out at the cursor's row, so the cursor visits the first row and then returns; any
// value but 'U' inserts.
void ScrollWin(char Direction) {
  const uint8_t col = CursorCol();
  const uint8_t row = CursorRow();
  SetCursor(1, 1);
  if (Direction == 'U')
    DeleteLine();
  else
    InsertLine();
  SetCursor(col, row);
}

}  // namespace qx415
