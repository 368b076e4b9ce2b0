#pragma once
/// @file
/// Form input: several fields on the current text window, each described
/// by a field specification, edited one at a time with EditField and
/// moved between with Enter, Up, Down, Home and End.

#include <cstdint>
#include <span>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// A field's specification, eight characters: the type ('N' or 'S',
/// either case), then the row, the column and the width of the field, two
/// digits each, then for a numeric field its decimals and for a text
/// field 'C' (either case) when letters are to become capitals.
/// "N0221092": numeric, row 2, column 21, 9 wide, 2 decimals (which takes
/// values above -10^5 and below 10^6: the limits come from the width, as
/// EditField says).
using FieldSpec = std::string;

/// Draws the `Count` fields, then, when `Edit` is true, edits them from
/// field `Current` (1 to `Count`) on. Enter and Down go to the next field,
/// Up to the one before (both wrapping round), Home and End to the first
/// and last; any other key that leaves a field ends the form: `ExitCode`
/// is that key (0 Esc, otherwise its scan code, as EditField gives it),
/// `Current` the field where it was pressed, `Values` (at most 80
/// characters each) every field's latest text, as EditField hands it
/// back. Call it again with the same Current to go on there. Fields are
/// drawn in the attribute byte `NormalAttr`, the one being edited in
/// `EditAttr`. A form outside its range (too few specifications or
/// values, a specification shorter than eight characters, a width outside
/// 1-80) is left alone: nothing is drawn and nothing changes. So is the
/// editing of a Current outside 1 to Count: the form is only drawn. With
/// MousePointing, a click on a field goes to that field, its cursor where
/// the click was (see EditField); the form ends only by keys.
///
///     const std::array<FieldSpec, 2> specs = {"S0212300", "N0312020"};
///     InputForm(specs, values, 2, exit_code, current, true, kEditAttr, kNormalAttr);
QX415_API void InputForm(std::span<const FieldSpec> Specs, std::span<std::string> Values, int16_t Count,
                         int16_t& ExitCode, int16_t& Current, bool Edit, uint8_t EditAttr,
                         uint8_t NormalAttr);

}  // namespace qx415
