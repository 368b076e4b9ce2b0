#pragma once
// The Windows console front end: a machine on a real-time clock whose
// screen is a console screen buffer of its own. Each presentation writes
// only the rectangles of cells that changed (a band of rows, from the
// first changed column to the last) and places and shapes the cursor as
// the BIOS has it; keys, the mouse and window-size changes come as the
// console's input records. Machine time follows wall time as in the
// terminal; while the program waits for input and nothing else, the
// process sleeps on the console with no time-out. A window smaller than
// the screen shows a notice instead, and keys typed meanwhile wait.
// Ctrl+C and Ctrl+Break end the program the moment they come, whatever
// waits before them, during long work too.

#include <cstdint>
#include <string>
#include <vector>

#include <qx415/machine/frontend.h>
#include "frontends/console/console_input.h"
#include "frontends/console/console_port.h"
#include "frontends/terminal/input_router.h"
#include "frontends/terminal/presentation_gate.h"
#include "frontends/vt/renderer.h"
#include "machine/pacer.h"

namespace qx415 {

// The console cells of a screen frame: characters as Unicode, colour
// attributes as they are (the console has no blinking, so bit 7 is
// dropped), a monochrome display's as its grey, bright, underlined and
// reverse cells; into `out`, reusing its storage.
void ConsoleCells(const ScreenFrame& f, std::vector<ConsoleCell>& out);
// The rectangles where two pictures of the same size differ: one per band
// of consecutive changed rows, from the leftmost changed column to the
// rightmost.
std::vector<ConsoleRect> ChangedRects(const std::vector<ConsoleCell>& before,
                                      const std::vector<ConsoleCell>& after, int rows, int cols);

class ConsoleFrontEnd : public FrontEnd {
 public:
  explicit ConsoleFrontEnd(ConsolePort& port);

  // Call once the machine exists, before the program runs.
  void Start(Machine& m);

  void InputPoll(Machine& m) override;
  void TimePassed(Machine& m, WaitKind kind) override;
  void Working(Machine& m) override;
  void Speaker(Machine& m, bool on, uint32_t hz) override;

 private:
  void HandleNews(Machine& m);
  void KeepPace(Machine& m, bool polling);
  bool NothingPending(const Machine& m) const;
  void WaitForInput(Machine& m);
  bool SleepUntil(Machine& m, uint64_t until, bool ends_on_input);
  void ReadAndDeliverInput(Machine& m);
  void Take(Machine& m, const ConsoleEvent& e);
  void DeliverBacklog(Machine& m);
  void Capture(const Machine& m);
  uint64_t PresentWhenDue(uint64_t wall);
  void Present(uint64_t wall, bool all);
  void PlaceCursor(bool always);
  void ShowNotice(const ScreenFrame& f);
  void Measure();
  bool Holding() const { return rows_ < frame_.rows || cols_ < frame_.cols; }

  ConsolePort& port_;
  InputRouter router_;
  ConsoleMouse mouse_;
  Pacer pacer_;
  PresentationGate gate_;
  ScreenFrame frame_;               // the screen as last captured
  std::vector<ConsoleCell> cells_;  // its console cells
  std::vector<ConsoleCell> shown_;  // what the console shows of the screen
  int shown_rows_ = 0, shown_cols_ = 0;
  std::string notice_;  // the notice shown, if any
  bool cursor_known_ = false;
  bool cursor_visible_ = false;
  int cursor_percent_ = 0, cursor_row_ = -1, cursor_col_ = -1;
  int rows_ = 25, cols_ = 80;  // the console window's size
  bool input_since_present_ = false;
  uint64_t next_sync_ = 0;        // machine time of the next look at the clock
  uint64_t last_input_read_ = 0;  // wall time
};

}  // namespace qx415
