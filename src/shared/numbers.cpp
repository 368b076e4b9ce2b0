#include <qx415/shared/numbers.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "shared/decimal_to_double.h"

namespace qx415 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Converts a checked number text ("[sign]digits[.digits][e[sign]digits]"
// with at least one digit or the point) to the nearest double, whatever
// the locale. False when the value lies beyond the real range; a value
// too small for a double is 0.
bool Convert(std::string_view t, double& v) {
  size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') ++i;
  std::string digits;
  int64_t exponent = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i) digits += t[i];
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && IsDigit(t[i]); ++i, --exponent) digits += t[i];
  if (i < t.size()) {  // at the "E"
    ++i;
    const bool minus = t[i] == '-';
    if (t[i] == '+' || t[i] == '-') ++i;
    // The digits shift the value by at most their count: an exponent that
    // far beyond the range of doubles is as good as any larger one.
    const int64_t far = static_cast<int64_t>(t.size()) + 1000;
    int64_t e = 0;
    for (; i < t.size(); ++i) e = std::min(e * 10 + (t[i] - '0'), far);
    exponent += minus ? -e : e;
  }
  v = NearestDouble(digits, exponent);
  if (negative) v = -v;
  return InRealRange(v);
}

std::string PadLeft(std::string s, int width) {
  if (width > 0 && static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

bool InRealRange(double v) { return std::isfinite(v) && std::fabs(v) <= kRealMax; }

int ReadNumber(const std::string& s, double& value) {
  value = 0;
  const int n = static_cast<int>(s.size());
  int i = 0;
  while (i < n && s[i] == ' ') ++i;
  const int start = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  int digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  bool point = false;
  if (i < n && s[i] == '.') {
    point = true;
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  // A sign alone, or nothing at all, is no number; a lone point is zero.
  if (digits == 0 && !point) return i + 1;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    int exp_digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return i + 1;
  }
  if (i < n) return i + 1;
  const std::string_view text(s.data() + start, i - start);
  double v = 0;
  if (!Convert(text, v)) return n + 1;  // beyond the real range: unreadable
  value = v == 0 ? 0.0 : v;  // no negative zero
  return 0;
}

int ReadInteger(const std::string& s, int16_t& value) {
  value = 0;
  const int n = static_cast<int>(s.size());
  int i = 0;
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int digits = 0;
  int32_t v = 0;
  // The digit that takes the value beyond 16 bits stops the reading.
  const int32_t limit = negative ? 32768 : 32767;
  while (i < n && IsDigit(s[i])) {
    v = v * 10 + (s[i] - '0');
    if (v > limit) return i + 1;
    ++i, ++digits;
  }
  if (digits == 0 || i < n) return i + 1;
  value = static_cast<int16_t>(negative ? -v : v);
  return 0;
}

std::string FormatNumber(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 11) decimals = 11;
  if (!std::isfinite(value)) return PadLeft("?", width);
  const bool negative = value < 0;
  // The value as the decimal number it stands for: 15 significant digits
  // is what a double holds, so 2.675 counts as 2.675, not 2.67499999...
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string mant;  // 15 digits
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (IsDigit(*p)) mant += *p;
  int exp10 = std::atoi(std::strchr(buf, 'e') + 1);  // mant[0] stands at 10^exp10
  if (value == 0) { mant.assign(15, '0'); exp10 = 0; }

  // Digits are kept down to 10^-decimals, and at most 11 significant ones.
  const int lowest_kept = std::max(-decimals, exp10 - 10);  // power of ten of the last digit kept
  int keep = exp10 - lowest_kept + 1;  // number of mantissa digits kept
  std::string digits;
  int top = exp10;  // power of ten of digits[0]
  if (value != 0 && keep > 0) {
    digits = mant.substr(0, std::min<size_t>(keep, mant.size()));
    while (static_cast<int>(digits.size()) < keep) digits += '0';
    const bool round_up = keep < static_cast<int>(mant.size()) && mant[keep] >= '5';
    if (round_up) {
      int j = keep - 1;
      while (j >= 0 && digits[j] == '9') digits[j--] = '0';
      if (j >= 0) {
        ++digits[j];
      } else {
        digits.insert(0, "1");
        ++top;
      }
    }
  } else if (value != 0 && keep == 0 && mant[0] >= '5') {
    digits = "1";  // rounds up into the last kept place
    top = lowest_kept;
  }
  // Lay the digits out on positions top..-decimals; missing ones are 0.
  std::string int_part, frac_part;
  const int highest = std::max(top, 0);
  for (int pos = highest; pos >= -decimals; --pos) {
    const int idx = top - pos;
    const char d = (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[idx] : '0';
    if (pos >= 0)
      int_part += d;
    else
      frac_part += d;
  }
  // Drop leading zeros of the integer part, keeping one.
  size_t nz = int_part.find_first_not_of('0');
  int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
  std::string text = (negative ? "-" : "") + int_part;
  if (decimals > 0) text += "." + frac_part;
  return PadLeft(text, width);
}

std::string FormatInteger(int64_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

}  // namespace qx415
