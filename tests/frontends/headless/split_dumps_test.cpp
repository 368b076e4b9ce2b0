// The test helper that splits qx415-headless output into dumps.

#include "support/spawn_headless.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace qx415::testing {
namespace {

TEST(SplitDumps, ReadsHeadersRowsAndAttributeRows) {
  // Two dumps in which each text row is followed by its attribute row. The first is 3 cells wide
  // with 6 hex digits a row, the second 4 cells with 8.
  const std::string out =
      "--- screen 1 cursor=3,7 shape=block ---\n"
      "a│c\n0712AB\n"
      "xyz\n070707\n"
      "--- end cursor=25,80 shape=hidden ---\n"
      "--- \n0F0F0F0F\n";
  std::string problem;
  const std::vector<HeadlessDump> d = SplitDumps(out, true, problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FALSE(d[0].end);
  EXPECT_EQ(d[0].number, 1);
  EXPECT_EQ(d[0].cursor_row(), 3);
  EXPECT_EQ(d[0].cursor_col(), 7);
  EXPECT_EQ(d[0].shape, "block");
  EXPECT_EQ(d[0].Height(), 2);
  // Width counts cells, not bytes: "a│c" is five bytes in UTF-8 but three columns.
  EXPECT_EQ(d[0].Width(), 3);
  // Row and column count from 1 and the last argument is a length, so two cells from column 2 are
  // "│c".
  EXPECT_EQ(d[0].Text(1, 2, 2), "│c");
  // Column 3 is the third pair of digits in "0712AB".
  EXPECT_EQ(d[0].Attr(1, 3), 0xAB);
  EXPECT_EQ(d[0].FindRow("yz"), 2);
  // Rows count from 1, which leaves 0 free to mean "not found".
  EXPECT_EQ(d[0].FindRow("q"), 0);
  EXPECT_TRUE(d[1].end);
  // The end header carries no number, so the field reads 0.
  EXPECT_EQ(d[1].number, 0);
  EXPECT_EQ(d[1].shape, "hidden");
  EXPECT_EQ(d[1].Row(1), "--- ") << "a row that merely looks like a header is a row";
}

// Output that must be refused, whether it is to be read with attribute rows, and how the report
// must begin.
struct Malformed {
  const char* out;
  bool attrs;
  const char* problem;
};
void PrintTo(const Malformed& c, std::ostream* os) { *os << testing::Quoted(c.out); }

class SplitDumpsProblem : public ::testing::TestWithParam<Malformed> {};

TEST_P(SplitDumpsProblem, IsReported) {
  std::string problem;
  SplitDumps(GetParam().out, GetParam().attrs, problem);
  // Only the start of the report is compared, so details may follow it.
  EXPECT_EQ(problem.rfind(GetParam().problem, 0), 0u) << problem;
}

// Every row breaks one rule of the format. With attributes, "ab" needs four digits: "07" is too
// short, and "07ab" has the right length but lower-case digits, which are refused. In the next row
// "cd" is the last line and so has no attribute row. A header alone is not a dump, and the last
// line needs its line end too, so output that was cut off is noticed.
INSTANTIATE_TEST_SUITE_P(Table, SplitDumpsProblem,
                         ::testing::Values(Malformed{"hello\n--- end cursor=1,1 shape=normal ---\nab\n",
                                                     false, "text before the first dump header"},
                                           Malformed{"--- end cursor=1,1 shape=normal ---\nab\nabc\n", false,
                                                     "row 2 is not as wide as row 1"},
                                           Malformed{"--- end cursor=1,1 shape=normal ---\nab\n07\n", true,
                                                     "attribute row 1 is not two hex digits a cell"},
                                           Malformed{"--- end cursor=1,1 shape=normal ---\nab\n07ab\n", true,
                                                     "attribute row 1 is not two hex digits a cell"},
                                           Malformed{"--- end cursor=1,1 shape=normal ---\nab\n0707\ncd\n",
                                                     true, "a row without its attribute row"},
                                           Malformed{"--- end cursor=1,1 shape=normal ---\n", false,
                                                     "no rows"},
                                           Malformed{"--- end cursor=1,1 shape=normal ---\nab", false,
                                                     "the output does not end with a line end"}));

}  // namespace
}  // namespace qx415::testing
