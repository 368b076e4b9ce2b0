#include <qx415/shared/numbers.h>

#include <gtest/gtest.h>

#include <iomanip>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "support/case_names.h"

namespace qx415 {
namespace {

struct ReadCase {
  const char* text;
  int stop;  // 0 when the text reads
  double value;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << testing::Quoted(c.text); }

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsOrStopsWhereTheRulesSay) {
  const ReadCase& c = GetParam();
  double v = 99;
  EXPECT_EQ(ReadNumber(c.text, v), c.stop) << '"' << c.text << '"';
  EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumberTest,
    ::testing::Values(
        ReadCase{"12", 0, 12}, ReadCase{"   12", 0, 12}, ReadCase{"+3.25", 0, 3.25}, ReadCase{"-.5", 0, -0.5},
        ReadCase{"5.", 0, 5}, ReadCase{".", 0, 0}, ReadCase{"-.", 0, 0}, ReadCase{"1e3", 0, 1000},
        ReadCase{"2.5E-2", 0, 0.025}, ReadCase{"-4e+1", 0, -40}, ReadCase{"007", 0, 7},
        // Nothing, blanks only, a sign alone.
        ReadCase{"", 1, 0}, ReadCase{"   ", 4, 0}, ReadCase{"+", 2, 0}, ReadCase{"-", 2, 0},
        ReadCase{"  -", 4, 0},
        // Something left over, trailing blanks included.
        ReadCase{"12 ", 3, 0}, ReadCase{" 1 2", 3, 0}, ReadCase{"12a", 3, 0}, ReadCase{"1,5", 2, 0},
        ReadCase{"1.2.3", 4, 0}, ReadCase{"/", 1, 0}, ReadCase{"1/2", 2, 0}, ReadCase{"--1", 2, 0},
        ReadCase{"e5", 1, 0}, ReadCase{"12\xFF", 3, 0}, ReadCase{"\37712", 1, 0},  // FFh, then "12"
        // An exponent needs its digits.
        ReadCase{"1e", 3, 0}, ReadCase{"1e+", 4, 0}, ReadCase{"1e5x", 4, 0}, ReadCase{"1.5e2.", 6, 0},
        // Far below the range reads as zero; above it does not read.
        ReadCase{"1e-400", 0, 0}, ReadCase{"0.0000e999", 0, 0}, ReadCase{"1e39", 5, 0},
        ReadCase{"-2e38", 6, 0}, ReadCase{"1e99999999999", 14, 0}, ReadCase{"1.7e38", 0, 1.7e38}));

TEST(ReadNumber, MinusZeroReadsAsPlainZero) {
  double v = 1;
  ASSERT_EQ(ReadNumber("-0.0", v), 0);
  EXPECT_FALSE(std::signbit(v));
}

// Exactly the nearest double, not merely close to it.
TEST(ReadNumber, GivesTheNearestDouble) {
  const struct {
    const char* text;
    double nearest;
  } cases[] = {{"0.1", 0x1.999999999999ap-4},
               {"-2.675", -0x1.5666666666666p+1},
               {"+1.005E0", 0x1.0147ae147ae14p+0},
               {"000.000123e+3", 0x1.f7ced916872b0p-4},
               {"1e23", 0x1.52d02c7e14af6p+76},
               {"  9007199254740993", 0x1p53},
               {"4.9e-324", 0x1p-1074},
               {"123456789012.345", 0x1.cbe991a145852p+36}};
  for (const auto& c : cases) {
    double v = 0;
    ASSERT_EQ(ReadNumber(c.text, v), 0) << c.text;
    EXPECT_EQ(v, c.nearest) << c.text;
  }
}

// The same text with the point taken out, as strtod reads it in any locale.
std::string WithoutPoint(const std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return text;
  const int decimals = static_cast<int>(text.size() - point - 1);
  return text.substr(0, point) + text.substr(point + 1) + "e-" + std::to_string(decimals);
}

// Whatever FormatNumber writes reads back as the nearest double to the
// text, which formats as the same text again.
TEST(ReadNumber, ReadsBackWhatFormatNumberWrites) {
  std::mt19937_64 random(415);
  std::uniform_real_distribution<double> mantissa(1, 10);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(random() % 12);
    double value;
    if (i % 2 == 0) {  // any magnitude in the range
      value = mantissa(random) * std::pow(10.0, static_cast<int>(random() % 51) - 12);
      if (value > kRealMax) value = kRealMax;
    } else {  // a number as typed: up to 11 digits, some after the point
      value = static_cast<double>(random() % 100000000000) / std::pow(10.0, static_cast<int>(random() % 12));
    }
    if (random() % 2 == 0) value = -value;
    const std::string text = FormatNumber(value, 0, decimals);
    double read = 99;
    ASSERT_EQ(ReadNumber(text, read), 0) << text;
    std::string again = text;
    if (read == 0 && again[0] == '-') again.erase(0, 1);  // "-0.00" reads as plain zero
    EXPECT_EQ(FormatNumber(read, 0, decimals), again) << value;
    EXPECT_EQ(read, std::strtod(WithoutPoint(text).c_str(), nullptr)) << text;
  }
}

