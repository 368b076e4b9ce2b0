/*
 * Drives a real Windows console through a screen buffer of its own. Enter() saves the input mode
 * and the active buffer, publishes its handles in the globals and then installs the handlers;
 * Leave() undoes this, and drawing and reading belong between the two. Control events arrive on
 * another thread, which only sets flags and signals the wake event; WaitInput() then returns and
 * TakeNews() collects the flags. For a close event that thread also waits on the done event until
 * Leave() has restored the screen.
 */
#include "frontends/console/windows_console.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

namespace qx415 {

namespace {

constexpr DWORD kCloseGraceMs = 4000;  // Windows ends the process soon after a close event anyway

// What the control handler, the exit handler and the crash filter share
// with the console in use; only one console is taken at a time.
std::atomic<bool> g_interrupt{false}, g_closing{false};
std::atomic<HANDLE> g_wake{nullptr}, g_done{nullptr}, g_original{nullptr};
std::atomic<WindowsConsole*> g_open{nullptr};

// Switches only the visible buffer, not the input mode, and does nothing while no console is
// taken. It needs no WindowsConsole object, so the control handler and the crash filter can both
// call it.
void GiveBackScreen() {
  if (HANDLE original = g_original.load()) SetConsoleActiveScreenBuffer(original);
}

// Windows calls this on a thread of its own, so it touches nothing but atomics and events. TRUE
// means the event is handled and keeps the default handler from ending the process at once. The
// flag is set before the event, so a thread woken by it finds the news.
BOOL WINAPI OnControl(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_interrupt = true;
      if (HANDLE wake = g_wake.load()) SetEvent(wake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      g_closing = true;
      if (HANDLE wake = g_wake.load()) SetEvent(wake);
      // The program ends and gives the console back; the process is ended
      // when this returns, so wait for that (but not for ever).
      if (HANDLE done = g_done.load()) WaitForSingleObject(done, kCloseGraceMs);
      GiveBackScreen();
      return TRUE;
    default: return FALSE;
  }
}

// std::exit() does not destroy automatic objects, so a console held in a local variable would
// otherwise stay taken. After an ordinary Leave() g_open is null and nothing happens.
void LeaveAtExit() {
  if (WindowsConsole* open = g_open.load()) open->Leave();
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  GiveBackScreen();
  // Passes the exception on, so that the system's usual crash handling still follows.
  return EXCEPTION_CONTINUE_SEARCH;
}

ConsoleEvent FromRecord(const INPUT_RECORD& r) {
  ConsoleEvent e;
  switch (r.EventType) {
    case KEY_EVENT: {
      const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
      e.kind = ConsoleEvent::Kind::kKey;
      e.down = k.bKeyDown != 0;
      e.repeat = k.wRepeatCount;
      e.virtual_key = k.wVirtualKeyCode;
      e.scan = k.wVirtualScanCode;
      e.ch = static_cast<char16_t>(k.uChar.UnicodeChar);
      e.state = k.dwControlKeyState;
      break;
    }
    case MOUSE_EVENT: {
      const MOUSE_EVENT_RECORD& mo = r.Event.MouseEvent;
      e.kind = ConsoleEvent::Kind::kMouse;
      e.col = mo.dwMousePosition.X;
      e.row = mo.dwMousePosition.Y;
      // The low word holds the buttons and the high word the signed wheel turn: 0xFF880000 gives
      // no buttons and a wheel of -120, towards the user.
      e.buttons = mo.dwButtonState & 0xFFFF;
      e.flags = mo.dwEventFlags;
      e.wheel = static_cast<SHORT>(HIWORD(mo.dwButtonState));
      e.state = mo.dwControlKeyState;
      break;
    }
    case WINDOW_BUFFER_SIZE_EVENT:
      e.kind = ConsoleEvent::Kind::kResize;
      e.cols = r.Event.WindowBufferSizeEvent.dwSize.X;
      e.rows = r.Event.WindowBufferSizeEvent.dwSize.Y;
      break;
    default: break;
  }
  return e;
}

}  // namespace

// Defined here so that the header can do without windows.h.
struct WindowsConsole::Handles {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE original = INVALID_HANDLE_VALUE;  // the screen buffer active before
  HANDLE buffer = INVALID_HANDLE_VALUE;    // the program's own
  HANDLE wake = nullptr, done = nullptr;
  DWORD input_mode = 0;
  bool entered = false;
};

WindowsConsole::WindowsConsole() : h_(new Handles) {}

WindowsConsole::~WindowsConsole() {
  Leave();
  if (h_->wake) CloseHandle(h_->wake);
  if (h_->done) CloseHandle(h_->done);
  delete h_;
}

bool WindowsConsole::Enter(bool mouse, std::string& error) {
  h_->input = GetStdHandle(STD_INPUT_HANDLE);
  // GetConsoleMode() fails for a file or a pipe, so this one call both tests for a console and
  // saves the mode that Leave() restores.
  if (h_->input == INVALID_HANDLE_VALUE || !GetConsoleMode(h_->input, &h_->input_mode)) {
    error = "standard input must be a console";
    return false;
  }
  // The screen buffer the console shows now, whatever standard output is.
  h_->original = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (h_->original == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(h_->original, &info)) {
    error = "no console screen to draw on";
    return false;
  }
  h_->buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (h_->buffer == INVALID_HANDLE_VALUE) {
    error = "cannot make a console screen buffer";
    return false;
  }
  // As large as the window, so that there is nothing to scroll.
  const COORD window{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                     static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
  // The window's edges are inclusive: Left 0 and Right 79 make 80 columns.
  SetConsoleScreenBufferSize(h_->buffer, window);
  // Both events are manual-reset: once set they stay set, so a signal that comes before the wait
  // is not lost. TakeNews() resets wake; done is set once, by Leave().
  h_->wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  h_->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Flags and handles are in place before the control handler is installed, so it cannot meet
  // leftovers of an earlier run or miss the wake event.
  g_interrupt = false;
  g_closing = false;
  g_wake = h_->wake;
  g_done = h_->done;
  g_original = h_->original;
  g_open = this;
  // The static makes this happen once per process, however often a console is entered.
  static const bool registered = std::atexit(LeaveAtExit) == 0;
  (void)registered;
  SetUnhandledExceptionFilter(OnCrash);
  SetConsoleCtrlHandler(OnControl, TRUE);
  DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;  // no quick edit, no line input, Ctrl+C a key
  if (mouse) mode |= ENABLE_MOUSE_INPUT;
  SetConsoleMode(h_->input, mode);
  SetConsoleActiveScreenBuffer(h_->buffer);
  h_->entered = true;
  return true;
}

void WindowsConsole::Leave() {
  if (!h_->entered) return;
  // Cleared first, so that a second call, from the destructor or at exit, returns at once and
  // closes no handle twice.
  h_->entered = false;
  SetConsoleMode(h_->input, h_->input_mode);
  // The old buffer becomes active before the program's own is closed.
  SetConsoleActiveScreenBuffer(h_->original);
  CloseHandle(h_->buffer);
  h_->buffer = INVALID_HANDLE_VALUE;
  g_open = nullptr;
  g_wake = nullptr;
  // Cleared before the handle is closed below, so that GiveBackScreen() finds null from here on.
  g_original = nullptr;
  SetConsoleCtrlHandler(OnControl, FALSE);
  // Set only after the mode and the screen are restored, because the process may end as soon as
  // the waiting handler returns.
  if (h_->done) SetEvent(h_->done);  // a close event may go on now
  g_done = nullptr;
  CloseHandle(h_->original);
  h_->original = INVALID_HANDLE_VALUE;
}

void WindowsConsole::WriteCells(const std::vector<ConsoleCell>& cells, const ConsoleRect& rect) {
  if (rect.rows <= 0 || rect.cols <= 0) return;
  std::vector<CHAR_INFO> out(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    out[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].ch);
    out[i].Attributes = cells[i].attr;
  }
  // Right and bottom are inclusive: left 10 with 5 columns ends at 14. The cells must number rows
  // times cols, since the call reads that many from the array.
  SMALL_RECT where{static_cast<SHORT>(rect.left), static_cast<SHORT>(rect.top),
                   static_cast<SHORT>(rect.left + rect.cols - 1),
                   static_cast<SHORT>(rect.top + rect.rows - 1)};
  WriteConsoleOutputW(h_->buffer, out.data(),
                      COORD{static_cast<SHORT>(rect.cols), static_cast<SHORT>(rect.rows)}, COORD{0, 0},
                      &where);
}

void WindowsConsole::SetCursor(bool visible, int percent, int row, int col) {
  // Windows accepts only 1 to 100 per cent here; a hidden cursor still needs a valid size.
  const CONSOLE_CURSOR_INFO shape{static_cast<DWORD>(std::clamp(percent, 1, 100)), visible ? TRUE : FALSE};
  SetConsoleCursorInfo(h_->buffer, &shape);
  if (visible) SetConsoleCursorPosition(h_->buffer, COORD{static_cast<SHORT>(col), static_cast<SHORT>(row)});
}

void WindowsConsole::Size(int& rows, int& cols) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h_->buffer, &info)) {
    rows = cols = 0;
    return;
  }
  cols = info.srWindow.Right - info.srWindow.Left + 1;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  // The buffer follows the window, so that there is nothing to scroll and
  // a window that grew shows all of the screen.
  if (info.dwSize.X != cols || info.dwSize.Y != rows)
    SetConsoleScreenBufferSize(h_->buffer, COORD{static_cast<SHORT>(cols), static_cast<SHORT>(rows)});
}

