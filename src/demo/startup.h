#pragma once
// The demonstration's start-up: the console and the toolkit, the desktop,
// the splash window and the help line.

#include <cstdint>
#include <string>

namespace qx415 {

// Keyboard polls after which the splash closes by itself (the wait makes
// one more poll than this).
constexpr int16_t kSplashPolls = 25000;

// From the first instruction up to the main loop: leaves the full-screen
// window on top, the desktop drawn, the help line on row 25, the cursor
// hidden and the quit flag false.
void StartUp();

// The splash's second line: the adapter and the start-up video mode.
std::string AdapterLine(int16_t Adapter, int16_t Mode);

}  // namespace qx415
