/*
 * Computes a loan's monthly payment from a form of three fields. ShowPayment owns the window and
 * the loop: it turns the numbers into field texts, lets InputForm edit them, reads them back and
 * acts on the key that ended the form, until that key is Esc. PaymentHelp and the messages open
 * windows of their own, while ComputePayment writes its result straight into the payment window,
 * which therefore has to be open when it is called.
 */
#include "demo/payment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

#include <qx415/entry/calculator.h>
#include <qx415/entry/field_editor.h>
#include <qx415/entry/form_input.h>
#include <qx415/input/keys.h>
#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/shared/numbers.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "demo/press_any_key.h"

namespace qx415 {

namespace {

// A new exit key needs a place in FormLeft as well as in the switch of ShowPayment; otherwise the
// form just starts again.
constexpr int16_t kExitEsc = 0, kExitHelp = key::kF1, kExitCompute = key::kF2, kExitCalculator = key::kF5;

// Window columns 21 to 30: the payment's nine columns and the last one of
// the interior, which the largest payments the fields allow reach.
constexpr size_t kPaymentRoom = 10;

// The order is principal, rate, number of payments, and the values array and kHelp follow it too.
const std::array<FieldSpec, 3> kSpecs = {"N0221092", "N0324062", "N0426040"};

struct HelpText {
  const char* title;
  std::initializer_list<const char*> lines;
};

// PaymentHelp indexes this with Field - 1. Its window is 8 rows high with the frame, so an entry
// has room for at most six lines.
const std::array<HelpText, 3> kHelp = {{
    {"[ Principal Amount ]",
     {"Enter the amount of the loan you", "wish to calulate.  The format is", "######.##.  do not enter a",
      "negative number."}},
    {"[ Interest Rate ]",
     {"Enter the interest rate for the", "the loan you wish to calculate.", "The format is ##.##.  Where 11%",
      "would be entered as 11.00.  do", "not enter a negative number."}},
    {"[ No. of Payments ]",
     {"Enter the number of payments for", "the loan you wish to calulate.", "The format is ####.  Enter the",
      "actual number of payments not the", "number of years.  do not enter a", "negative number."}},
}};

// A white on red window with two lines of message, closed by any key.
void MessageWindow(const char* first, const char* second) {
  OpenWindow(13, 44, 5, 32, MakeAttr(15, 4), MakeAttr(15, 4), 1, 0x08, 1, 0);
  CenterWin(1, first);
  CenterWin(2, second);
  CenterWin(3, "Press any key to continue ");
  WaitForAnyKey();
  CloseWindow();
}

bool AllInRange(std::initializer_list<double> values) {
  for (double v : values)
    if (!InRealRange(v)) return false;
  return true;
}

// Zero becomes an empty text, so a field without input shows blank and not as 0.00.
std::string FieldText(double v, int16_t width, int16_t decimals) {
  return v == 0 ? std::string() : FormatNumber(v, width, decimals);
}

// With any other exit code ShowPayment goes straight back into the form, keeping the texts as they
// are.
bool FormLeft(int16_t exit_code) {
  return exit_code == kExitEsc || exit_code == kExitHelp || exit_code == kExitCompute ||
         exit_code == kExitCalculator;
}

void DrawPaymentWindow() {
  OpenWindow(5, 7, 14, 32, MakeAttr(0, 3), MakeAttr(0, 3), 2, 0x08, 1, 0);
  TitleWindow(2, MakeAttr(15, 3), "[ Payment Calculator ]");
  TitleWindow(5, MakeAttr(15, 3), "[ Esc - Exit ]");
  // The labels of rows 2 to 4 belong to the form's fields; row 5 is the line that ComputePayment
  // fills in.
  WriteWin(2, 2, "Principal Amount:");
  WriteWin(3, 2, "   Interest Rate:");
  WriteWin(4, 2, " No. of Payments:");
  WriteWin(5, 2, "         Payment:");
  CenterWin(7, "F1 - Help             ");
  CenterWin(8, "F2 - Calculate Payment");
  CenterWin(9, "F5 - Pop-up Calculator");
}

}  // namespace

void ShowPayment() {
  double principal = 0, rate = 0;
  int16_t payments = 0;
  std::array<std::string, 3> values{};
  int16_t current = 1;
  int16_t exit_code = kExitEsc;
  DrawPaymentWindow();
  do {
    // Rebuilt from the numbers in each round, so a text that could not be read comes back as a
    // blank field.
    values[0] = FieldText(principal, 9, 2);
    values[1] = FieldText(rate, 9, 2);
    values[2] = payments == 0 ? std::string() : FormatInteger(payments, 4);
    CursorNormal();
    do {
      InputForm(kSpecs, values, 3, exit_code, current, true, MakeAttr(3, 0), MakeAttr(0, 3));
    } while (!FormLeft(exit_code));
    CursorHidden();
    // Done for every exit key, so that help or the calculator does not lose what was typed. The
    // field number in current survives the round as well.
    ReadNumber(values[0], principal);  // a text that does not read gives 0
    ReadNumber(values[1], rate);
    ReadInteger(values[2], payments);
    switch (exit_code) {
      case kExitHelp: PaymentHelp(current); break;
      case kExitCompute: ComputePayment(principal, rate, payments); break;
      case kExitCalculator: PopCalc(5, 49, static_cast<uint8_t>(MakeAttr(15, 5)), 1); break;
      default: break;
    }
  } while (exit_code != kExitEsc);
  CloseWindow();
}

void ComputePayment(double Principal, double Rate, int16_t Payments) {
  // Written as negated comparisons so that a NaN is turned away too. A rate of zero counts as
  // missing input.
  if (!(Principal > 0) || Payments <= 0 || !(Rate > 0)) {
    PaymentMessage();
    return;
  }
  // Yearly percent to monthly fraction: 12 gives 0.01. With a principal of 1000 and 12 payments, f
  // is about 1.126825, owed 11.26825 and payment 88.8488; adding half a cent and cutting to whole
  // cents gives 8885, shown as 88.85.
  const double r = Rate / 1200;
  const double f = Power(1 + r, Payments);
  const double interest = r * f;
  const double owed = interest * Principal;
  // A rate too small to lift 1 + r above 1 makes the divisor zero; the check on f below keeps such
  // a result off the screen.
  const double payment = owed / (f - 1);
  const double cents = (payment + 0.005) * 100;
  // The rate and count the fields allow can take (1 + r)^n, or the
  // products after it, beyond the real range.
  if (!AllInRange({f, interest, owed, payment, cents}) || f <= 1) {
    MessageWindow("NUMBERS TOO LARGE TO", "COMPUTE A PAYMENT");
    return;
  }
  // Blanks up to the interior's edge wipe out the tenth digit an earlier,
  // larger payment may have left there.
  std::string text = FormatNumber(std::trunc(cents) / 100, 9, 2);
  // Taking the larger of the two lengths means that a longer text is padded no further but never
  // cut.
  text.resize(std::max(text.size(), kPaymentRoom), ' ');
  // The column comes first here, whereas WriteWin takes the row first.
  SetCursor(21, 5);
  ConsoleWrite(text);
}

void PaymentHelp(int16_t Field) {
  if (Field < 1 || Field > static_cast<int16_t>(kHelp.size())) return;
  const HelpText& help = kHelp[Field - 1];
  // Puts the help window's top line level with the field. The payment window's frame starts on
  // screen row 5, so field 1, on window row 2, lies on screen row 7, and field 3 on row 9.
  const int16_t top = static_cast<int16_t>(Field + 6);
  OpenWindow(top, 38, 8, 36, MakeAttr(0, 2), MakeAttr(0, 2), 2, 0x08, 1, 0);
  // Has to follow OpenWindow, because it replaces the top left corner of the frame just drawn.
  PutStr(top, 38, "\x11", MakeAttr(0, 2));  // points at the field
  TitleWindow(2, MakeAttr(15, 2), help.title);
  int16_t row = 1;
  for (const char* line : help.lines) WriteWin(row++, 2, line);
  TitleWindow(5, MakeAttr(15, 2), " Press any key to continue ");
  WaitForAnyKey();
  CloseWindow();
}

void PaymentMessage() { MessageWindow("YOU MUST PROVIDE INPUT", "FOR ALL THREE FIELDS"); }

}  // namespace qx415
