#pragma once
// The field editor: one numeric ("N") or text ("S") field of fixed width
// typed into at a place of the current text window, with overwrite and
// insert modes, a range check of numeric values and their reformatting.

#include <cstdint>
#include <string>

#include <qx415/entry/upper_case_input.h>

namespace qx415 {

// Ins switches it; every edit starts and ends with it false.
inline bool InsertMode = false;

// Edits Value in a field of Width cells whose first cell is at Col, Row of
// the current text window. ExitCode: 0 Esc, 1 Enter, otherwise the scan
// code of the extended key that left the field. A numeric value comes
// back formatted with Width and Decimals, or empty when it is zero; a
// text value comes back as exactly Width characters.
/// With MousePointing, a click in the field puts the cursor on the cell
/// clicked (or just after the last typed cell when the click is beyond
/// it); within InputForm a click on another of its fields leaves this one
/// for it, the value checked as for any key that leaves.
void EditField(int16_t Row, int16_t Col, std::string& Value, char Type, int16_t Width, int16_t Decimals,
               int16_t& ExitCode, uint8_t EditAttr, uint8_t NormalAttr);

// Base raised to Exponent; Base must be positive.
double Power(double Base, int16_t Exponent);

// Count copies of Ch (none for a count below 1).
std::string RepeatChar(int16_t Count, char Ch);

// The beep of data entry for a refused key or value: 880 Hz for 150 ms.
void EntryBeep();

// Writes S at Col, Row of the current text window in ConsoleAttr, cell by
// cell as the characters are (control characters show as their glyphs),
// cut at the window's right edge; the cursor ends after the text.
void WriteFieldText(int16_t Col, int16_t Row, const std::string& S);

}  // namespace qx415
