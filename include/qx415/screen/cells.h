#pragma once
/// @file
/// Screen cells and direct video output: attributes and the 16 colours,
/// strings, fills, attribute painting, and saving and restoring rectangles
/// of the cell memory, each burst after a wait for the display's retrace.
///
/// Coordinates are screen rows 1-25 and columns 1-80, row first; a
/// rectangle is its top row, left column, number of rows and number of
/// columns. Nothing is clipped: a string that runs past column 80 goes on
/// at column 1 of the next row, and the caller keeps everything on the
/// screen. Attributes are 16-bit integers here, as everywhere in the
/// window operations; only their low byte (foreground in bits 0-3,
/// background in bits 4-6, blink in bit 7) is drawn.

#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

/// Where the text screen is: what ScreenBase gives.
struct ScreenBaseRec {
  uint16_t Segment;  ///< segment of the cell memory: B000h in video mode 7, B800h otherwise
  uint16_t Port;     ///< the display's status port: 3BAh in mode 7, 3DAh otherwise
  uint16_t Width;    ///< columns per row (80, or 40 in a 40-column mode)
};

/// @name The 16 text colours
/// For MakeAttr: all 16 as the foreground, 0-7 as the background (8-15
/// there also set the blink bit).
/// @{
constexpr int16_t Black = 0;          ///< colour 0
constexpr int16_t Blue = 1;           ///< colour 1
constexpr int16_t Green = 2;          ///< colour 2
constexpr int16_t Cyan = 3;           ///< colour 3
constexpr int16_t Red = 4;            ///< colour 4
constexpr int16_t Magenta = 5;        ///< colour 5
constexpr int16_t Brown = 6;          ///< colour 6
constexpr int16_t LightGray = 7;      ///< colour 7, the console's usual text
constexpr int16_t DarkGray = 8;       ///< colour 8, the bright form of Black
constexpr int16_t LightBlue = 9;      ///< colour 9
constexpr int16_t LightGreen = 10;    ///< colour 10
constexpr int16_t LightCyan = 11;     ///< colour 11
constexpr int16_t LightRed = 12;      ///< colour 12
constexpr int16_t LightMagenta = 13;  ///< colour 13
constexpr int16_t Yellow = 14;        ///< colour 14, the bright form of Brown
constexpr int16_t White = 15;         ///< colour 15
/// @}

/// The attribute of foreground `Fore` on background `Back`:
/// Back x 16 + (Fore and 15) + (Fore and 16) x 8. `Fore` 16-31 is the
/// blinking form of colour Fore - 16; `Back` is not masked, so 8-15 also
/// set the blink bit and larger values spill into the high byte, which
/// the drawing ignores. The result is a 16-bit integer, the type of every
/// attribute parameter of the window operations; the calls that take an
/// attribute byte (ListWindow, PopCalc, EditField, ...) take its low byte,
/// and constant arguments give a constant, so
///
///     constexpr int16_t kTitle = MakeAttr(Yellow, Blue);  // 1Eh
///     ListWindow(lines, count, 1, kTitle);                // no conversion warning
constexpr int16_t MakeAttr(int16_t Fore, int16_t Back) {
  return static_cast<int16_t>(Back * 16 + (Fore & 15) + (Fore & 16) * 8);
}

/// Writes the characters of `S` from `Row`, `Col` rightwards, each in
/// `Attr`. An empty string writes nothing.
QX415_API void PutStr(int16_t Row, int16_t Col, const std::string& S, int16_t Attr);
/// Fills `Rows` rows of `Width` cells from `Row`, `Col` with character
/// `FillCh` (its low byte) in `Attr`.
QX415_API void FillArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t FillCh, int16_t Attr);
/// Gives every cell of the rectangle the attribute `Attr`; the characters
/// stay.
QX415_API void PaintArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t Attr);
/// Copies the rectangle's cells (character, attribute) into `Buffer`, row
/// by row: Rows x Width x 2 bytes of the machine's memory.
QX415_API void SaveArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, FarPtr Buffer);
/// Copies `Buffer` back onto the rectangle, widened as a window's box
/// saved it: with `ShadowStyle` not 0 one more row and two more columns,
/// and for an odd style starting two columns further left.
QX415_API void RestoreArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t ShadowStyle,
                           FarPtr Buffer);
/// The segment, status port and width of the text screen in its present
/// video mode, read from the BIOS data area.
QX415_API ScreenBaseRec ScreenBase();
/// Writes one cell at byte `Offset` of the cell memory (2 x (row x width +
/// column), from 0): character `Ch` in attribute `Attr`.
QX415_API void PutCell(uint16_t Offset, uint8_t Ch, uint8_t Attr);

/// Waits for the display's retrace on `Port`: done before every burst of
/// cell writes, with interrupts held off until the burst ends.
QX415_API void RetraceWait(uint16_t Port);

}  // namespace qx415
