#pragma once
// The pop-up four-function calculator with one memory register. Its
// registers live for the whole run: every pop-up continues where the last
// one stopped.

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

QX415_API inline thread_local double CalcEntry = 0;  // the number being typed, or the result after "="
QX415_API inline thread_local double CalcAccum = 0;  // the running result of the chain
QX415_API inline thread_local double CalcMemory = 0;
QX415_API inline thread_local double CalcFactor = 1;  // place value of the last digit typed after the point
QX415_API inline thread_local char CalcOp = 0;        // pending "+", "-", "*" or "/"; 0 when none
QX415_API inline thread_local bool CalcPoint = false;
QX415_API inline thread_local bool CalcDivZero = false;    // the display shows "DIV BY 0 !"
QX415_API inline thread_local bool CalcNewNumber = false;  // the next digit starts a new number
QX415_API inline thread_local bool CalcOverflow = false;  // a number left the real range; the display says so

// The registers as they are when the program starts.
QX415_API void ResetCalc();

// Opens the calculator's 14 x 26 window at Top, Left in Attr and runs it
// until Esc, with Num Lock forced on meanwhile.
QX415_API void PopCalc(int16_t Top, int16_t Left, uint8_t Attr, int16_t ShadowStyle);

}  // namespace qx415
