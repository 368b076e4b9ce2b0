#pragma once
// Screen cells and direct video output: attributes, strings, fills,
// attribute painting, and saving and restoring rectangles of the cell
// memory, each burst after a wait for the display's retrace.

#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

struct ScreenBaseRec {
  uint16_t Segment;  // B000h in mode 7, B800h otherwise
  uint16_t Port;     // 3BAh in mode 7, 3DAh otherwise
  uint16_t Width;    // columns per row
};

// The 16 text colours, for MakeAttr's Fore (all 16) and Back (0-7; 8-15
// also set the blink bit).
constexpr int16_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGray = 7;
constexpr int16_t DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12,
                  LightMagenta = 13, Yellow = 14, White = 15;

// Back * 16 + (Fore and 15) + (Fore and 16) * 8: Fore 16-31 is the
// blinking form of colour Fore - 16. The result is a 16-bit integer, as
// the toolkit's attribute parameters are; those that take a byte use its
// low byte. Constant arguments give a constant.
constexpr int16_t MakeAttr(int16_t Fore, int16_t Back) {
  return static_cast<int16_t>(Back * 16 + (Fore & 15) + (Fore & 16) * 8);
}
QX415_API void PutStr(int16_t Row, int16_t Col, const std::string& S, int16_t Attr);
QX415_API void FillArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t FillCh, int16_t Attr);
QX415_API void PaintArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t Attr);
QX415_API void SaveArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, FarPtr Buffer);
QX415_API void RestoreArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t ShadowStyle,
                           FarPtr Buffer);
QX415_API ScreenBaseRec ScreenBase();
QX415_API void PutCell(uint16_t Offset, uint8_t Ch, uint8_t Attr);

// Waits for the display's retrace on Port (done before every burst).
QX415_API void RetraceWait(uint16_t Port);

}  // namespace qx415
