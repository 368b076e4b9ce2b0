#pragma once
// The terminal front end: a machine on a real-time clock whose screen is
// the user's terminal. Machine time follows wall time: when the program
// has run ahead of the clock in a wait, the front end shows the screen
// and sleeps on the terminal's input until the clock catches up; input is
// decoded and handed to the machine as it arrives, as the keyboard
// interrupt would.

#include <cstdint>

#include "frontends/terminal/input_router.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/pacer.h"
#include "frontends/terminal/renderer.h"
#include "frontends/terminal/tty.h"
#include "machine/frontend.h"

namespace qx415 {

class TerminalFrontEnd : public FrontEnd {
 public:
  TerminalFrontEnd(Tty& tty, const TermCaps& caps, bool utf8, DecoderOptions options);

  // Call once the machine exists, before the program runs.
  void Start(Machine& m);

  void InputPoll(Machine& m) override;
  void TimePassed(Machine& m, WaitKind kind) override;
  void Speaker(Machine& m, bool on, uint32_t hz) override;

 private:
  void Service(Machine& m);
  void Sleep(Machine& m, uint64_t wall, uint64_t us, bool wake_on_input);
  bool Pump(Machine& m);
  void DeliverDecoded(Machine& m);
  void DeliverBacklog(Machine& m);
  void Present(Machine& m, uint64_t wall);
  void TakeTerminalAgain(Machine& m);
  void MeasureTerminal();

  Tty& tty_;
  const TermCaps& caps_;
  Renderer renderer_;
  KeyDecoder decoder_;
  InputRouter router_;
  Pacer pacer_;
  ScreenFrame frame_;  // the screen as last captured
  uint64_t next_sync_ = 0;      // machine time of the next look at the clock
  uint64_t last_present_ = 0;   // wall time
  uint64_t last_pump_ = 0;      // wall time
};

}  // namespace qx415