struct IntCase {
  const char* text;
  int stop;
  int16_t value;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << testing::Quoted(c.text); }

class ReadIntegerTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadIntegerTest, ReadsOrStopsWhereTheRulesSay) {
  const IntCase& c = GetParam();
  int16_t v = 99;
  EXPECT_EQ(ReadInteger(c.text, v), c.stop) << '"' << c.text << '"';
  EXPECT_EQ(v, c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadIntegerTest,
                         ::testing::Values(IntCase{"42", 0, 42}, IntCase{"  42", 0, 42}, IntCase{"+7", 0, 7},
                                           IntCase{"-12", 0, -12}, IntCase{"32767", 0, 32767},
                                           IntCase{"-32768", 0, -32768}, IntCase{"0012", 0, 12},
                                           IntCase{"", 1, 0}, IntCase{"  ", 3, 0}, IntCase{"-", 2, 0},
                                           IntCase{"7 ", 2, 0}, IntCase{"1.5", 2, 0}, IntCase{"1e2", 2, 0},
                                           IntCase{".", 1, 0}, IntCase{"x1", 1, 0},
                                           // Out of the 16-bit range: the digit that goes past it.
                                           IntCase{"32768", 5, 0}, IntCase{"-32769", 6, 0},
                                           IntCase{"99999", 5, 0}, IntCase{"100000", 6, 0},
                                           // Found by fuzzing: that digit stops it also when more follows.
                                           IntCase{"32768x", 5, 0}, IntCase{"-32769 ", 6, 0},
                                           IntCase{"32767x", 6, 0}));

struct FormatCase {
  double value;
  int width;
  int decimals;
  const char* text;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << std::setprecision(15) << c.value << " in " << c.width << " with " << c.decimals;
}

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesTheRulesText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.text)
      << c.value << " : " << c.width << " : " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumberTest,
    ::testing::Values(
        FormatCase{3.14159, 1, 2, "3.14"}, FormatCase{12, 8, 2, "   12.00"}, FormatCase{7, 3, 0, "  7"},
        FormatCase{-12.5, 8, 1, "   -12.5"},
        // Half away from zero, also where the binary value lies just below.
        FormatCase{2.5, 1, 0, "3"}, FormatCase{-2.5, 1, 0, "-3"}, FormatCase{0.5, 1, 0, "1"},
        FormatCase{0.49, 1, 0, "0"}, FormatCase{0.125, 1, 2, "0.13"}, FormatCase{-0.125, 1, 2, "-0.13"},
        FormatCase{2.675, 1, 2, "2.68"}, FormatCase{1.005, 1, 2, "1.01"}, FormatCase{99.995, 1, 2, "100.00"},
        FormatCase{999999.5, 1, 0, "1000000"}, FormatCase{0.0005, 1, 3, "0.001"},
        FormatCase{0.0004, 1, 3, "0.000"}, FormatCase{0.004, 1, 2, "0.00"}, FormatCase{0.005, 1, 2, "0.01"},
        // D = 0 writes no point; zero and negative zero alike.
        FormatCase{1234.4, 6, 0, "  1234"}, FormatCase{0, 6, 2, "  0.00"}, FormatCase{-0.0, 5, 2, " 0.00"},
        FormatCase{0, 1, 0, "0"},
        // A negative value keeps its sign even when it rounds to zero.
        FormatCase{-0.0004, 1, 3, "-0.000"},
        // At most 11 significant digits; further digits print as "0".
        FormatCase{123456789012345.0, 1, 2, "123456789010000.00"},
        FormatCase{123456789016.0, 1, 0, "123456789020"}, FormatCase{1234.5, 1, 11, "1234.50000000000"},
        FormatCase{1.0 / 3, 1, 11, "0.33333333333"}, FormatCase{2.0 / 3, 1, 11, "0.66666666667"},
        FormatCase{0.1, 1, 11, "0.10000000000"}, FormatCase{99999999999.5, 1, 0, "100000000000"},
        FormatCase{1e20, 1, 0, "100000000000000000000"},
        FormatCase{1.7e38, 1, 0, "170000000000000000000000000000000000000"},
        FormatCase{1234567.89125, 1, 4, "1234567.8913"},
        // Longer than the width: never cut.
        FormatCase{12345.678, 3, 1, "12345.7"}, FormatCase{-100, 2, 0, "-100"}));

TEST(FormatInteger, RightAlignsAndNeverCuts) {
  EXPECT_EQ(FormatInteger(-42, 5), "  -42");
  EXPECT_EQ(FormatInteger(0, 4), "   0");
  EXPECT_EQ(FormatInteger(12345, 2), "12345");
  EXPECT_EQ(FormatInteger(-32768, 0), "-32768");
}

TEST(InRealRange, AcceptsTheRangeAndNothingBeyond) {
  EXPECT_TRUE(InRealRange(0));
  EXPECT_TRUE(InRealRange(-1.7e38));
  EXPECT_TRUE(InRealRange(2.9e-39));
  EXPECT_FALSE(InRealRange(1.8e38));
  EXPECT_FALSE(InRealRange(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(InRealRange(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace qx415
