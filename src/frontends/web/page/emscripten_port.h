#pragma once
// The browser port of the page: the clock, sleeps and the canvas through
// the page's JavaScript (Module.page, web/page.js), the program's stack
// set aside by Asyncify while the browser has its turn.
//
// Each picture goes to the page with what the page blinks by itself: the
// cursor's cell as it looks with the cursor (the page lays it over the
// screen and blinks it without a timer), and, when characters blink, the
// screen in their dark phase with the runs of blinking cells (the page
// redraws just those cells at the blink rate).

#include <cstdint>
#include <vector>

#include "frontends/png/screen_picture.h"
#include "frontends/web/browser_port.h"

namespace qx415 {

class EmscriptenPort : public BrowserPort {
 public:
  explicit EmscriptenPort(const Cp437Font& font) : font_(font) {}

  uint64_t WallNow() override;
  bool Sleep(uint64_t us, bool wake_on_input) override;
  void Present(const Machine& m) override;
  void Tone(bool on, uint32_t hz) override;
  void Idle(const Machine& m) override;

  // For the page's tests: the program fails at the end of its next sleep
  // as a fault would make it fail (kTrap: a WebAssembly trap; kMemory: an
  // allocation larger than the browser gives).
  enum class Fault { kNone, kTrap, kMemory };
  void FailAfterSleep(Fault f) { fault_ = f; }

 private:
  void RaiseFault();

  const Cp437Font& font_;
  Fault fault_ = Fault::kNone;
  std::vector<uint8_t> screen_, cursor_, dark_;  // RGBA
  std::vector<int> runs_;                        // row, column, count of each run
  std::vector<uint8_t> hoard_;                   // what Fault::kMemory asks for
};

}  // namespace qx415
