#pragma once
// The pop-up four-function calculator with one memory register. Its
// registers live for the whole run: every pop-up continues where the last
// one stopped.

#include <cstdint>

namespace qx415 {

inline double CalcEntry = 0;  // the number being typed, or the result after "="
inline double CalcAccum = 0;  // the running result of the chain
inline double CalcMemory = 0;
inline double CalcFactor = 1;  // place value of the last digit typed after the point
inline char CalcOp = 0;        // pending "+", "-", "*" or "/"; 0 when none
inline bool CalcPoint = false;
inline bool CalcDivZero = false;    // the display shows "DIV BY 0 !"
inline bool CalcNewNumber = false;  // the next digit starts a new number
inline bool CalcOverflow = false;   // a number left the real range; the display says so

// The registers as they are when the program starts.
void ResetCalc();

// Opens the calculator's 14 x 26 window at Top, Left in Attr and runs it
// until Esc, with Num Lock forced on meanwhile.
/// With MousePointing, a click on a key's text in the legend, or on
/// "[ Esc - Exit ]", gives that key.
void PopCalc(int16_t Top, int16_t Left, uint8_t Attr, int16_t ShadowStyle);

}  // namespace qx415
