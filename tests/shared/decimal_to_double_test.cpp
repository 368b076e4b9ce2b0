#include "shared/decimal_to_double.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace qx415 {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
  const char* digits;
  int64_t exponent;
  double nearest;  // worked out elsewhere, written exactly
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.digits << "\"e" << c.exponent; }

class NearestDoubleTest : public ::testing::TestWithParam<Case> {};

TEST_P(NearestDoubleTest, IsTheNearestDouble) {
  const Case& c = GetParam();
  EXPECT_EQ(NearestDouble(c.digits, c.exponent), c.nearest) << c.digits << "e" << c.exponent;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestDoubleTest,
    ::testing::Values(Case{"", 0, 0}, Case{"000", 5, 0}, Case{"1", 0, 1}, Case{"0012500", -4, 1.25},
                      Case{"1", -1, 0x1.999999999999ap-4}, Case{"3", -1, 0x1.3333333333333p-2},
                      Case{"2675", -3, 0x1.5666666666666p+1}, Case{"1005", -3, 0x1.0147ae147ae14p+0},
                      Case{"1", 22, 0x1.0f0cf064dd592p+73}, Case{"1", -22, 0x1.e392010175ee6p-74},
                      // 10^23 lies between two doubles: no product of exact doubles finds it.
                      Case{"1", 23, 0x1.52d02c7e14af6p+76}, Case{"1", -5, 0x1.4f8b588e368f1p-17},
                      Case{"123456789012345678901234567890", 0, 0x1.8ee90ff6c373ep+96},
                      // Halfway between two doubles goes to the even one; a hair above
                      // or below decides.
                      Case{"9007199254740993", 0, 0x1p53}, Case{"9007199254740995", 0, 0x1.0000000000002p+53},
                      Case{"90071992547409930000000000001", -13, 0x1.0000000000001p+53},
                      Case{"100000000000000011102230246251565404236316680908203125", -53, 1},
                      Case{"100000000000000011102230246251565404236316680908203126", -53,
                           0x1.0000000000001p+0},
                      Case{"100000000000000011102230246251565404236316680908203124", -53, 1},
                      // The ends of the range: the largest double, where it overflows,
                      // the smallest normal and subnormal ones, where it underflows.
                      Case{"17976931348623157", 292, DBL_MAX}, Case{"17976931348623158", 292, DBL_MAX},
                      Case{"17976931348623159", 292, kInf}, Case{"1", 309, kInf}, Case{"1", 1000000, kInf},
                      Case{"22250738585072014", -324, 0x1p-1022}, Case{"22250738585072012", -324, 0x1p-1022},
                      Case{"22250738585072011", -324, 0x0.fffffffffffffp-1022},
                      Case{"49406564584124654", -340, 0x1p-1074}, Case{"5", -324, 0x1p-1074},
                      Case{"24703282292062328", -340, 0x1p-1074}, Case{"24703282292062327", -340, 0},
                      Case{"1", -325, 0}, Case{"1", -1000000, 0}));

// The decimal digits of n × m^power, worked out digit by digit.
std::string DecimalDigits(uint64_t n, int m, int power) {
  std::string digits = std::to_string(n);
  for (int p = 0; p < power; ++p) {
    int carry = 0;
    for (size_t i = digits.size(); i-- > 0;) {
      const int d = (digits[i] - '0') * m + carry;
      digits[i] = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
    if (carry > 0) digits.insert(0, std::to_string(carry));
  }
  return digits;
}

// Exact midpoints have up to 767 digits; beyond the digits kept, one
// nonzero digit must still count.
TEST(NearestDouble, SettlesExactMidpointsAtBothEndsOfTheRange) {
  // 2^-1075, half the smallest subnormal, and 3 × 2^-1075.
  const std::string half_smallest = DecimalDigits(1, 5, 1075);
  EXPECT_EQ(NearestDouble(half_smallest, -1075), 0);
  EXPECT_EQ(NearestDouble(half_smallest + "1", -1076), 0x1p-1074);
  EXPECT_EQ(NearestDouble(half_smallest + std::string(400, '0') + "1", -1476), 0x1p-1074);
  EXPECT_EQ(NearestDouble(half_smallest + std::string(400, '0'), -1475), 0);
  EXPECT_EQ(NearestDouble(DecimalDigits(3, 5, 1075), -1075), 0x1p-1073);
  // (2^54 - 1) × 2^970, halfway between the largest double and 2^1024.
  std::string past_largest = DecimalDigits((uint64_t{1} << 54) - 1, 2, 970);
  EXPECT_EQ(NearestDouble(past_largest, 0), kInf);
  --past_largest.back();  // an even number: its last digit is not 0
  EXPECT_EQ(NearestDouble(past_largest, 0), DBL_MAX);
  EXPECT_EQ(NearestDouble(past_largest + std::string(900, '9'), -900), DBL_MAX);
}

// The C library's strtod is correctly rounded on the systems we build on,
// and a text without a point reads the same in every locale.
TEST(NearestDouble, AgreesWithStrtodOnRandomNumbers) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const int length =
        i % 10 == 0 ? 700 + static_cast<int>(random() % 200) : 1 + static_cast<int>(random() % 30);
    std::string digits;
    for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
    const int64_t exponent = static_cast<int64_t>(random() % 760) - 420 - (length > 100 ? length : 0);
    const std::string text = digits + "e" + std::to_string(exponent);
    ASSERT_EQ(NearestDouble(digits, exponent), std::strtod(text.c_str(), nullptr)) << text;
  }
}

}  // namespace
}  // namespace qx415
