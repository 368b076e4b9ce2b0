#include <qx415/shared/numbers.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/decimal_to_double.h"

namespace qx415 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string PadLeft(std::string s, int width) {
  if (width > 0 && static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

constexpr int kMaxDecimals = 11;
constexpr int kSignificantDigits = 11;  // written; further integer digits are 0
constexpr int kDoubleDigits = 15;       // what a double holds

// Digits standing from 10^top down; no digits for zero.
struct DecimalDigits {
  std::string digits;
  int top = 0;
};

// A magnitude as the decimal number it stands for: 15 significant digits
// is what a double holds, so 2.675 counts as 2.675, not 2.67499999...
DecimalDigits Decompose(double magnitude) {
  if (magnitude == 0) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", kDoubleDigits - 1, magnitude);
  DecimalDigits d;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (IsDigit(*p)) d.digits += *p;
  d.top = std::atoi(std::strchr(buf, 'e') + 1);
  return d;
}

// Keeps the digits down to 10^-decimals, and at most 11 significant ones,
// rounding half away from zero.
DecimalDigits Round(const DecimalDigits& d, int decimals) {
  if (d.digits.empty()) return d;
  const int lowest_kept = std::max(-decimals, d.top - (kSignificantDigits - 1));  // the last digit's power
  const int keep = d.top - lowest_kept + 1;
  const size_t have = d.digits.size();
  if (keep <= 0) {  // only a first digit of 5 or more rounds up into the last kept place
    if (keep == 0 && d.digits[0] >= '5') return {"1", lowest_kept};
    return {};
  }
  DecimalDigits r{d.digits.substr(0, std::min<size_t>(size_t(keep), have)), d.top};
  r.digits.resize(size_t(keep), '0');
  if (size_t(keep) < have && d.digits[size_t(keep)] >= '5') {
    int j = keep - 1;
    while (j >= 0 && r.digits[size_t(j)] == '9') r.digits[size_t(j--)] = '0';
    if (j >= 0) {
      ++r.digits[size_t(j)];
    } else {
      r.digits.insert(0, "1");
      ++r.top;
    }
  }
  return r;
}

// The digits on positions top..-decimals (missing ones are 0), the
// integer part without leading zeros but one, and the sign.
std::string LayOut(const DecimalDigits& d, bool negative, int decimals) {
  std::string int_part, frac_part;
  for (int pos = std::max(d.top, 0); pos >= -decimals; --pos) {
    const int idx = d.top - pos;
    const char digit = idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[size_t(idx)] : '0';
    (pos >= 0 ? int_part : frac_part) += digit;
  }
  const size_t nz = int_part.find_first_not_of('0');
  int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
  std::string text = (negative ? "-" : "") + int_part;
  if (decimals > 0) text += "." + frac_part;
  return text;
}

// A number's text read from the left; `i` is where the reading stands.
struct NumberText {
  const std::string& s;
  int n = static_cast<int>(s.size());
  int i = 0;

  bool More() const { return i < n; }
  bool At(char c) const { return i < n && s[size_t(i)] == c; }
  bool AtDigit() const { return i < n && IsDigit(s[size_t(i)]); }
  // The 1-based position of the character that stopped the reading.
  int StopPosition() const { return i + 1; }
  void SkipBlanks() {
    while (At(' ')) ++i;
  }
  // An optional sign; true for "-".
  bool ReadSign() {
    if (!At('+') && !At('-')) return false;
    return s[size_t(i++)] == '-';
  }
};

// A decimal number: digits × 10^exponent.
struct Decimal {
  std::string digits;
  int64_t exponent = 0;
};

// Digits, optionally a point and more digits. A sign alone, or nothing
// at all, is no number (false); a lone point is zero.
bool ReadMantissa(NumberText& t, Decimal& d) {
  while (t.AtDigit()) d.digits += t.s[size_t(t.i++)];
  if (!t.At('.')) return !d.digits.empty();
  for (++t.i; t.AtDigit(); ++t.i, --d.exponent) d.digits += t.s[size_t(t.i)];
  return true;
}

// An optional "E" or "e" with an optionally signed integer; false when
// the letter has no digits after it.
bool ReadExponent(NumberText& t, Decimal& d) {
  if (!t.At('E') && !t.At('e')) return true;
  ++t.i;
  const bool minus = t.ReadSign();
  // The digits shift the value by at most their count: an exponent that
  // far beyond the range of doubles is as good as any larger one.
  const int64_t far = int64_t{t.n} + 1000;
  int64_t e = 0;
  int exp_digits = 0;
  for (; t.AtDigit(); ++t.i, ++exp_digits) e = std::min(e * 10 + (t.s[size_t(t.i)] - '0'), far);
  if (exp_digits == 0) return false;
  d.exponent += minus ? -e : e;
  return true;
}

}  // namespace

bool InRealRange(double v) { return std::isfinite(v) && std::fabs(v) <= kRealMax; }

int ReadNumber(const std::string& s, double& value) {
  value = 0;
  NumberText t{s};
  t.SkipBlanks();
  const bool negative = t.ReadSign();
  Decimal d;
  if (!ReadMantissa(t, d) || !ReadExponent(t, d) || t.More()) return t.StopPosition();
  const double v = NearestDouble(d.digits, d.exponent);  // whatever the locale; too small for a double is 0
  if (!InRealRange(v)) return t.n + 1;                   // beyond the real range: unreadable
  value = v == 0 || !negative ? v : -v;                  // no negative zero
  return 0;
}

int ReadInteger(const std::string& s, int16_t& value) {
  value = 0;
  NumberText t{s};
  t.SkipBlanks();
  const bool negative = t.ReadSign();
  int digits = 0;
  int32_t v = 0;
  // The digit that takes the value beyond 16 bits stops the reading.
  const int32_t limit = negative ? 32768 : 32767;
  while (t.AtDigit()) {
    v = v * 10 + (t.s[size_t(t.i)] - '0');
    if (v > limit) return t.StopPosition();
    ++t.i, ++digits;
  }
  if (digits == 0 || t.More()) return t.StopPosition();
  value = static_cast<int16_t>(negative ? -v : v);
  return 0;
}

std::string FormatNumber(double value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (!std::isfinite(value)) return PadLeft("?", width);
  const DecimalDigits rounded = Round(Decompose(std::fabs(value)), decimals);
  return PadLeft(LayOut(rounded, value < 0, decimals), width);
}

std::string FormatInteger(int64_t value, int width) { return PadLeft(std::to_string(value), width); }

}  // namespace qx415
