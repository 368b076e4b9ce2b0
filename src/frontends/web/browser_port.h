#pragma once
// What the web front end needs from the page around it: the wall clock, a
// turn for the browser (the program's call stack set aside until the
// sleep ends), the canvas, the speaker and the page's test hook.

#include <cstdint>
#include <limits>

namespace qx415 {

class Machine;

class BrowserPort {
 public:
  static constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();

  virtual ~BrowserPort() = default;
  // Wall time in microseconds.
  virtual uint64_t WallNow() = 0;
  // Lets the browser run for `us` microseconds (0: one turn; kForever:
  // until input). With `wake_on_input` input from the page ends the sleep
  // early; returns whether it did.
  virtual bool Sleep(uint64_t us, bool wake_on_input) = 0;
  // Draws the screen on the canvas.
  virtual void Present(const Machine& m) = 0;
  virtual void Tone(bool on, uint32_t hz) = 0;
  // The program polls for input and nothing waits for it.
  virtual void Idle(const Machine& m) = 0;
};

}  // namespace qx415
