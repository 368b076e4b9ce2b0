#pragma once
// The browser port of the page: the clock, sleeps and the canvas through
// the page's JavaScript (window.qx415's module), the program's stack set
// aside by Asyncify while the browser has its turn.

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

  // The machine whose screen the canvas shows, for redraws in another
  // phase of blinking; none once its run is over.
  void Show(const Machine* m) { shown_ = m; }
  void Redraw(BlinkPhase phase);

 private:
  void Draw(const Machine& m, BlinkPhase phase);

  const Cp437Font& font_;
  const Machine* shown_ = nullptr;
  std::vector<uint8_t> rgba_;
};

}  // namespace qx415