bool WindowsConsole::WaitInput(uint64_t timeout_us) {
  // Rounded up to whole milliseconds: 1 us waits 1 ms, where rounding down would give 0 and make
  // the caller spin. The cap of INFINITE - 1 keeps a very long wait from turning into an endless
  // one.
  const DWORD ms = timeout_us == kNoTimeout
                       ? INFINITE
                       : static_cast<DWORD>(std::min<uint64_t>((timeout_us + 999) / 1000, INFINITE - 1));
  const HANDLE handles[2] = {h_->input, h_->wake};
  const DWORD got = WaitForMultipleObjects(2, handles, FALSE, ms);
  // Input stands first because the lowest signalled index is returned: with input and news both
  // there, the result is true. News alone, a time-out or a failure gives false.
  return got == WAIT_OBJECT_0;
}

bool WindowsConsole::ReadInput(std::vector<ConsoleEvent>& out) {
  out.clear();
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(h_->input, &waiting)) return false;
  // ReadConsoleInputW() blocks until there is at least one record, so an empty queue must return
  // here.
  if (waiting == 0) return true;
  std::vector<INPUT_RECORD> records(waiting);
  DWORD read = 0;
  if (!ReadConsoleInputW(h_->input, records.data(), waiting, &read)) return false;
  for (DWORD i = 0; i < read; ++i) out.push_back(FromRecord(records[i]));
  return true;
}

ConsoleNews WindowsConsole::TakeNews() {
  // Reset before the look, so that news that comes meanwhile wakes the
  // next wait.
  if (h_->wake) ResetEvent(h_->wake);
  ConsoleNews news;
  // exchange() reads and clears in one step, so a Ctrl+C from the handler's thread is not lost
  // between the two. News arriving just after the reset is taken here already, and the next wait
  // merely wakes once for nothing.
  news.interrupt = g_interrupt.exchange(false);
  news.closing = g_closing.exchange(false);
  return news;
}

void WindowsConsole::Beep() { MessageBeep(MB_OK); }

uint64_t WindowsConsole::WallNow() const {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace qx415
