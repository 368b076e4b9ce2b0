#pragma once
// A recording of a run (a cast, an animated GIF), told of each change of
// the screen and each key typed, with its time on the recording's clock.

#include <cstdint>
#include <string>

#include <qx415/machine/pc_keys.h>
#include "frontends/vt/renderer.h"

namespace qx415 {

class Machine;

class Recording {
 public:
  virtual ~Recording() = default;
  // The machine's screen (captured in `frame`) differs from the one told
  // before; the first call brings the first screen.
  virtual void ScreenChanged(const Machine& m, const ScreenFrame& frame, uint64_t at_us) = 0;
  // A key was handed to the program.
  virtual void KeyTyped(PcKey /*key*/, uint64_t /*at_us*/) {}
  // The run ended at `at_us`: the recording is finished and its file
  // closed. False, with a one-line message, when it could not be written.
  virtual bool Finish(uint64_t at_us, std::string& error) = 0;
};

}  // namespace qx415
