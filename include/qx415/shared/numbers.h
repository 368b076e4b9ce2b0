#pragma once
/// @file
/// The number rules every part of the toolkit shares: reading a text as a
/// decimal or integer number, and formatting a number with a width and a
/// count of decimals.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// Largest magnitude a real number may have.
constexpr double kRealMax = 1.7e38;

/// Reads S as a decimal number. Returns 0 when S reads, otherwise the
/// 1-based position of the first character that stopped the reading (and
/// Value is 0). Leading blanks are skipped; trailing blanks stop it. A
/// value beyond the real range counts as unreadable at the position just
/// after the text; one too small for a double reads as 0.
QX415_API int ReadNumber(const std::string& S, double& Value);

/// The same for a signed 16-bit integer (no point, no exponent).
QX415_API int ReadInteger(const std::string& S, int16_t& Value);

/// Fixed point with Decimals digits after the point (0 to 11; 0 writes no
/// point), half away from zero, at most 11 significant digits with further
/// integer digits written as 0, right-aligned in Width and never cut.
QX415_API std::string FormatNumber(double Value, int Width, int Decimals);

/// A whole number right-aligned in Width.
QX415_API std::string FormatInteger(int64_t Value, int Width);

/// True when Value is finite and within the real number range.
QX415_API bool InRealRange(double Value);

}  // namespace qx415
