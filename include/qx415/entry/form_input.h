#pragma once
// Form input: several fields on the current text window, each described
// by a field specification, edited one at a time and moved between with
// Enter, Up, Down, Home and End.

#include <cstdint>
#include <span>
#include <string>

namespace qx415 {

// Eight characters: the type ("N" or "S", either case), then the row, the
// column and the width of the field, two digits each, then for a numeric
// field its decimals and for a text field "C" (either case) when letters
// are to become capitals. "N0221092": numeric, row 2, column 21, 9 wide,
// 2 decimals.
using FieldSpec = std::string;

// Draws the Count fields, then, when Edit is true, edits them from field
// Current on until a key other than Enter, Up, Down, Home and End leaves
// a field. ExitCode is that key (0 Esc, otherwise its scan code), Current
// the field where it was pressed, Values every field's latest text. A
// form outside its range (too few specifications or values, a
// specification shorter than eight characters, a width outside 1-80) is
// left alone: nothing is drawn and nothing changes. So is the editing of
// a Current outside 1 to Count: the form is only drawn.
/// With MousePointing, a click on a field goes to that field, its cursor
/// where the click was (see EditField); the form ends only by keys.
void InputForm(std::span<const FieldSpec> Specs, std::span<std::string> Values, int16_t Count,
               int16_t& ExitCode, int16_t& Current, bool Edit, uint8_t EditAttr, uint8_t NormalAttr);

}  // namespace qx415
