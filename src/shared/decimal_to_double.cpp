#include "shared/decimal_to_double.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qx415 {

namespace {

// Every double, and every midpoint between two neighbouring doubles, has
// at most 767 significant digits. Past the 800th, the digits can only
// tell that the number lies above the one cut off there, which a single
// nonzero digit tells as well.
constexpr size_t kKeptDigits = 800;

// A value of 10^309 or more is beyond the largest double (about
// 1.8 × 10^308); one below 10^-324 is less than half the smallest
// subnormal (about 4.9 × 10^-324) and rounds to 0.
constexpr int64_t kInfinitePower = 309;
constexpr int64_t kZeroPower = -324;

// A natural number of any size: 32-bit limbs, least significant first,
// no zero limbs on top.
class Natural {
 public:
  explicit Natural(uint32_t v) {
    if (v != 0) limbs_.push_back(v);
  }

  bool IsZero() const { return limbs_.empty(); }

  int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    return int64_t(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
  }

  // *this = *this × m + a.
  void MulAdd(uint32_t m, uint32_t a) {
    uint64_t carry = a;
    for (uint32_t& limb : limbs_) {
      const uint64_t p = uint64_t{limb} * m + carry;
      limb = static_cast<uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  void MulPow10(int64_t n) {
    static constexpr uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    for (; n >= 9; n -= 9) MulAdd(1000000000u, 0);
    if (n > 0) MulAdd(kPow10[n], 0);
  }

  void ShiftLeft(int64_t bits) {
    if (limbs_.empty()) return;
    const int rest = static_cast<int>(bits % 32);
    if (rest != 0) {
      uint32_t carry = 0;
      for (uint32_t& limb : limbs_) {
        const uint32_t out = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = out;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<size_t>(bits / 32), 0u);
  }

  // *this -= other, where other <= *this.
  void Subtract(const Natural& other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const int64_t d = int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? other.limbs_[i] : 0);
      limbs_[i] = static_cast<uint32_t>(d);  // modulo 2^32
      borrow = d < 0 ? 1 : 0;
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  friend bool operator<(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i];
    return false;
  }

 private:
  std::vector<uint32_t> limbs_;
};

// The double nearest to bits × 2^(power - 63) (bits has its top bit set),
// `inexact` when the true value lies a little above that.
double RoundToDouble(uint64_t bits, int64_t power, bool inexact) {
  if (power >= 1024) return std::numeric_limits<double>::infinity();
  // The significant bits a double has at this power: 53, fewer as a
  // subnormal.
  const int64_t precision = power >= -1022 ? 53 : power + 1075;
  if (precision < 0) return 0;
  const int dropped = static_cast<int>(64 - precision);  // 11 to 64
  uint64_t kept = dropped == 64 ? 0 : bits >> dropped;
  const uint64_t rest = dropped == 64 ? bits : bits & ((uint64_t{1} << dropped) - 1);
  const uint64_t half = uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) ++kept;
  // Exact: kept fits the precision (or is the next power of two).
  return std::ldexp(static_cast<double>(kept), static_cast<int>(power - 63 + dropped));
}

}  // namespace

double NearestDouble(std::string_view digits, int64_t exponent) {
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  const size_t last = digits.find_last_not_of('0');
  exponent += static_cast<int64_t>(digits.size() - 1 - last);
  digits = digits.substr(first, last + 1 - first);
  // The value lies in [10^lead, 10^(lead + 1)).
  const int64_t lead = static_cast<int64_t>(digits.size()) - 1 + exponent;
  if (lead >= kInfinitePower) return std::numeric_limits<double>::infinity();
  if (lead < kZeroPower) return 0;

  std::string cut;
  if (digits.size() > kKeptDigits) {  // the last digit is not 0, so the rest is not all zeros
    exponent += static_cast<int64_t>(digits.size() - kKeptDigits - 1);
    cut.assign(digits.substr(0, kKeptDigits));
    cut += '1';
    digits = cut;
  }

  // value = num / den exactly.
  Natural num(0), den(1);
  for (const char c : digits) num.MulAdd(10, static_cast<uint32_t>(c - '0'));
  if (exponent >= 0)
    num.MulPow10(exponent);
  else
    den.MulPow10(-exponent);

  // Scaled so that den <= num < 2 den: value = num / den × 2^power.
  int64_t power = num.BitLength() - den.BitLength();
  if (power > 0)
    den.ShiftLeft(power);
  else
    num.ShiftLeft(-power);
  if (num < den) {
    num.ShiftLeft(1);
    --power;
  }

  // The quotient's first 64 bits by long division; the remainder says
  // whether the value lies above them.
  uint64_t bits = 1;
  num.Subtract(den);
  for (int i = 0; i < 63; ++i) {
    num.ShiftLeft(1);
    bits <<= 1;
    if (!(num < den)) {
      num.Subtract(den);
      bits |= 1;
    }
  }
  return RoundToDouble(bits, power, !num.IsZero());
}

}  // namespace qx415
