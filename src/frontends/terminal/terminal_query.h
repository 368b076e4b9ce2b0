#pragma once
// The one question the program may ask its terminal at the start, when
// TERM's entry has fewer than 256 colours and nothing else tells: does it
// keep a 24-bit background, and a background from the 256-colour
// palette? Each is set and then asked back with DECRQSS; a Primary Device
// Attributes request behind them is answered by nearly every terminal
// and, since answers come in order, says that nothing more will come. So
// a terminal costs one round trip, and one that answers nothing at most
// the wait. It is asked on the alternate screen before anything is drawn:
// whatever a terminal might print of it is cleared with the first screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_port.h"
#include "frontends/vt/colours.h"

namespace qx415 {

// The bytes of the question.
std::string ColourQuery();

struct QueryAnswer {
  std::optional<ColourDepth> depth;  // what the answers show, if they show more than 8 colours
  bool finished = false;             // the device attributes came: nothing more will
  std::string typed;                 // input that came with the answers, in order, for the program
};

// Takes the terminal's bytes as they come and sorts answers from typing.
class QueryReader {
 public:
  void Feed(std::string_view bytes);
  // The answer so far; at the end, what is left over counts as typed.
  QueryAnswer Finish();
  bool finished() const { return answer_.finished; }

 private:
  void Scan();
  void TakeSettings(std::string_view report);

  std::string pending_;
  QueryAnswer answer_;
};

// Asks the terminal and waits for the answers at most `wait_us`.
QueryAnswer AskColourDepth(TerminalPort& port, uint64_t wait_us);

// How long a terminal that answers nothing may hold the start.
constexpr uint64_t kQueryWaitUs = 40000;

}  // namespace qx415
