#pragma once
// The loan payment calculator of the Demos menu: a form of principal,
// yearly rate and number of payments, help on F1, the monthly payment on
// F2 and the pop-up calculator on F5.

#include <cstdint>

namespace qx415 {

void ShowPayment();
// The help window for field 1, 2 or 3, beside that field.
void PaymentHelp(int16_t Field);
// Writes the monthly payment on the payment line of the payment window,
// or shows a message when an input is missing or the numbers are too
// large to compute with.
void ComputePayment(double Principal, double Rate, int16_t Payments);
// The message that all three fields need input.
void PaymentMessage();

}  // namespace qx415
