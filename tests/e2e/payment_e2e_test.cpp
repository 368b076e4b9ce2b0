// The Field Input item, the payment calculator, run through
// qx415-headless: the form, F2's payment, the help windows, the message
// for missing input and the pop-up calculator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/demo_keys.h"
#include "support/spawn_headless.h"

namespace qx415 {
namespace {

using testing::Blanks;
using testing::HeadlessDump;
using testing::Repeat;
using testing::SpawnedRun;
using testing::SpawnHeadless;

// The payment window: rows 5 to 18, columns 7 to 38; window column c is
// screen column 7 + c. Fields end in window column 29 (screen 36), the
// payment stands in screen columns 28 to 36 of row 10.
constexpr int kPaymentRow = 10;

SpawnedRun RunPayment(const std::string& script) {
  return SpawnHeadless({"--attrs"}, std::string(testing::kToPayment) + script);
}

// A row of the payment window's interior from window column 1.
std::string WindowRow(const std::string& interior) {
  return "║" + interior + Blanks(30 - static_cast<int>(interior.size())) + "║";
}

TEST(E2ePayment, StartsWithZerosDrawnAndTheFirstFieldEmpty) {
  const auto run = RunPayment("screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  EXPECT_EQ(s.Text(5, 7, 32), "╔" + Repeat("═", 4) + "[ Payment Calculator ]" + Repeat("═", 4) + "╗");
  EXPECT_EQ(s.Text(6, 7, 32), WindowRow(""));
  EXPECT_EQ(s.Text(7, 7, 32), WindowRow(" Principal Amount:" + Blanks(12)));
  EXPECT_EQ(s.Text(8, 7, 32), WindowRow("    Interest Rate:" + Blanks(5) + "  0.00"));
  EXPECT_EQ(s.Text(9, 7, 32), WindowRow("  No. of Payments:" + Blanks(7) + "   0"));
  EXPECT_EQ(s.Text(10, 7, 32), WindowRow("          Payment:"));
  EXPECT_EQ(s.Text(11, 7, 32), WindowRow(""));
  EXPECT_EQ(s.Text(12, 7, 32), WindowRow(Blanks(4) + "F1 - Help             "));
  EXPECT_EQ(s.Text(13, 7, 32), WindowRow(Blanks(4) + "F2 - Calculate Payment"));
  EXPECT_EQ(s.Text(14, 7, 32), WindowRow(Blanks(4) + "F5 - Pop-up Calculator"));
  for (int row = 15; row <= 17; ++row) EXPECT_EQ(s.Text(row, 7, 32), WindowRow("")) << row;
  EXPECT_EQ(s.Text(18, 7, 32), "╚" + Repeat("═", 8) + "[ Esc - Exit ]" + Repeat("═", 8) + "╝");
  EXPECT_TRUE(s.AttrRun(5, 7, 5, 0x30));
  EXPECT_TRUE(s.AttrRun(5, 12, 22, 0x3F));
  EXPECT_TRUE(s.AttrRun(5, 34, 5, 0x30));
  EXPECT_TRUE(s.AttrRun(18, 16, 14, 0x3F));
  EXPECT_TRUE(s.AttrRun(7, 8, 20, 0x30));
  EXPECT_TRUE(s.AttrRun(7, 28, 9, 0x03));  // the first field, entered: an empty bar
  EXPECT_TRUE(s.AttrRun(7, 37, 2, 0x30));
  EXPECT_TRUE(s.AttrBlock(8, 8, 10, 30, 0x30));
  // Shadow on the left side.
  EXPECT_TRUE(s.AttrBlock(6, 5, 14, 2, 0x08));
  EXPECT_TRUE(s.AttrRun(19, 5, 32, 0x08));
  EXPECT_EQ(s.cursor_row(), 7);
  EXPECT_EQ(s.cursor_col(), 28);
  EXPECT_EQ(s.shape, "normal");
}

// Esc leaves from a field with a value typed and not computed; the next
// run of the item starts from empty fields again.
TEST(E2ePayment, EscLeavesAndTheNextRunStartsEmpty) {
  const auto run = RunPayment("\"5000\" Enter \"7\" Esc screen \"f\" screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  const HeadlessDump& menu = screens[0];
  EXPECT_EQ(menu.Text(7, 46, 22), "│ Field Input        │");
  EXPECT_TRUE(menu.AttrRun(7, 48, 18, 0x07));
  for (int row = 5; row <= 19; ++row) EXPECT_EQ(menu.Text(row, 2, 37), Blanks(37)) << row;
  EXPECT_TRUE(menu.AttrBlock(5, 2, 15, 37, 0x17));
  EXPECT_EQ(menu.shape, "hidden");
  const HeadlessDump& again = screens[1];
  EXPECT_EQ(again.Text(7, 28, 9), Blanks(9));
  EXPECT_TRUE(again.AttrRun(7, 28, 9, 0x03));
  EXPECT_EQ(again.Text(8, 31, 6), "  0.00");
  EXPECT_EQ(again.Text(9, 33, 4), "   0");
  EXPECT_EQ(again.cursor_row(), 7);
  EXPECT_EQ(again.cursor_col(), 28);
}

struct LoanCase {
  const char* label;
  const char* keys;                      // typed into the three fields, ending with F2 in the last
  std::string principal, rate, payment;  // as drawn afterwards
};
void PrintTo(const LoanCase& c, std::ostream* os) { *os << c.label; }

class E2ePaymentLoan : public ::testing::TestWithParam<LoanCase> {};

TEST_P(E2ePaymentLoan, F2WritesThePaymentUnderThePrincipal) {
  const LoanCase& c = GetParam();
  const auto run = RunPayment(std::string(c.keys) + " screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  EXPECT_EQ(s.Text(7, 28, 9), c.principal);
  EXPECT_EQ(s.Text(8, 31, 6), c.rate);
  EXPECT_EQ(s.Text(kPaymentRow, 9, 30), "         Payment:  " + c.payment + " ║");
  EXPECT_TRUE(s.AttrRun(kPaymentRow, 28, 9, 0x30));
  // The form goes on in the last field, where F2 was pressed.
  EXPECT_EQ(s.cursor_row(), 9);
  EXPECT_EQ(s.cursor_col(), 33);
  EXPECT_TRUE(s.AttrRun(9, 33, 4, 0x03));
  EXPECT_EQ(s.shape, "normal");
}

INSTANTIATE_TEST_SUITE_P(
    Loans, E2ePaymentLoan,
    ::testing::Values(LoanCase{"ten_thousand_at_12_over_12", "\"10000\" Enter \"12\" Enter \"12\" F2",
                               " 10000.00", " 12.00", "   888.49"},
                      LoanCase{"five_thousand_at_10_over_36", "\"5000\" Enter \"10\" Enter \"36\" F2",
                               "  5000.00", " 10.00", "   161.34"},
                      // (1 + r)^100 is near 2E26 here, in range: the payment is r itself.
                      LoanCase{"highest_rate_in_range", "\"1\" Enter \"999.99\" Enter \"100\" F2",
                               "     1.00", "999.99", "     0.83"}),
    [](const ::testing::TestParamInfo<LoanCase>& info) { return std::string(info.param.label); });

// One payment at the highest rate takes ten columns, up to the window's
// interior edge; a later, shorter payment leaves no digit of it behind.
TEST(E2ePayment, ShorterPaymentReplacesALongerOne) {
  const auto run = RunPayment(
      "\"999999.99\" Enter \"999.99\" Enter \"1\" F2 screen "
      "Enter \"10000\" Enter \"12\" Enter \"12\" F2 screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  // 999999.99 x (1 + 999.99 / 1200) = 1833324.9817, 1833324.98 to the cent.
  EXPECT_EQ(screens[0].Text(kPaymentRow, 26, 13), "  1833324.98║");
  EXPECT_EQ(screens[1].Text(kPaymentRow, 26, 13), "     888.49 ║");
  EXPECT_TRUE(screens[1].AttrRun(kPaymentRow, 28, 10, 0x30));
}

// 1000 payments do not fit the field's limit (below 10^3): neither F2 nor
// Esc leaves it; typing at the first position replaces the value.
TEST(E2ePayment, RefusedCountKeepsTheFormInTheField) {
  const auto run = RunPayment("\"10000\" Enter \"12\" Enter \"1000\" F2 screen Esc screen \"12\" F2 screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 3u) << run.err;
  for (int i = 0; i < 2; ++i) {
    const HeadlessDump& s = screens[static_cast<size_t>(i)];
    EXPECT_EQ(s.Text(9, 33, 4), "1000") << i;
    EXPECT_TRUE(s.AttrRun(9, 33, 4, 0x03)) << i;
    EXPECT_EQ(s.cursor_row(), 9);
    EXPECT_EQ(s.cursor_col(), 33);
    EXPECT_EQ(s.Text(kPaymentRow, 28, 9), Blanks(9)) << i;
    EXPECT_EQ(s.shape, "normal");
  }
  EXPECT_EQ(screens[2].Text(kPaymentRow, 28, 9), "   888.49");
}

TEST(E2ePayment, F2WithEmptyFieldsShowsTheMessageAndResumes) {
  const auto run = RunPayment("F2 screen Space screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  const HeadlessDump& m = screens[0];
  EXPECT_EQ(m.Text(13, 44, 32), "┌" + Repeat("─", 30) + "┐");
  EXPECT_EQ(m.Text(14, 44, 32), "│" + Blanks(4) + "YOU MUST PROVIDE INPUT" + Blanks(4) + "│");
  EXPECT_EQ(m.Text(15, 44, 32), "│" + Blanks(5) + "FOR ALL THREE FIELDS" + Blanks(5) + "│");
  EXPECT_EQ(m.Text(16, 44, 32), "│" + Blanks(2) + "Press any key to continue " + Blanks(2) + "│");
  EXPECT_EQ(m.Text(17, 44, 32), "└" + Repeat("─", 30) + "┘");
  EXPECT_TRUE(m.AttrBlock(13, 44, 5, 32, 0x4F));
  EXPECT_TRUE(m.AttrBlock(14, 42, 5, 2, 0x08));
  EXPECT_TRUE(m.AttrRun(18, 42, 32, 0x08));
  EXPECT_EQ(m.Text(kPaymentRow, 26, 12), Blanks(12));
  EXPECT_EQ(m.shape, "hidden");
  const HeadlessDump& back = screens[1];
  for (int row = 13; row <= 18; ++row) EXPECT_EQ(back.Text(row, 42, 34), Blanks(34)) << row;
  EXPECT_TRUE(back.AttrBlock(13, 42, 6, 34, 0x17));
  EXPECT_EQ(back.Text(kPaymentRow, 26, 12), Blanks(12));
  EXPECT_EQ(back.cursor_row(), 7);
  EXPECT_EQ(back.cursor_col(), 28);
  EXPECT_EQ(back.shape, "normal");
}

struct HelpCase {
  const char* label;
  const char* keys;  // from the first field to the field
  int row;           // the field's screen row: the help window's top line
  std::string title;
  int title_col;
  std::vector<std::string> lines;
  int field_col;  // the field's first screen column
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.label; }

class E2ePaymentHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(E2ePaymentHelp, F1OpensTheFieldsHelpBesideItAndResumesThere) {
  const HelpCase& c = GetParam();
  const auto run = RunPayment(std::string(c.keys) + " screen F1 screen Down screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 3u) << run.err;
  const HeadlessDump& h = screens[1];
  const int top = c.row, bottom = c.row + 7;
  const int len = static_cast<int>(c.title.size());
  const int before = c.title_col - 39, after = 72 - (c.title_col + len) + 1;
  // The arrow stands for the top-left corner, on the payment window's frame.
  EXPECT_EQ(h.Text(top, 38, 36), "◄" + Repeat("═", before) + c.title + Repeat("═", after) + "╗");
  EXPECT_TRUE(h.AttrRun(top, 38, 1, 0x20));
  EXPECT_TRUE(h.AttrRun(top, c.title_col, len, 0x2F));
  for (int i = 0; i < 6; ++i) {
    const std::string line = i < static_cast<int>(c.lines.size()) ? c.lines[static_cast<size_t>(i)] : "";
    EXPECT_EQ(h.Text(top + 1 + i, 38, 36), "║ " + line + Blanks(33 - static_cast<int>(line.size())) + "║")
        << "row " << top + 1 + i;
  }
  EXPECT_EQ(h.Text(bottom, 38, 36),
            "╚" + Repeat("═", 4) + " Press any key to continue " + Repeat("═", 3) + "╝");
  EXPECT_TRUE(h.AttrRun(bottom, 43, 27, 0x2F));
  EXPECT_TRUE(h.AttrBlock(top + 1, 38, 6, 36, 0x20));
  EXPECT_TRUE(h.AttrBlock(top + 1, 36, 8, 2, 0x08));
  EXPECT_TRUE(h.AttrRun(bottom + 1, 36, 36, 0x08));
  EXPECT_EQ(h.shape, "hidden");
  // Any key, an arrow too, closes it; the edit goes on in the same field
  // on the screen of before.
  const HeadlessDump& back = screens[2];
  EXPECT_EQ(back.rows, screens[0].rows);
  EXPECT_EQ(back.attrs, screens[0].attrs);
  EXPECT_EQ(back.cursor_row(), c.row);
  EXPECT_EQ(back.cursor_col(), c.field_col);
  EXPECT_EQ(back.shape, "normal");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, E2ePaymentHelp,
    ::testing::Values(HelpCase{"principal",
                               "",
                               7,
                               "[ Principal Amount ]",
                               46,
                               {"Enter the amount of the loan you", "wish to calulate.  The format is",
                                "######.##.  do not enter a", "negative number."},
                               28},
                      HelpCase{"rate",
                               "Enter",
                               8,
                               "[ Interest Rate ]",
                               48,
                               {"Enter the interest rate for the", "the loan you wish to calculate.",
                                "The format is ##.##.  Where 11%", "would be entered as 11.00.  do",
                                "not enter a negative number."},
                               31},
                      HelpCase{"payments",
                               "Enter Enter",
                               9,
                               "[ No. of Payments ]",
                               47,
                               {"Enter the number of payments for", "the loan you wish to calulate.",
                                "The format is ####.  Enter the", "actual number of payments not the",
                                "number of years.  do not enter a", "negative number."},
                               33}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.label); });

TEST(E2ePayment, F5PopsTheCalculatorBesideAndReturnsToTheSameField) {
  const auto run = RunPayment("\"5000\" Enter screen F5 screen \"12\" Esc screen F5 screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 4u) << run.err;
  const HeadlessDump& before = screens[0];
  const HeadlessDump& calc = screens[1];
  const std::vector<std::string> legend = {
      "7 8 9   +  Add     ", "4 5 6   -  Subtract", "1 2 3   *  Multiply", "0       /  Divide  ",
      "= -Calc   F1-ClrAll", "F2-ClrEnt F3-ClrMem", "S -Store  R -Recall"};
  EXPECT_EQ(calc.Text(5, 49, 26), "╔" + Repeat("═", 5) + "[ Calculator ]" + Repeat("═", 5) + "╗");
  EXPECT_EQ(calc.Text(6, 49, 26), "║ ┌" + Repeat("─", 20) + "┐ ║");
  EXPECT_EQ(calc.Text(7, 49, 26), "║ │" + Blanks(12) + "0.0000" + Blanks(2) + "│ ║");
  EXPECT_EQ(calc.Text(8, 49, 26), "║ └" + Repeat("─", 20) + "┘ ║");
  EXPECT_EQ(calc.Text(9, 49, 26), "║" + Blanks(24) + "║");
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(calc.Text(10 + i, 49, 26), "║" + Blanks(3) + legend[static_cast<size_t>(i)] + Blanks(2) + "║")
        << "row " << 10 + i;
  EXPECT_EQ(calc.Text(17, 49, 26), "║" + Blanks(24) + "║");
  EXPECT_EQ(calc.Text(18, 49, 26), "╚" + Repeat("═", 5) + "[ Esc - Exit ]" + Repeat("═", 5) + "╝");
  EXPECT_TRUE(calc.AttrBlock(5, 49, 14, 26, 0x5F));
  EXPECT_TRUE(calc.AttrBlock(6, 47, 14, 2, 0x08));
  EXPECT_TRUE(calc.AttrRun(19, 47, 26, 0x08));
  EXPECT_TRUE(calc.AttrRun(19, 73, 2, 0x17));
  // The payment window as it was, the rate no longer edited: drawn as a
  // formatted zero.
  for (int row = 5; row <= 19; ++row)
    if (row != 8) {
      EXPECT_EQ(calc.Text(row, 1, 46), before.Text(row, 1, 46)) << row;
    }
  EXPECT_EQ(calc.Text(8, 31, 6), "  0.00");
  EXPECT_TRUE(calc.AttrRun(8, 31, 6, 0x30));
  EXPECT_EQ(calc.shape, "hidden");
  // Esc: the screen of before the calculator, the edit back in the rate.
  const HeadlessDump& back = screens[2];
  EXPECT_EQ(back.rows, before.rows);
  EXPECT_EQ(back.attrs, before.attrs);
  EXPECT_EQ(back.cursor_row(), 8);
  EXPECT_EQ(back.cursor_col(), 31);
  EXPECT_EQ(back.shape, "normal");
  EXPECT_EQ(back.Text(7, 28, 9), "  5000.00");
  // The next F5 goes on with what the calculator held.
  EXPECT_EQ(screens[3].Text(7, 49, 26), "║ │" + Blanks(11) + "12.0000" + Blanks(2) + "│ ║");
}

// Fields take rates up to 999.99 and 999 payments; (1 + r) to the 999th
// and the products after it leave the range of reals. The program stays
// up, writes no nonsense on the payment line and ends normally.
struct HugeCase {
  const char* label;
  const char* keys;
};
void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.label; }

class E2ePaymentHuge : public ::testing::TestWithParam<HugeCase> {};

TEST_P(E2ePaymentHuge, KeepsTheProgramRunning) {
  const auto run = RunPayment(std::string(GetParam().keys) + " screen Space screen Esc screen Esc \"q\"");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 3u) << run.err;
  // A window says so instead of a payment (it closes with any key).
  EXPECT_EQ(screens[0].Text(13, 44, 1), "┌");
  EXPECT_EQ(screens[0].Text(kPaymentRow, 26, 12), Blanks(12));
  const std::string payment = screens[1].Text(kPaymentRow, 26, 13);
  EXPECT_EQ(payment.substr(0, 2), Blanks(2));
  EXPECT_EQ(payment.substr(11), " ║");
  const std::string figure = payment.substr(2, 9);
  const size_t first = figure.find_first_not_of(' ');
  if (first != std::string::npos) {  // a payment, if one is shown, is a plain number
    EXPECT_EQ(figure.find_first_not_of("0123456789.", first), std::string::npos) << figure;
  }
  EXPECT_EQ(screens[1].cursor_row(), 9);
  EXPECT_EQ(screens[1].cursor_col(), 33);
  // Esc leaves the item: the Demos pull-down with Field Input current.
  EXPECT_EQ(screens[2].Text(7, 46, 22), "│ Field Input        │");
  EXPECT_TRUE(screens[2].AttrRun(7, 48, 18, 0x07));
  EXPECT_EQ(run.End().shape, "normal");
  EXPECT_EQ(run.End().Row(1).substr(0, 9), "C:\\>QX415");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, E2ePaymentHuge,
    ::testing::Values(HugeCase{"highest_rate_and_count", "\"1\" Enter \"999.99\" Enter \"999\" F2"},
                      HugeCase{"earliest_count_at_the_highest_rate",
                               "\"100000\" Enter \"999.99\" Enter \"147\" F2"},
                      HugeCase{"large_principal_at_100", "\"999999.99\" Enter \"100\" Enter \"999\" F2"}),
    [](const ::testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qx415
