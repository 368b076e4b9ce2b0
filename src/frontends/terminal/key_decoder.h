#pragma once
// Turns the bytes a terminal sends into PC keys, mouse reports and the
// two control requests (break and suspend). Knows the sequences of xterm
// and its kin (tmux, screen), the Linux console and rxvt: CSI and SS3
// forms, xterm's modifier parameters, rxvt's $ ^ @ endings and the Linux
// console's ESC [ [ A..E function keys. A lone ESC is the Esc key once no
// further byte has come for the escape delay.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/machine/pc_keys.h>

namespace qx415 {

// Families whose function-key numbering differs (Shift+F1 and on).
enum class TermFlavour { kXterm, kLinux, kRxvt };
TermFlavour FlavourOfTerm(std::string_view term);

// One mouse report, as the terminal gave it (SGR or X10 form).
struct MouseReport {
  int button = 0;  // 0 left, 1 middle, 2 right, 3 none (motion, X10 release)
  bool motion = false;
  bool wheel = false;  // then button 0 is up, 1 down
  bool release = false;
  int col = 1, row = 1;  // 1-based terminal cell
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

struct InputEvent {
  enum class Kind { kKey, kMouse, kBreak, kSuspend };
  Kind kind = Kind::kKey;
  PcKey key{0, 0};
  MouseReport mouse;

  static InputEvent Key(PcKey k) { return {Kind::kKey, k, {}}; }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct DecoderOptions {
  TermFlavour flavour = TermFlavour::kXterm;
  bool utf8 = true;  // bytes from 80h up are UTF-8 (else Latin-1)
  uint64_t escape_delay_us = 25000;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(DecoderOptions options = {}) : options_(options) {}

  // Bytes that arrived at machine time `now_us`.
  void Feed(std::string_view bytes, uint64_t now_us);
  // Every event that is complete at `now_us`. Keypad keys give digits
  // while `num_lock` is on, cursor keys otherwise.
  std::vector<InputEvent> Take(uint64_t now_us, bool num_lock);
  // An unfinished sequence waits for more bytes or for its deadline.
  bool Waiting() const { return !buffer_.empty(); }
  uint64_t Deadline() const { return last_feed_us_ + options_.escape_delay_us; }

 private:
  struct Step;
  Step Parse(size_t pos, bool timed_out, bool num_lock) const;
  Step ParseEscape(size_t pos, bool timed_out, bool num_lock) const;
  Step ParseCsi(size_t pos, bool num_lock) const;
  Step ParseSs3(size_t pos, bool num_lock) const;
  Step ParseUtf8(size_t pos, bool timed_out) const;

  DecoderOptions options_;
  std::string buffer_;
  uint64_t last_feed_us_ = 0;
};

// The PC key of a control or ASCII byte typed on its own (no ESC).
PcKey KeyForTypedByte(uint8_t b);
// Code page 437 byte for a Unicode character the PC can type (80h-FEh),
// or 0 when it has none.
uint8_t Cp437FromUnicode(char32_t u);

}  // namespace qx415
