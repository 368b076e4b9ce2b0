#pragma once
// Answers a terminal sends to the program's questions, which arrive with
// the keys: DCS strings (ESC P ... ESC \) that answer a request for a
// setting (DECRQSS: ESC P 1 $ r ...), for a terminfo capability
// (XTGETTCAP: ESC P 1 + r ...) or for the terminal's version (ESC P > |
// ...), and the Primary Device Attributes (ESC [ ? ... c). None of them is
// a key: the key decoder drops them, however late they come.

#include <cstddef>
#include <string_view>

namespace qx415 {

struct ReplyScan {
  enum class Status {
    kNone,      // no answer starts here
    kPartial,   // the start of one, so far
    kComplete,  // one, `length` bytes long
  };
  Status status = Status::kNone;
  size_t length = 0;
  // What it answers, when complete.
  enum class Kind { kString, kDeviceAttributes };
  Kind kind = Kind::kString;
  std::string_view body;  // a string's text between its introducer and ST
};

// The answer at the start of `bytes` (which starts with ESC), if any.
ReplyScan ScanReply(std::string_view bytes);

}  // namespace qx415
