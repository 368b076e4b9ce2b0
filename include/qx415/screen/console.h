#pragma once
// The console layer: a text window with a cursor relative to it, a current
// attribute, text output with wrap and scroll, timing, sound and keys.
// Unlike the rest of the toolkit it takes the column before the row.

#include <cstdint>
#include <string>

namespace qx415 {

// The video mode after start-up, plus 256 when the screen has more than
// 25 rows; 7 means monochrome.
inline int16_t StartupMode = 3;
// Attribute of output, clearing and inserted lines.
inline uint8_t ConsoleAttr = 0x07;
// Output goes straight to the cell memory (on) or through the video BIOS.
inline bool DirectOutput = true;
// Waits for the retrace before each character (for adapters that snow).
inline bool SnowWait = false;

// Runs first: a mode other than 0-3 and 7 becomes mode 3, the text window
// becomes the whole screen and ConsoleAttr the attribute under the cursor
// with its blink bit cleared.
void ConsoleStartup();

void SetTextWindow(int16_t LeftCol, int16_t TopRow, int16_t RightCol, int16_t BottomRow);
void SetCursor(int16_t X, int16_t Y);
uint8_t CursorCol();
uint8_t CursorRow();
void ClearWindow();
void InsertLine();
void DeleteLine();

void ConsoleWrite(const std::string& S);
void ConsoleWrite(double Value, int16_t Width, int16_t Decimals);
void ConsoleWrite(int64_t Value, int16_t Width);
inline void ConsoleWrite(int32_t Value, int16_t Width) { ConsoleWrite(int64_t{Value}, Width); }
void ConsoleNewLine();  // carriage return and line feed

void Pause(uint16_t Ms);
void ToneOn(uint16_t Hz);
void ToneOff();
bool KeyWaiting();
char ReadKeyChar();

// The text window in screen coordinates (1-based), for the window stack.
struct TextWindowRec {
  int16_t Left, Top, Right, Bottom;
};
TextWindowRec TextWindow();

}  // namespace qx415
