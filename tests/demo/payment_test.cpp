#include "demo/payment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qx415/entry/calculator.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

// The payment window's top left corner is screen row 5, column 7: window
// row r, column c is screen row 5 + r, column 7 + c. Its fields start at
// screen row 7 column 28 (9 wide), row 8 column 31 (6), row 9 column 33
// (4); the payment line is row 10, columns 28-36.
constexpr int kPaymentRow = 10, kPaymentCol = 28;

class PaymentTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ResetCalc();
    m.frontend().on_screen = [this](Machine&) { shots.push_back(m.View()); };
  }
  void Run(const std::string& keys) {
    m.Script(keys);
    ShowPayment();
  }
  // Part of a row of a recorded screen.
  std::string At(size_t shot, int row, int col, int len) const { return shots.at(shot).Text(row, col, len); }
  // The attribute of one cell of a recorded screen.
  uint8_t AttrAt(size_t shot, int row, int col) const { return shots.at(shot).Attr(row, col); }

  std::vector<testing::ScreenView> shots;
};

struct LoanCase {
  const char* principal;
  const char* rate;
  const char* payments;
  const char* payment;
};
void PrintTo(const LoanCase& c, std::ostream* os) {
  *os << c.principal << " at " << c.rate << " % in " << c.payments;
}

class PaymentLoanTest : public PaymentTest, public ::testing::WithParamInterface<LoanCase> {};

TEST_P(PaymentLoanTest, F2WritesThePaymentBelowThePrincipal) {
  const LoanCase& c = GetParam();
  Run(std::string("\"") + c.principal + "\" Enter \"" + c.rate + "\" Enter \"" + c.payments +
      "\" F2 screen Esc");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(At(0, kPaymentRow, kPaymentCol, 9), c.payment);
  EXPECT_EQ(AttrAt(0, kPaymentRow, kPaymentCol + 8), 0x30);
  EXPECT_EQ(At(0, kPaymentRow, 9, 17), "         Payment:");
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentLoanTest,
                         ::testing::Values(LoanCase{"10000", "12", "12", "   888.49"},
                                           LoanCase{"5000", "10", "36", "   161.34"},
                                           LoanCase{"100", "12", "1", "   101.00"}));

TEST_F(PaymentTest, DrawsItsWindowAndStartsInAnEmptyFirstField) {
  Run("screen Esc");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(At(0, 5, 7, 32), "╔════[ Payment Calculator ]════╗");
  EXPECT_EQ(AttrAt(0, 5, 12), 0x3F);
  EXPECT_EQ(At(0, 7, 8, 30), " Principal Amount:            ");
  EXPECT_EQ(At(0, 8, 8, 30), "    Interest Rate:       0.00 ");
  EXPECT_EQ(At(0, 9, 8, 30), "  No. of Payments:          0 ");
  EXPECT_EQ(At(0, 10, 8, 30), "          Payment:            ");
  EXPECT_EQ(At(0, 12, 12, 22), "F1 - Help             ");
  EXPECT_EQ(At(0, 13, 12, 22), "F2 - Calculate Payment");
  EXPECT_EQ(At(0, 14, 12, 22), "F5 - Pop-up Calculator");
  EXPECT_EQ(At(0, 18, 7, 32), "╚════════[ Esc - Exit ]════════╝");
  // The first field is an empty bar in cyan on black, the others black on cyan.
  EXPECT_EQ(AttrAt(0, 7, 28), 0x03);
  EXPECT_EQ(AttrAt(0, 7, 36), 0x03);
  EXPECT_EQ(AttrAt(0, 8, 31), 0x30);
  EXPECT_EQ(shots[0].cursor_row(), 7);
  EXPECT_EQ(shots[0].cursor_col(), 28);
  EXPECT_FALSE(shots[0].cursor_hidden());
}

TEST_F(PaymentTest, EscRestoresTheScreenAndHidesTheCursor) {
  const std::string before = m.Cells();
  Run("\"123\" Enter Esc");
  EXPECT_EQ(m.Cells(), before);
  EXPECT_EQ(WinCount, 0);
  EXPECT_TRUE(m.machine().Screen().IsCursorHidden());
}

TEST_F(PaymentTest, F2WithEmptyFieldsShowsTheMessageAndResumes) {
  Run("F2 screen Enter screen Esc");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(At(0, 13, 44, 32), "┌──────────────────────────────┐");
  EXPECT_EQ(At(0, 14, 49, 22), "YOU MUST PROVIDE INPUT");
  EXPECT_EQ(At(0, 15, 50, 20), "FOR ALL THREE FIELDS");
  EXPECT_EQ(At(0, 16, 47, 26), "Press any key to continue ");
  EXPECT_EQ(AttrAt(0, 14, 49), 0x4F);
  EXPECT_TRUE(shots[0].cursor_hidden());
  // Closed again: the payment line is as it was and the first field is edited.
  EXPECT_EQ(At(1, 14, 49, 22), std::string(22, ' '));
  EXPECT_EQ(At(1, kPaymentRow, kPaymentCol, 9), std::string(9, ' '));
  EXPECT_EQ(shots[1].cursor_row(), 7);
  EXPECT_EQ(shots[1].cursor_col(), 28);
  EXPECT_FALSE(shots[1].cursor_hidden());
}

