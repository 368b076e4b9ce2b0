#pragma once
/// @file
/// The field editor: one numeric ("N") or text ("S") field of fixed width
/// typed into at a place of the current text window, with overwrite and
/// insert modes, a range check of numeric values and their reformatting.
///
/// A numeric field's limits come from its width: a field of `Width` W with
/// `Decimals` D takes values below 10^(W - D - 1) and above -10^(W - D -
/// 2). Width 4 with no decimals takes -99 to 999 (1000 would fit, but is
/// refused), width 9 with 2 decimals values above -10^5 and below 10^6,
/// width 2 with none 0 to 9 and width 1 only 0. A refused value beeps and
/// keeps the user in the field, whatever key was pressed (an emptied
/// field, zero, is always taken).

#include <cstdint>
#include <string>

#include <qx415/entry/upper_case_input.h>
#include <qx415/export.h>

namespace qx415 {

/// Insert (true) or overwrite mode: Ins switches it, with the block or
/// the normal cursor; every edit starts and ends with it false.
QX415_API inline thread_local bool InsertMode = false;

/// Edits `Value` in a field of `Width` cells (1 or more, inside the text
/// window's row) whose first cell is at `Col`, `Row` of the current text
/// window (note: row first here), in `EditAttr` while it is edited and
/// `NormalAttr` afterwards (attribute bytes). `Type` is 'N' (minus, point
/// and digits; `Decimals` 0-11) or 'S' (any character), either case.
///
/// Keys: Left, Right, Ctrl+Left and Ctrl+Right move; Ins switches insert
/// mode; Del and Backspace delete; in overwrite mode the first character
/// typed at the first cell empties the field. Refused keys beep (880 Hz,
/// 150 ms). `ExitCode` tells how it ended: 0 Esc (what was typed stays),
/// 1 Enter, otherwise the scan code of the extended key that left the
/// field (Up 72, Down 80, Home 71, End 79, PgUp 73, PgDn 81, F1 59 ...).
/// A numeric value comes back formatted with `Width` and `Decimals`
/// (right aligned), or empty when it is zero; a text value comes back as
/// exactly `Width` characters, leading blanks removed and blanks after
/// the text (FFh for empty cells skipped over before it).
///
/// With MousePointing, a click in the field puts the cursor on the cell
/// clicked (or just after the last typed cell when the click is beyond
/// it); within InputForm a click on another of its fields leaves this one
/// for it, the value checked as for any key that leaves.
QX415_API void EditField(int16_t Row, int16_t Col, std::string& Value, char Type, int16_t Width,
                         int16_t Decimals, int16_t& ExitCode, uint8_t EditAttr, uint8_t NormalAttr);

/// `Base` raised to `Exponent`, as e^(Exponent x ln Base); `Base` must be
/// positive.
QX415_API double Power(double Base, int16_t Exponent);

/// `Count` copies of `Ch` (none for a count below 1).
QX415_API std::string RepeatChar(int16_t Count, char Ch);

/// The beep of data entry for a refused key or value: 880 Hz for 150 ms.
QX415_API void EntryBeep();

/// Writes `S` at `Col`, `Row` of the current text window in ConsoleAttr,
/// cell by cell as the characters are (control characters show as their
/// glyphs), cut at the window's right edge; the cursor ends after the
/// text.
QX415_API void WriteFieldText(int16_t Col, int16_t Row, const std::string& S);

}  // namespace qx415
