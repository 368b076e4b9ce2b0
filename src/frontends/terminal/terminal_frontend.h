#pragma once
// The terminal front end: a machine on a real-time clock whose screen is
// the user's terminal. Machine time follows wall time: when the program
// has run ahead of the clock in a wait, the front end shows the screen
// and sleeps on the terminal's input until the clock catches up; input is
// decoded and handed to the machine as it arrives, as the keyboard
// interrupt would. While the program waits for input and nothing else
// (a key reader) and nothing of the front end's own is due, the process
// sleeps until input or a signal comes, with no time-out, and the
// machine's clock is then moved on to the wall clock.

#include <cstdint>
#include <string_view>

#include <qx415/machine/frontend.h>
#include "frontends/terminal/input_router.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/presentation_gate.h"
#include "frontends/terminal/terminal_port.h"
#include "frontends/vt/renderer.h"
#include "machine/pacer.h"

namespace qx415 {

class TerminalFrontEnd : public FrontEnd {
 public:
  TerminalFrontEnd(TerminalPort& port, const TermCaps& caps, bool utf8, DecoderOptions options,
                   ColourDepth depth = ColourDepth::kTheme16, Place place = Place::kCentre);

  // Call once the machine exists, before the program runs; `typed` is
  // input that came before (with the answers to a question at the start).
  void Start(Machine& m, std::string_view typed = {});

  // Leaves the cursor at the start of a fresh line below the screen, for
  // whatever the terminal shows once it is given back.
  void Finish();

  void InputPoll(Machine& m) override;
  void TimePassed(Machine& m, WaitKind kind) override;
  void Working(Machine& m) override;
  void Speaker(Machine& m, bool on, uint32_t hz) override;

 private:
  void NoteCallback(const Machine& m);
  uint64_t EarliestPresentation() const;
  void HandleSignalsAndDueInput(Machine& m);
  void KeepPace(Machine& m, bool polling);
  bool NothingPending(const Machine& m) const;
  void WaitForInput(Machine& m);
  uint64_t AllowedLead(bool polling, bool changed) const;
  // What ends a sleep besides its time: nothing (a pause or a countdown
  // paced to the clock), input (a wait that counts its polls), or input
  // with the machine's clock following the wall clock (a key reader).
  enum class Sleep { kTimed, kPolling, kKeyWait };
  bool SleepUntil(Machine& m, uint64_t until, Sleep kind, uint64_t earliest);
  void BringClockLevel(Machine& m);
  bool ReadAndDeliverInput(Machine& m);
  bool Holding() const;
  void DeliverDecoded(Machine& m);
  void Queue(const InputEvent& e);
  void DeliverBacklog(Machine& m);
  uint64_t PresentWhenDue(Machine& m, uint64_t wall, uint64_t earliest = 0);
  void PresentNow(Machine& m, uint64_t wall);
  void WriteFrame(uint64_t wall);
  void Suspend(Machine& m);
  void TakeTerminalAgain(Machine& m);
  void MeasureTerminal();

  TerminalPort& port_;
  const TermCaps& caps_;
  Renderer renderer_;
  KeyDecoder decoder_;
  InputRouter router_;
  Pacer pacer_;
  PresentationGate gate_;
  ScreenFrame frame_;  // the screen as last captured
  bool input_since_present_ = false;
  bool dropping_ = false;                           // the backlog is full and input is being dropped
  uint64_t next_sync_ = 0;                          // machine time of the next look at the clock
  uint64_t last_callback_ = 0, changed_after_ = 0;  // machine times
  uint64_t last_input_read_ = 0;                    // wall time
};

}  // namespace qx415