TEST_F(PaymentTest, MessageLeavesAnEarlierPaymentAlone) {
  Run("\"10000\" Enter \"12\" Enter \"12\" F2 Home \"-5\" F2 Enter screen Esc");
  EXPECT_EQ(At(0, kPaymentRow, kPaymentCol, 9), "   888.49");
}

TEST_F(PaymentTest, FieldTextsAreRebuiltFromTheNumbers) {
  // 11 comes back as 11.00 in the first field; 12.6 payments as 13.
  Run("\"11\" Enter Enter \"12.6\" F2 Enter screen Esc");
  EXPECT_EQ(At(0, 7, 28, 9), "    11.00");
  EXPECT_EQ(At(0, 9, 33, 4), "13  ");  // the field being edited, left-aligned
}

struct HelpCase {
  const char* keys;  // reach the field and press F1
  int top;
  int title_col;
  const char* title;
  const char* first;
  const char* last;
  int last_row;
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.keys; }

class PaymentHelpTest : public PaymentTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(PaymentHelpTest, F1OpensTheHelpBesideTheField) {
  const HelpCase& c = GetParam();
  Run(std::string(c.keys) + " screen Enter screen Esc");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(At(0, c.top, 38, 1), "◄");
  EXPECT_EQ(AttrAt(0, c.top, 38), 0x20);
  EXPECT_EQ(At(0, c.top, 73, 1), "╗");
  EXPECT_EQ(At(0, c.top, c.title_col, static_cast<int>(std::string(c.title).size())), c.title);
  EXPECT_EQ(AttrAt(0, c.top, c.title_col), 0x2F);
  EXPECT_EQ(At(0, c.top + 1, 40, static_cast<int>(std::string(c.first).size())), c.first);
  EXPECT_EQ(At(0, c.last_row, 40, static_cast<int>(std::string(c.last).size())), c.last);
  EXPECT_EQ(AttrAt(0, c.top + 1, 40), 0x20);
  EXPECT_EQ(At(0, c.top + 7, 43, 27), " Press any key to continue ");
  EXPECT_EQ(AttrAt(0, c.top + 7, 43), 0x2F);
  // Closed: the payment window's right frame is back and the same field edited.
  EXPECT_EQ(At(1, c.top, 38, 1), "║");
  EXPECT_EQ(shots[1].cursor_row(), c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentHelpTest,
    ::testing::Values(HelpCase{"F1", 7, 46, "[ Principal Amount ]", "Enter the amount of the loan you",
                               "negative number.", 11},
                      HelpCase{"Enter F1", 8, 48, "[ Interest Rate ]", "Enter the interest rate for the",
                               "not enter a negative number.", 13},
                      HelpCase{"Up F1", 9, 47, "[ No. of Payments ]", "Enter the number of payments for",
                               "negative number.", 15}));

TEST_F(PaymentTest, F5OpensTheCalculatorBesideTheWindowAndReturnsToTheField) {
  Run("Enter Enter F5 screen \"12+\" Esc screen Esc");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(At(0, 5, 49, 26), "╔═════[ Calculator ]═════╗");
  EXPECT_EQ(At(0, 18, 49, 26), "╚═════[ Esc - Exit ]═════╝");
  EXPECT_EQ(AttrAt(0, 5, 49), 0x5F);
  EXPECT_EQ(AttrAt(0, 18, 74), 0x5F);
  EXPECT_TRUE(shots[0].cursor_hidden());
  // Back in the third field with the calculator gone.
  EXPECT_EQ(At(1, 5, 49, 26), std::string(26, ' '));
  EXPECT_EQ(shots[1].cursor_row(), 9);
  EXPECT_EQ(shots[1].cursor_col(), 33);
  EXPECT_FALSE(shots[1].cursor_hidden());
  EXPECT_EQ(CalcAccum, 12);  // kept for the next F5
}

TEST_F(PaymentTest, NumbersTooLargeShowAMessageAndKeepRunning) {
  // (1 + 999.99 / 1200) ^ 999 lies far beyond the real range.
  Run("\"500000\" Enter \"999.99\" Enter \"999\" F2 screen Enter screen F2 Enter Esc");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(At(0, 14, 50, 20), "NUMBERS TOO LARGE TO");
  EXPECT_EQ(At(0, 15, 52, 17), "COMPUTE A PAYMENT");
  EXPECT_EQ(AttrAt(0, 14, 50), 0x4F);
  EXPECT_EQ(At(1, kPaymentRow, kPaymentCol, 9), std::string(9, ' '));
  EXPECT_EQ(WinCount, 0);
}

TEST_F(PaymentTest, LargestPrincipalStillComputes) {
  // 146 payments at 100%: f = (13/12)^146 is about 118880, so the payment
  // is P/12 * f/(f-1) = 83333.3325 * (1 + 1/118879), about 83334.0335.
  Run("\"999999.99\" Enter \"100\" Enter \"146\" F2 screen Esc");
  EXPECT_EQ(At(0, kPaymentRow, kPaymentCol, 9), " 83334.03");
}

}  // namespace
}  // namespace qx415
