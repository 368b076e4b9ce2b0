/*
 * Keeps overlapping text windows as a stack: a record of each window's place and colours and a
 * buffer of the cells it covers, both found by WinCount. InitWindows has to run first and fills
 * slot 0 with the text window, colour and cursor it finds; windows opened later take the slots
 * above. OpenWindow records the cursor in the window below before it draws, and CloseWindow undoes
 * the top window alone, since its buffer holds those cells as they were when that window opened.
 */
#include <qx415/windows/stack.h>

#include <new>

#include <qx415/entry/upper_case_input.h>
#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/menus/linking.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/boxes.h>

#include "program/module_state.h"

namespace qx415 {

namespace {

// The exit procedure InitWindows found in place; ExitWindows puts it back.
thread_local ExitProc SavedExitProc = nullptr;

// Runtime error for a caller that breaks the stack's contract; the stack
// has no room to record what it would need.
constexpr int kStackError = 201;

WindowRec* NewRecord() {
  Machine& m = Machine::Current();
  const FarPtr block = m.HeapGet(sizeof(WindowRec));
  return new (m.Pointer<WindowRec>(block)) WindowRec{};
}

void FreeRecord(WindowRec* rec) {
  Machine& m = Machine::Current();
  m.HeapFree(m.AddressOf(rec), sizeof(WindowRec));
}

// The text window inside a frame one cell wide, both ends included. A box at row 5, column 5, 10
// high and 50 wide gets rows 6-13 and columns 6-53.
void SetInteriorWindow(const WindowRec& w) {
  SetTextWindow(static_cast<int16_t>(w.Left + 1), static_cast<int16_t>(w.Top + 1),
                static_cast<int16_t>(w.Left + w.Width - 2), static_cast<int16_t>(w.Top + w.Height - 2));
}

}  // namespace

// Clears the variables only: no block goes back to the heap, and TopWindow stops the run until
// InitWindows fills slot 0 again.
void ResetWindowState() {
  SavedExitProc = nullptr;
  WinCount = 0;
  WinRecs.fill(nullptr);
  SaveBufs.fill(FarPtr{});
}

// Any style but 0 saves the widened area (BuildBox and RestoreArea agree on
// that), so a negative style gets the widened buffer too.
uint16_t SaveBufferSize(int16_t Height, int16_t Width, int16_t ShadowStyle) {
  // Sixteen-bit sizes, as the heap's word-sized requests take them.
  if (ShadowStyle == 0) return static_cast<uint16_t>(int64_t{Width} * Height * 2);
  // Two more columns and one more row for the shadow: 10 by 50 takes 52 * 11 * 2 = 1144 bytes,
  // against 1000 without.
  return static_cast<uint16_t>((int64_t{Width} + 2) * (Height + 1) * 2);
}

// The run ends when the stack cannot say which window is on top: before
// InitWindows, or with WinCount out of its range.
WindowRec& TopWindow() {
  if (WinCount < 0 || WinCount > kMaxWindows)
    Machine::Current().RunError(kStackError, "WinCount is outside 0-20");
  WindowRec* top = WinRecs[static_cast<size_t>(WinCount)];
  if (top == nullptr) Machine::Current().RunError(kStackError, "no window stack: InitWindows was not called");
  return *top;
}

void InitWindows() {
  DirectOutput = true;
  SnowWait = false;
  Machine& m = Machine::Current();
  SavedExitProc = m.exit_proc();
  m.set_exit_proc(ExitWindows);
  WinCount = 0;
  WinRecs.fill(nullptr);
  SaveBufs.fill(FarPtr{});
  WindowRec* w0 = NewRecord();
  const TextWindowRec tw = TextWindow();
  w0->Top = tw.Top;
  w0->Left = tw.Left;
  w0->Height = tw.Bottom;
  w0->Width = tw.Right;
  w0->WinAttr = ConsoleAttr;
  w0->CursorX = CursorCol();
  w0->CursorY = CursorRow();
  WinRecs[0] = w0;
  ZoomDelay = 500;
  PopOpen = false;
  BarActive = false;
  PopStep = 0;
  PopJump = 0;
  MousePresent = MouseReset();
  MouseDeadZoneX = MousePresent ? 1 : 0;
  MousePointing = false;
  ResetPointerState();  // a fresh mouse: no cell seen, no press, nothing put back
  UpperCaseInput = false;
}

void OpenWindow(int16_t Top, int16_t Left, int16_t Height, int16_t Width, int16_t WinAttr, int16_t FrameAttr,
                int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle, int16_t Zoom) {
  Machine& m = Machine::Current();
  WindowRec& below = TopWindow();
  // Checked before the cursor is recorded or a block is taken from the heap.
  if (WinCount >= kMaxWindows) m.RunError(kStackError, "too many windows open (at most 20)");
  const uint16_t size = SaveBufferSize(Height, Width, ShadowStyle);
  below.CursorX = CursorCol();
  below.CursorY = CursorRow();
  ++WinCount;
  WindowRec* w = NewRecord();
  WinRecs[WinCount] = w;
  w->Top = Top;
  w->Left = Left;
  w->Height = Height;
  w->Width = Width;
  w->WinAttr = WinAttr;
  w->FrameAttr = FrameAttr;
  w->FrameStyle = FrameStyle;
  w->ShadowStyle = ShadowStyle;
  SaveBufs[WinCount] = m.HeapGet(size);
  BuildBox(Top, Left, Height, Width, WinAttr, FrameAttr, FrameStyle, Zoom, ShadowAttr, ShadowStyle,
           SaveBufs[WinCount]);
  SetInteriorWindow(*w);
  ConsoleAttr = static_cast<uint8_t>(WinAttr);
  SetCursor(1, 1);
}

void CloseWindow() {
  Machine& m = Machine::Current();
  WindowRec* top = &TopWindow();
  if (WinCount == 0) m.RunError(kStackError, "no window open to close");
  // The heap is given the size OpenWindow asked for, worked out again from the same three fields
  // before FreeRecord gives them up.
  const uint16_t size = SaveBufferSize(top->Height, top->Width, top->ShadowStyle);
  RestoreArea(top->Top, top->Left, top->Height, top->Width, top->ShadowStyle, SaveBufs[WinCount]);
  m.HeapFree(SaveBufs[WinCount], size);
  FreeRecord(top);
  WinRecs[WinCount] = nullptr;
  SaveBufs[WinCount] = FarPtr{};
  --WinCount;
  const WindowRec& w = TopWindow();
  // Slot 0 has no frame to step inside.
  if (WinCount == 0)
    SetTextWindow(1, 1, 80, 25);
  else
    SetInteriorWindow(w);
  ConsoleAttr = static_cast<uint8_t>(w.WinAttr);
  SetCursor(w.CursorX, w.CursorY);
}

// Searches from the top down, so where windows overlap the upper one answers; a shadow counts as
// part of its window. 0 means no open window covers the cell.
int16_t WindowAt(int16_t Row, int16_t Col) {
  for (int16_t k = WinCount; k >= 1; --k) {
    const WindowRec& w = *WinRecs[k];
    const bool in_box = Row >= w.Top && Row < w.Top + w.Height && Col >= w.Left && Col < w.Left + w.Width;
    if (in_box || InShadow(Row, Col, w.Top, w.Left, w.Height, w.Width, w.ShadowStyle)) return k;
  }
  return 0;
}

void ExitWindows() {
  Machine& m = Machine::Current();
  // Tests the count and the slot here, because TopWindow would raise a run error during the exit.
  if (WinCount >= 0 && WinCount <= kMaxWindows && WinRecs[static_cast<size_t>(WinCount)]) {
    FreeRecord(WinRecs[static_cast<size_t>(WinCount)]);
    WinRecs[static_cast<size_t>(WinCount)] = nullptr;
  }
  m.set_exit_proc(SavedExitProc);
}

}  // namespace qx415
