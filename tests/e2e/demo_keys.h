#pragma once
// The key sequences that lead qx415-headless runs of the demonstration
// to each of its demonstrations; their dumps are read as ScreenViews.

#include "support/spawn_headless.h"

namespace qx415::testing {

// The splash key (discarded), then the Demos pull-down by its hot letter.
inline constexpr const char* kToDemos = "\"x\" \"d\" ";
inline constexpr const char* kToListFile = "\"x\" \"d\" \"l\" ";
inline constexpr const char* kToDosPage = "\"x\" \"d\" \"d\" ";
inline constexpr const char* kToPayment = "\"x\" \"d\" \"f\" ";

}  // namespace qx415::testing
