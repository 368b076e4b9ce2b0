#pragma once
// The console layer: a text window with a cursor relative to it, a current
// attribute, text output with wrap and scroll, timing, sound and keys.
// Unlike the rest of the toolkit it takes the column before the row.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

// The video mode after start-up, plus 256 when the screen has more than
// 25 rows; 7 means monochrome.
QX415_API inline thread_local int16_t StartupMode = 3;
// Attribute of output, clearing and inserted lines.
QX415_API inline thread_local uint8_t ConsoleAttr = 0x07;
// Output goes straight to the cell memory (on) or through the video BIOS.
QX415_API inline thread_local bool DirectOutput = true;
// Waits for the retrace before each character (for adapters that snow).
QX415_API inline thread_local bool SnowWait = false;

// Runs first: a mode other than 0-3 and 7 becomes mode 3, the text window
// becomes the whole screen and ConsoleAttr the attribute under the cursor
// with its blink bit cleared.
QX415_API void ConsoleStartup();

QX415_API void SetTextWindow(int16_t LeftCol, int16_t TopRow, int16_t RightCol, int16_t BottomRow);
QX415_API void SetCursor(int16_t X, int16_t Y);
QX415_API uint8_t CursorCol();
QX415_API uint8_t CursorRow();
QX415_API void ClearWindow();
QX415_API void InsertLine();
QX415_API void DeleteLine();

QX415_API void ConsoleWrite(const std::string& S);
QX415_API void ConsoleWrite(double Value, int16_t Width, int16_t Decimals);
QX415_API void ConsoleWrite(int64_t Value, int16_t Width);
inline void ConsoleWrite(int32_t Value, int16_t Width) { ConsoleWrite(int64_t{Value}, Width); }
QX415_API void ConsoleNewLine();  // carriage return and line feed

QX415_API void Pause(uint16_t Ms);
QX415_API void ToneOn(uint16_t Hz);
QX415_API void ToneOff();
QX415_API bool KeyWaiting();
QX415_API char ReadKeyChar();

// The text window in screen coordinates (1-based), for the window stack.
struct TextWindowRec {
  int16_t Left, Top, Right, Bottom;
};
QX415_API TextWindowRec TextWindow();

}  // namespace qx415
