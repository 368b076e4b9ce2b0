#pragma once
// The web front end: a machine on the browser's clock, shown on a canvas.
// Machine time follows wall time: when the program has run ahead of the
// clock in a wait, the screen is drawn and the browser gets its turn
// until the clock catches up. Keys, pointer and wheel from the page wait
// in a backlog and reach the machine at its next call, as the keyboard
// interrupt and the mouse would deliver them.
//
// A program waiting for a key (the machine says so: GetKey, the BIOS key
// read) waits for input and for nothing else: the browser gets its turn
// until input comes, using no time at all, and the machine's clock is
// then put level with the wall clock. Other polling waits (counted ones
// such as a splash screen's) keep in step with the clock. Long work (a
// large file read) gives the browser its turn as often as a wait does.

#include <cstdint>
#include <deque>
#include <vector>

#include <qx415/machine/frontend.h>
#include <qx415/machine/pc_keys.h>
#include "frontends/web/browser_port.h"
#include "machine/pacer.h"

namespace qx415 {

// Exit status of a run that the page ended (to start it again).
constexpr int kStoppedByPage = 130;

class WebFrontEnd : public FrontEnd {
 public:
  static constexpr uint64_t kSyncStepUs = 1000;  // machine time between looks at the clock
  static constexpr uint64_t kFrameUs = 16000;    // a running program's screen is drawn this often
  static constexpr uint64_t kTurnUs = 50000;     // the page never goes longer without a turn

  explicit WebFrontEnd(BrowserPort& port) : port_(port) {}

  // Call once the machine exists, before the program runs.
  void Start(Machine& m);

  // From the page, between two calls of the program. Pointer positions
  // are in mouse driver units (8 a cell) from the screen's top left.
  void Key(PcKey key);
  void Pointer(int x_units, int y_units);
  void Buttons(uint16_t state);  // bit 0 left, bit 1 right
  void Wheel(bool up);
  // Ends the run at the program's next call.
  void Stop() { stop_ = true; }
  bool HasBacklog() const { return !backlog_.empty(); }

  void InputPoll(Machine& m) override;
  void TimePassed(Machine& m, WaitKind kind) override;
  void Working(Machine& m) override;
  void Speaker(Machine& m, bool on, uint32_t hz) override;

 private:
  // The screen as drawn last: cells, mode and cursor.
  struct Shown {
    std::vector<uint8_t> cells;  // characters and attributes
    uint8_t mode = 0, cursor_row = 0, cursor_col = 0, cursor_start = 0, cursor_end = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  static Shown Snapshot(const Machine& m);

  struct PageEvent {
    enum class Kind { kKey, kPointer, kButtons, kWheel } kind;
    PcKey key{0, 0};
    int x = 0, y = 0;
    uint16_t buttons = 0;
  };

  void Service(Machine& m);
  void Deliver(Machine& m);
  bool DeliverOne(Machine& m, const PageEvent& e);
  bool NothingWaiting(const Machine& m) const;
  void WaitForInput(Machine& m);
  bool Sleep(uint64_t us, bool wake_on_input);
  bool Changed(const Machine& m);
  void Present(const Machine& m, uint64_t wall);

  BrowserPort& port_;
  Pacer pacer_;
  std::deque<PageEvent> backlog_;
  Shown shown_;
  bool stop_ = false;
  uint64_t next_sync_ = 0;                     // machine time of the next look at the clock
  uint64_t last_present_ = 0, last_turn_ = 0;  // wall times
  bool pointer_known_ = false;
  int pointer_x_ = 0, pointer_y_ = 0;
  uint16_t buttons_ = 0;
};

}  // namespace qx415
