#pragma once
/// @file
/// The pop-up four-function calculator with one memory register. Its
/// registers live for the whole run: every pop-up continues where the
/// last one stopped (a new run starts them afresh).

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

/// The number being typed, or the result after "=".
QX415_API inline thread_local double CalcEntry = 0;
/// The running result of the chain of operations.
QX415_API inline thread_local double CalcAccum = 0;
/// The memory register (S stores, R recalls, F3 clears).
QX415_API inline thread_local double CalcMemory = 0;
/// The place value of the last digit typed after the point.
QX415_API inline thread_local double CalcFactor = 1;
/// The pending operator '+', '-', '*' or '/'; 0 when none.
QX415_API inline thread_local char CalcOp = 0;
/// A point has been typed: further digits go after it.
QX415_API inline thread_local bool CalcPoint = false;
/// The last division had a zero divisor: the display shows "DIV BY 0 !".
QX415_API inline thread_local bool CalcDivZero = false;
/// The entry holds the result of "=": the next digit starts a new number.
QX415_API inline thread_local bool CalcNewNumber = false;
/// A number left the range of the toolkit's real numbers; the display
/// says so until the next clear.
QX415_API inline thread_local bool CalcOverflow = false;

/// The registers as they are when the program starts.
QX415_API void ResetCalc();

/// Opens the calculator's window, 14 rows by 26 columns with its top left
/// corner at screen row `Top`, column `Left` (the caller leaves room for
/// it and its shadow of style `ShadowStyle`), all of it in the attribute
/// byte `Attr`, and runs it until Esc. The keys: digits, ".", + - * / and
/// "=" (or Enter), F1 clears all, F2 the entry, F3 the memory, S stores
/// the entry in the memory, R recalls it. Num Lock is forced on while it
/// is open and the lock keys' states come back when it closes; the screen
/// under it comes back too. With MousePointing, a click on a key's text in
/// the legend, or on "[ Esc - Exit ]", gives that key. Before InitWindows
/// it ends the run with runtime error 201.
QX415_API void PopCalc(int16_t Top, int16_t Left, uint8_t Attr, int16_t ShadowStyle);

}  // namespace qx415
