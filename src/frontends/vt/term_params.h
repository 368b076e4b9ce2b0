#pragma once
// Terminfo's parameterised strings, evaluated without curses: the
// %-language of terminfo(5) (parameters %p1..%p9, output %d %o %x %X %s
// %c with printf flags, %i, constants %{n} and %'c', arithmetic, bit and
// logical operators, %? %t %e %; conditions and %P/%g variables).

#include <span>
#include <string>
#include <string_view>

namespace qx415 {

// `cap` with the parameters filled in (those not given are 0), as
// tiparm() returns it: padding marks are kept. A string that names no
// parameter with %p takes them in order from its conversions, as a
// termcap-style string would.
std::string ExpandParameters(std::string_view cap, std::span<const int> params);

// A parameterised capability with its arguments filled in and padding
// marks ($<..>) removed.
std::string Param(const std::string& cap, int a, int b = 0);
std::string StripPadding(const std::string& s);

}  // namespace qx415
