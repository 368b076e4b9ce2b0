#pragma once
/// @file
/// The console layer: a text window with a cursor relative to it, a
/// current attribute, text output with wrap and scroll, timing, sound and
/// keys. Unlike the rest of the toolkit it takes the column before the
/// row, and its coordinates count inside the text window (1, 1 is its top
/// left cell). The window stack keeps the text window on the top window's
/// interior.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// The video mode after ConsoleStartup, plus 256 when the screen has more
/// than 25 rows; 7 means monochrome.
QX415_API inline thread_local int16_t StartupMode = 3;
/// Attribute of console output, clearing and inserted lines. OpenWindow
/// sets it to the window's attribute, CloseWindow to the one below.
QX415_API inline thread_local uint8_t ConsoleAttr = 0x07;
/// Output goes straight to the cell memory (true) or through the video
/// BIOS; InitWindows sets it.
QX415_API inline thread_local bool DirectOutput = true;
/// Waits for the retrace before each character (for adapters that snow);
/// InitWindows clears it.
QX415_API inline thread_local bool SnowWait = false;

/// Starts the console layer; a program calls it first, then InitWindows.
/// A video mode other than 0-3 and 7 becomes mode 3, the text window
/// becomes the whole screen and ConsoleAttr the attribute under the
/// cursor with its blink bit cleared.
QX415_API void ConsoleStartup();

/// Makes the rectangle from column `LeftCol`, row `TopRow` to `RightCol`,
/// `BottomRow` (screen coordinates) the text window, with the cursor in
/// its top left cell. Ignored when an edge is off the screen or the edges
/// cross.
QX415_API void SetTextWindow(int16_t LeftCol, int16_t TopRow, int16_t RightCol, int16_t BottomRow);
/// Moves the cursor to column `X`, row `Y` of the text window; a place
/// outside the window is ignored.
QX415_API void SetCursor(int16_t X, int16_t Y);
/// The cursor's column in the text window, from 1.
QX415_API uint8_t CursorCol();
/// The cursor's row in the text window, from 1.
QX415_API uint8_t CursorRow();
/// Blanks the text window in ConsoleAttr; the cursor goes to 1, 1.
QX415_API void ClearWindow();
/// Moves the cursor's row and those below it down one row, losing the
/// bottom one, and blanks the cursor's row in ConsoleAttr.
QX415_API void InsertLine();
/// Removes the cursor's row, moving those below it up, and blanks the
/// bottom row in ConsoleAttr.
QX415_API void DeleteLine();

/// Writes `S` at the cursor in ConsoleAttr: it wraps at the window's right
/// edge and scrolls the window up below its bottom; carriage return goes
/// to the left edge, line feed one row down, backspace one column left
/// (not past the edge), and the bell sounds.
QX415_API void ConsoleWrite(const std::string& S);
/// Writes `Value` with `Decimals` digits after the point (0-11), right
/// aligned in `Width` columns, as FormatNumber does.
QX415_API void ConsoleWrite(double Value, int16_t Width, int16_t Decimals);
/// Writes the whole number `Value` right aligned in `Width` columns.
QX415_API void ConsoleWrite(int64_t Value, int16_t Width);
/// The same for a 32-bit number.
inline void ConsoleWrite(int32_t Value, int16_t Width) { ConsoleWrite(int64_t{Value}, Width); }
/// Ends the line: a carriage return and a line feed.
QX415_API void ConsoleNewLine();

/// Waits `Ms` milliseconds of machine time (0 returns at once); the
/// headless runner's clock only moves on, the terminal's waits for real.
QX415_API void Pause(uint16_t Ms);
/// Starts a tone of `Hz` on the speaker.
QX415_API void ToneOn(uint16_t Hz);
/// Stops the speaker's tone.
QX415_API void ToneOff();
/// Whether a key is waiting; it is not taken.
QX415_API bool KeyWaiting();
/// Waits for and takes one key's character; an extended key gives 00h,
/// then its scan code at the next call. Programs read keys with GetKey.
QX415_API char ReadKeyChar();

/// The text window in screen coordinates, from 1.
struct TextWindowRec {
  int16_t Left;    ///< left column
  int16_t Top;     ///< top row
  int16_t Right;   ///< right column
  int16_t Bottom;  ///< bottom row
};
/// The text window, for the window stack.
QX415_API TextWindowRec TextWindow();

}  // namespace qx415
