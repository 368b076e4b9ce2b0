// Number reading and formatting: arbitrary text to ReadNumber and
// ReadInteger, arbitrary doubles, widths and decimals to FormatNumber.
//
// Properties:
// - ReadNumber and ReadInteger follow the number text rules, checked
//   against a reading of those rules written here: the same texts read,
//   with the same value (that of strtod for a decimal number), and an
//   unreadable text gives 0 and the position of the first character that
//   stopped the reading;
// - FormatNumber shows no NaN or infinity (those show as "?"), only an
//   optional "-", digits and, with decimals, a point and exactly that many
//   digits, at most 11 significant digits, right-aligned in the width and
//   never cut;
// - a value in the real range, formatted, reads back as a value within
//   half a unit of the last printed digit, which formats to the same text:
//   it reads the same to the printed decimals.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <qx415/shared/numbers.h>
#include "support/fuzz_check.h"

namespace qx415 {
namespace {

using fuzz::Escaped;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Reading {
  int position = 0;       // 0 when the text reads, else the 1-based stop
  std::string canonical;  // "[-]digits.digitsE[-]digits", when it reads
};

// The decimal number rule: leading blanks, a sign, digits, a point and
// digits (digits on at least one side, or a lone point), an exponent
// with at least one digit; nothing after. The integer rule: no point and
// no exponent, and a value within 16 bits.
Reading ReadRule(const std::string& s, bool integer) {
  Reading r;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  std::string sign, whole, fraction, exponent;
  if (i < n && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? "-" : "";
  // An integer stops at the digit that takes it beyond 16 bits.
  const long limit = sign == "-" ? 32768 : 32767;
  long magnitude = 0;
  while (i < n && IsDigit(s[i])) {
    magnitude = std::min(magnitude * 10 + (s[i] - '0'), 1'000'000L);
    if (integer && magnitude > limit) {
      r.position = static_cast<int>(i) + 1;
      return r;
    }
    whole += s[i++];
  }
  bool point = false;
  if (!integer && i < n && s[i] == '.') {
    point = true;
    ++i;
    while (i < n && IsDigit(s[i])) fraction += s[i++];
  }
  if (whole.empty() && fraction.empty() && !point) {
    r.position = static_cast<int>(i) + 1;
    return r;
  }
  if (!integer && i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) exponent = s[i++] == '-' ? "-" : "";
    const size_t digits_from = i;
    while (i < n && IsDigit(s[i])) exponent += s[i++];
    if (i == digits_from) {
      r.position = static_cast<int>(i) + 1;
      return r;
    }
  }
  if (i < n) {
    r.position = static_cast<int>(i) + 1;
    return r;
  }
  r.canonical = sign + (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + "e" +
                (exponent.empty() || exponent == "-" ? exponent + "0" : exponent);
  return r;
}

void CheckReadNumber(const std::string& text) {
  double value = -1;
  const int got = ReadNumber(text, value);
  const Reading rule = ReadRule(text, false);
  const std::string what = "ReadNumber(\"" + Escaped(text) + "\")";
  if (got != 0) FUZZ_CHECK(value == 0 && !std::signbit(value), what + ": an unreadable text gives 0");
  if (rule.position != 0) {
    FUZZ_CHECK(got == rule.position,
               what + " stops at " + std::to_string(got) + ", the rule at " + std::to_string(rule.position));
    return;
  }
  errno = 0;
  const double expected = std::strtod(rule.canonical.c_str(), nullptr);
  if (!InRealRange(expected)) {
    FUZZ_CHECK(
        got == static_cast<int>(text.size()) + 1,
        what + ": a value beyond the real range is unreadable after the text, not " + std::to_string(got));
    return;
  }
  FUZZ_CHECK(got == 0, what + " refuses a number at " + std::to_string(got));
  FUZZ_CHECK(value == expected || (value == 0 && std::fabs(expected) < DBL_MIN),
             what + " reads " + std::to_string(value) + " where strtod reads " + rule.canonical);
  FUZZ_CHECK(!(value == 0 && std::signbit(value)), what + " reads a negative zero");
}

void CheckReadInteger(const std::string& text) {
  int16_t value = -1;
  const int got = ReadInteger(text, value);
  const Reading rule = ReadRule(text, true);
  const std::string what = "ReadInteger(\"" + Escaped(text) + "\")";
  if (got != 0) FUZZ_CHECK(value == 0, what + ": an unreadable text gives 0");
  if (rule.position != 0) {
    FUZZ_CHECK(got == rule.position,
               what + " stops at " + std::to_string(got) + ", the rule at " + std::to_string(rule.position));
    return;
  }
  // The canonical form is "[-]digits.0e0", its value within 16 bits.
  const std::string digits = rule.canonical.substr(0, rule.canonical.find('.'));
  const long long expected = std::strtoll(digits.c_str(), nullptr, 10);
  FUZZ_CHECK(got == 0 && value == expected, what + " gives " + std::to_string(got) + " / " +
                                                std::to_string(value) + " where the rule reads " + digits);
}

// The power of ten of the last digit FormatNumber keeps for `v`.
int LowestKept(double v, int decimals) {
  const int e = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
  return std::max(-decimals, e - 10);
}

void CheckFormat(double v, int width, int decimals) {
  const std::string t = FormatNumber(v, width, decimals);
  const int d = std::clamp(decimals, 0, 11);
  char args[96];
  std::snprintf(args, sizeof args, "FormatNumber(%.17g, %d, %d)", v, width, decimals);
  const std::string what = std::string(args) + " = \"" + Escaped(t) + "\"";
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  FUZZ_CHECK(static_cast<int>(t.size()) >= width, what + ": narrower than the width");
  FUZZ_CHECK(i == 0 || static_cast<int>(t.size()) == width, what + ": padded beyond the width");
  const std::string body = t.substr(i);
  if (!std::isfinite(v)) {
    FUZZ_CHECK(body == "?", what + ": not a number shows as \"?\"");
    return;
  }
  // [-]digits[.digits], with exactly d decimals.
  size_t j = body[0] == '-' ? 1 : 0;
  const size_t int_from = j;
  while (j < body.size() && IsDigit(body[j])) ++j;
  FUZZ_CHECK(j > int_from, what + ": no integer digits");
  if (d > 0) {
    FUZZ_CHECK(j < body.size() && body[j] == '.', what + ": no point");
    const size_t frac_from = ++j;
    while (j < body.size() && IsDigit(body[j])) ++j;
    FUZZ_CHECK(static_cast<int>(j - frac_from) == d, what + ": not " + std::to_string(d) + " decimals");
  }
  FUZZ_CHECK(j == body.size(), what + ": characters that are no number");
  FUZZ_CHECK(body.size() - int_from == 1 || body[int_from] != '0' || body[int_from + 1] == '.',
             what + ": a leading zero");
  // Digits from the 12th significant one on are zeros.
  int significant = 0;
  for (const char c : body) {
    if (!IsDigit(c)) continue;
    if (significant > 0 || c != '0') ++significant;
    FUZZ_CHECK(significant <= 11 || c == '0', what + ": more than 11 significant digits");
  }
  if (!InRealRange(v)) return;
  double r = 0;
  FUZZ_CHECK(ReadNumber(body, r) == 0, what + " does not read back");
  const int lowest = std::max(LowestKept(v, d), LowestKept(r, d));
  const double tolerance = 0.5 * std::pow(10.0, lowest) + std::fabs(v) * 1e-14 + 1e-300;
  FUZZ_CHECK(std::fabs(r - v) <= tolerance, what + " reads back as " + std::to_string(r));
  std::string again = FormatNumber(r, width, decimals);
  std::string first = t;
  if (r == 0) {  // "-0.00" stands for a negative value that rounds to zero
    if (const size_t minus = first.find('-'); minus != std::string::npos) first[minus] = ' ';
    if (const size_t minus = again.find('-'); minus != std::string::npos) again[minus] = ' ';
    first = first.substr(first.find_first_not_of(' '));
    again = again.substr(again.find_first_not_of(' '));
  }
  FUZZ_CHECK(again == first, what + " reads back as a value that formats as \"" + again + "\"");
}

void CheckFormatInteger(int64_t v, int width) {
  const std::string t = FormatInteger(v, width);
  const std::string plain = std::to_string(v);
  const std::string what = "FormatInteger(" + plain + ", " + std::to_string(width) + ") = \"" + t + "\"";
  FUZZ_CHECK(t.size() == std::max<size_t>(plain.size(), width > 0 ? width : 0) &&
                 t.substr(t.size() - plain.size()) == plain &&
                 t.find_first_not_of(' ') == t.size() - plain.size(),
             what);
  if (v >= INT16_MIN && v <= INT16_MAX) {
    int16_t back = 0;
    FUZZ_CHECK(ReadInteger(t, back) == 0 && back == v, what + " does not read back");
  }
}

}  // namespace
}  // namespace qx415

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx415;
  FuzzedDataProvider in(data, size);
  const int width = in.ConsumeIntegralInRange(-4, 90);
  const int decimals = in.ConsumeIntegralInRange(-3, 14);
  const uint64_t bits = in.ConsumeIntegral<uint64_t>();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  const std::string text = in.ConsumeRemainingBytesAsString();

  CheckReadNumber(text);
  CheckReadInteger(text);
  CheckFormat(v, width, decimals);
  CheckFormatInteger(static_cast<int64_t>(bits), width);
  CheckFormatInteger(static_cast<int16_t>(bits), width);
  double read = 0;
  if (ReadNumber(text, read) == 0) CheckFormat(read, width, decimals);
  return 0;
}
