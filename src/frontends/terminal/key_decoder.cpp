#include "frontends/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include <qx415/shared/cp437.h>
#include "frontends/terminal/terminal_replies.h"
#include "shared/utf8.h"

namespace qx415 {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr size_t kLongestSequence = 32;

struct Mods {
  bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + (1 Shift | 2 Alt | 4 Ctrl | 8 Meta).
Mods ModsFromParam(int param) {
  Mods m;
  // 0 stands for a missing parameter and 1 for no modifier. A 5 leaves bits 4, which is Ctrl; Meta
  // counts as Alt.
  if (param < 2) return m;
  const int bits = param - 1;
  m.shift = bits & 1;
  m.alt = (bits & 2) || (bits & 8);
  m.ctrl = bits & 4;
  return m;
}

// Cursor-pad keys with the codes a PC gives plain, with Ctrl, with Alt.
enum class Pad { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel };

PcKey PadKey(Pad pad, Mods m) {
  struct Codes {
    uint8_t plain, ctrl, alt;
  };
  static constexpr std::array<Codes, 10> codes = {{
      {scan::kUp, 0x8D, 0x98},
      {scan::kDown, 0x91, 0xA0},
      {scan::kLeft, scan::kCtrlLeft, 0x9B},
      {scan::kRight, scan::kCtrlRight, 0x9D},
      {scan::kHome, 0x77, 0x97},
      {scan::kEnd, 0x75, 0x9F},
      {scan::kPgUp, 0x84, 0x99},
      {scan::kPgDn, 0x76, 0xA1},
      {scan::kIns, 0x92, 0xA2},
      {scan::kDel, 0x93, 0xA3},
  }};
  const Codes& c = codes[static_cast<size_t>(pad)];
  // The BIOS looks at Alt before Ctrl; Shift leaves these keys as they are.
  return Extended(m.alt ? c.alt : m.ctrl ? c.ctrl : c.plain);
}

// F1-F12; F11 and F12 have the enhanced keyboard's codes.
PcKey FKey(int n, Mods m) {
  // A key code reflects one modifier only: Alt wins over Ctrl, and Ctrl over Shift.
  const Modifier mod = m.alt     ? Modifier::kAlt
                       : m.ctrl  ? Modifier::kCtrl
                       : m.shift ? Modifier::kShift
                                 : Modifier::kNone;
  if (n <= 10) return FunctionKey(n, mod);
  // 0 for F11 and 1 for F12, added to the first code of each pair: Shift+F12 is 0x87 + 1 = 0x88.
  const int i = n - 11;
  switch (mod) {
    case Modifier::kNone: return Extended(static_cast<uint8_t>(0x85 + i));
    case Modifier::kShift: return Extended(static_cast<uint8_t>(0x87 + i));
    case Modifier::kCtrl: return Extended(static_cast<uint8_t>(0x89 + i));
    case Modifier::kAlt: return Extended(static_cast<uint8_t>(0x8B + i));
  }
  return Extended(0);
}

std::optional<Pad> PadOfFinal(uint8_t final) {
  switch (final) {
    case 'A': return Pad::kUp;
    case 'B': return Pad::kDown;
    case 'C': return Pad::kRight;
    case 'D': return Pad::kLeft;
    case 'H': return Pad::kHome;
    case 'F': return Pad::kEnd;
    default: return std::nullopt;
  }
}

// The key of ESC [ n ~ (and rxvt's ESC [ n $, ^, @).
std::optional<PcKey> NumberedKey(int n, Mods m, TermFlavour flavour) {
  switch (n) {
    case 1:
    case 7: return PadKey(Pad::kHome, m);
    case 2: return PadKey(Pad::kIns, m);
    case 3: return PadKey(Pad::kDel, m);
    case 4:
    case 8: return PadKey(Pad::kEnd, m);
    case 5: return PadKey(Pad::kPgUp, m);
    case 6: return PadKey(Pad::kPgDn, m);
    default: break;
  }
  // The numbering has gaps: 11 to 15 are F1 to F5, 17 to 21 are F6 to F10, and 16 and 22 are no
  // keys.
  if (n >= 11 && n <= 15) return FKey(n - 10, m);
  if (n >= 17 && n <= 21) return FKey(n - 11, m);
  // The VT220 numbers from 23 on: rxvt counts Shift+F1 as F11, the others
  // count it as F13.
  static constexpr std::array<int, 10> shifted = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  // Where the shifted numbers begin in the table. For rxvt, 23 is index 0 and gives Shift+F1; for
  // the others 25 is index 2 and gives Shift+F1, while 23 and 24 are left for the test after the
  // loop.
  const int first = flavour == TermFlavour::kRxvt ? 0 : 2;
  for (size_t i = first; i < shifted.size(); ++i) {
    if (shifted[i] != n) continue;
    Mods with_shift = m;
    with_shift.shift = true;
    return FKey(static_cast<int>(i - first) + 1, with_shift);
  }
  // Must follow the loop: with rxvt, 23 and 24 have already been taken as Shift+F1 and Shift+F2.
  if (n == 23 || n == 24) return FKey(n - 12, m);
  return std::nullopt;
}

// Keypad keys in application mode (SS3 p..y and friends): digits while
// Num Lock is on, the cursor pad otherwise, as on a PC keypad.
std::optional<PcKey> KeypadKey(uint8_t final, bool num_lock) {
  struct Digit {
    uint8_t final;
    char ch;
    uint8_t scan;
    int pad;  // Pad index with Num Lock off, -1 for none
  };
  static constexpr std::array<Digit, 11> digits = {{
      {'p', '0', 0x52, static_cast<int>(Pad::kIns)},
      {'q', '1', 0x4F, static_cast<int>(Pad::kEnd)},
      {'r', '2', 0x50, static_cast<int>(Pad::kDown)},
      {'s', '3', 0x51, static_cast<int>(Pad::kPgDn)},
      {'t', '4', 0x4B, static_cast<int>(Pad::kLeft)},
      {'u', '5', 0x4C, -1},
      {'v', '6', 0x4D, static_cast<int>(Pad::kRight)},
      {'w', '7', 0x47, static_cast<int>(Pad::kHome)},
      {'x', '8', 0x48, static_cast<int>(Pad::kUp)},
      {'y', '9', 0x49, static_cast<int>(Pad::kPgUp)},
      {'n', '.', 0x53, static_cast<int>(Pad::kDel)},
  }};
  for (const Digit& d : digits) {
    if (d.final != final) continue;
    // The keypad's own scan code goes with the digit, so a program can tell it from the digit in
    // the top row.
    if (num_lock) return PcKey{static_cast<uint8_t>(d.ch), d.scan};
    // The 5 key has no cursor function, so without Num Lock it gives nothing.
    if (d.pad < 0) return std::nullopt;
    return PadKey(static_cast<Pad>(d.pad), {});
  }
  // Apart from the 5, these keys give the same code whatever Num Lock says.
  switch (final) {
    case 'E': return num_lock ? std::optional<PcKey>(PcKey{'5', 0x4C}) : std::nullopt;  // keypad 5
    case 'M': return PcKey{0x0D, scan::kEnter};
    case 'j': return PcKey{'*', 0x37};
    case 'k': return PcKey{'+', 0x4E};
    case 'l': return PcKey{',', 0x33};
    case 'm': return PcKey{'-', 0x4A};
    case 'o': return PcKey{'/', 0x35};
    case 'X': return PcKey{'=', 0x0D};
    default: return std::nullopt;
  }
}

// Alt with a key that types a character: letters, digits, - and =.
std::optional<PcKey> AltKey(uint8_t c) {
  if (const auto k = AltLetter(static_cast<char>(c))) return k;
  // The codes run on from 1 to 9 and then 0: Alt+1 is 0x78, Alt+9 is 0x80 and Alt+0 is 0x81.
  if (c >= '1' && c <= '9') return Extended(static_cast<uint8_t>(0x78 + (c - '1')));
  if (c == '0') return Extended(0x81);
  if (c == '-') return Extended(0x82);
  if (c == '=') return Extended(0x83);
  if (c == 0x7F || c == 0x08) return Extended(scan::kBackspace);
  return std::nullopt;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Parameters of a CSI sequence: numbers separated by ';', 0 when empty.
std::vector<int> SplitParams(std::string_view s) {
  // Starts with one 0, so the result is never empty and callers may read p[0] unchecked. "1;5"
  // gives 1 and 5, ";5" gives 0 and 5.
  std::vector<int> out(1, 0);
  for (char c : s) {
    if (c == ';') {
      out.push_back(0);
    } else if (IsDigit(static_cast<uint8_t>(c)) && out.back() < 100000) {
      // Digits are ignored once a value reaches 100000, so it stays below 1000000 and cannot
      // overflow an int. Characters other than digits and ';' are skipped.
      out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

// The button byte of a mouse report (less its 32 in X10's form): the
// button in bits 0-1, motion in bit 5, the wheel in bit 6.
MouseReport MouseOfButtonByte(int cb, int col, int row) {
  MouseReport r;
  r.button = cb & 3;
  r.motion = (cb & 32) != 0;
  r.wheel = (cb & 64) != 0;
  r.col = col;
  r.row = row;
  return r;
}

// X10's b x y, each plus 32; a release is button 3 without motion.
MouseReport X10Report(std::string_view bxy) {
  auto value = [&](size_t k) { return static_cast<uint8_t>(bxy[k]) - 32; };
  MouseReport r = MouseOfButtonByte(value(0), value(1), value(2));
  r.release = r.button == 3 && !r.motion && !r.wheel;
  return r;
}

// SGR's b ; x ; y before M (pressed) or m (released).
std::optional<MouseReport> SgrReport(std::string_view params, uint8_t final) {
  if (final != 'M' && final != 'm') return std::nullopt;
  const std::vector<int> p = SplitParams(params);
  if (p.size() != 3) return std::nullopt;
  MouseReport r = MouseOfButtonByte(p[0], p[1], p[2]);
  r.release = final == 'm';
  return r;
}

InputEvent MouseEvent(const MouseReport& r) { return {InputEvent::Kind::kMouse, {}, r}; }

bool IsCsiFinal(uint8_t c) { return c == '$' || (c >= 0x40 && c <= 0x7E); }

// Where a CSI sequence's parameter and intermediate bytes from `from`
// end: at the final byte, at a byte that has no place there, after the
// longest sequence we take, or at the end of what came.
size_t CsiParamsEnd(std::string_view seq, size_t from) {
  size_t j = from;
  while (j < seq.size() && j - from < kLongestSequence) {
    const uint8_t c = static_cast<uint8_t>(seq[j]);
    if (IsCsiFinal(c) || c < 0x20 || c > 0x3F) break;
    ++j;
  }
  return j;
}

// The key of a CSI sequence with parameters `p` that ends in `final`.
std::optional<PcKey> CsiKey(uint8_t final, const std::vector<int>& p, bool num_lock, TermFlavour flavour) {
  const Mods mods = ModsFromParam(p.size() > 1 ? p[1] : 0);
  if (const auto pad = PadOfFinal(final)) return PadKey(*pad, mods);
  switch (final) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S':  // xterm's modified F1-F4: ESC [ 1 ; m P
      return FKey(final - 'P' + 1, mods);
    case 'Z': return Extended(scan::kTab);  // Shift+Tab
    case 'E':
    case 'G':  // keypad 5 (xterm, Linux console)
      return KeypadKey('E', num_lock);
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt Shift+arrows
      return PadKey(*PadOfFinal(static_cast<uint8_t>(final - 'a' + 'A')), {});
    case '~': return NumberedKey(p[0], mods, flavour);
    case '$': return NumberedKey(p[0], {.shift = true, .alt = false, .ctrl = false}, flavour);
    case '^': return NumberedKey(p[0], {.shift = false, .alt = false, .ctrl = true}, flavour);
    case '@': return NumberedKey(p[0], {.shift = true, .alt = false, .ctrl = true}, flavour);
    default: return std::nullopt;
  }
}

// The Linux console's F1-F5: ESC [ [ A..E.
std::optional<PcKey> LinuxFunctionKey(uint8_t f) {
  if (f >= 'A' && f <= 'E') return FunctionKey(f - 'A' + 1);
  return std::nullopt;
}

}  // namespace

// The outcome of parsing at one position. With kNeedMore the length is 0 and nothing is consumed;
// a kDone step without events discards its bytes.
struct KeyDecoder::Step {
  enum class Status { kDone, kNeedMore };
  Status status = Status::kDone;
  size_t length = 0;  // bytes used
  std::vector<InputEvent> events;

  static Step NeedMore() { return {Status::kNeedMore, 0, {}}; }
  static Step Drop(size_t n) { return {Status::kDone, n, {}}; }
  static Step One(size_t n, InputEvent e) { return {Status::kDone, n, {e}}; }
  static Step Key(size_t n, PcKey k) { return One(n, InputEvent::Key(k)); }
  static Step MaybeKey(size_t n, std::optional<PcKey> k) { return k ? Key(n, *k) : Drop(n); }
};

TermFlavour FlavourOfTerm(std::string_view term) {
  // rfind from position 0 is a prefix test, so rxvt-unicode counts as rxvt too.
  if (term.rfind("rxvt", 0) == 0) return TermFlavour::kRxvt;
  if (term.rfind("linux", 0) == 0) return TermFlavour::kLinux;
  return TermFlavour::kXterm;
}

PcKey KeyForTypedByte(uint8_t b) {
  switch (b) {
    case 0x00: return PcKey{0x00, 0x03};          // Ctrl+2 / Ctrl+Space
    case 0x0A: return PcKey{0x0A, scan::kEnter};  // Ctrl+Enter
    // The Delete byte is what many terminals send for Backspace, so it becomes the PC's Backspace
    // with character 8.
    case 0x7F: return PcKey{0x08, scan::kBackspace};
    default: return KeyForChar(b);
  }
}

uint8_t Cp437FromUnicode(char32_t u) {
  const int c = UnicodeToCp437(u);
  // 0 means no character: it covers ASCII, code points the page lacks and 0xFF. For example U+00E9
  // gives 0x82.
  return c >= 0x80 && c < 0xFF ? static_cast<uint8_t>(c) : 0;
}

void KeyDecoder::Feed(std::string_view bytes, uint64_t now_us) {
  // An empty feed must not renew the time, or it would put off the decision about a lone Esc.
  if (bytes.empty()) return;
  buffer_.append(bytes);
  last_feed_us_ = now_us;
}

std::vector<InputEvent> KeyDecoder::Take(uint64_t now_us, bool num_lock) {
  std::vector<InputEvent> out;
  const bool timed_out = now_us >= Deadline();
  size_t pos = 0;
  while (pos < buffer_.size()) {
    // Tried as ordinary input first, even after the deadline, so a complete sequence that is read
    // late still decodes: ESC [ A is Up. Only an incomplete one is parsed again as final, and ESC
    // [ then becomes Esc followed by '['.
    Step step = Parse(pos, false, num_lock);
    if (step.status == Step::Status::kNeedMore) {
      if (!timed_out) break;
      step = Parse(pos, true, num_lock);
    }
    out.insert(out.end(), step.events.begin(), step.events.end());
    pos += step.length;
  }
  // Erased once, after the loop, because `pos` indexes the buffer throughout.
  buffer_.erase(0, pos);
  return out;
}

KeyDecoder::Step KeyDecoder::Parse(size_t pos, bool timed_out, bool num_lock) const {
  const uint8_t b = static_cast<uint8_t>(buffer_[pos]);
  if (b == kEscByte) return ParseEscape(pos, timed_out, num_lock);
  // Ctrl+C and Ctrl+Z have to be caught before the ASCII test below, which would make them
  // ordinary keys.
  if (b == 0x03) return Step::One(1, {InputEvent::Kind::kBreak, {}, {}});
  if (b == 0x1A) return Step::One(1, {InputEvent::Kind::kSuspend, {}, {}});
  if (b < 0x80) return Step::Key(1, KeyForTypedByte(b));
  return ParseUtf8(pos, timed_out);
}

KeyDecoder::Step KeyDecoder::ParseEscape(size_t pos, bool timed_out, bool num_lock) const {
  const PcKey esc = KeyForChar(kEscByte);
  if (pos + 1 >= buffer_.size()) return timed_out ? Step::Key(1, esc) : Step::NeedMore();
  const uint8_t next = static_cast<uint8_t>(buffer_[pos + 1]);
  if (timed_out) {
    // What came was all there is: ESC with a letter is Alt, else a plain Esc.
    if (const auto alt = AltKey(next)) return Step::Key(2, *alt);
    return Step::Key(1, esc);
  }
  if (next == '[') return ParseCsi(pos, num_lock);
  if (next == 'O') return ParseSs3(pos, num_lock);
  if (next == 'P') {  // a terminal's answer to a question, late or not, is no key
    const ReplyScan reply = ScanReply(std::string_view(buffer_).substr(pos));
    if (reply.status == ReplyScan::Status::kPartial) return Step::NeedMore();
    if (reply.status == ReplyScan::Status::kComplete) return Step::Drop(reply.length);
  }
  if (const auto alt = AltKey(next)) return Step::Key(2, *alt);
  return Step::Key(1, esc);  // the next byte is a key of its own
}

KeyDecoder::Step KeyDecoder::ParseCsi(size_t pos, bool num_lock) const {
  const std::string_view seq = std::string_view(buffer_).substr(pos);
  constexpr size_t i = 2;  // after ESC [
  if (i >= seq.size()) return Step::NeedMore();
  if (seq[i] == '[') {
    if (i + 1 >= seq.size()) return Step::NeedMore();
    return Step::MaybeKey(i + 2, LinuxFunctionKey(static_cast<uint8_t>(seq[i + 1])));
  }
  if (seq[i] == 'M') {  // X10 mouse: ESC [ M b x y
    if (i + 3 >= seq.size()) return Step::NeedMore();
    return Step::One(i + 4, MouseEvent(X10Report(seq.substr(i + 1, 3))));
  }
  // Parameters, intermediates, then a final byte; rxvt also ends on '$'.
  const size_t j = CsiParamsEnd(seq, i);
  if (j >= seq.size()) return Step::NeedMore();
  const uint8_t final = static_cast<uint8_t>(seq[j]);
  if (!IsCsiFinal(final)) return Step::Drop(j);  // not a sequence: drop what came so far
  const size_t length = j + 1;
  const std::string_view params = seq.substr(i, j - i);
  if (!params.empty() && params[0] == '<') {  // SGR mouse: ESC [ < b ; x ; y M|m
    const auto report = SgrReport(params.substr(1), final);
    return report ? Step::One(length, MouseEvent(*report)) : Step::Drop(length);
  }
  if (!params.empty() && !IsDigit(static_cast<uint8_t>(params[0])) && params[0] != ';')
    return Step::Drop(length);  // private replies (?, >, =) are no keys
  return Step::MaybeKey(length, CsiKey(final, SplitParams(params), num_lock, options_.flavour));
}

KeyDecoder::Step KeyDecoder::ParseSs3(size_t pos, bool num_lock) const {
  const std::string_view seq = std::string_view(buffer_).substr(pos);
  // Old xterms put the modifier between O and the final: ESC O 5 P.
  size_t j = 2;
  while (j < seq.size() && IsDigit(static_cast<uint8_t>(seq[j])) && j < 4) ++j;
  if (j >= seq.size()) return Step::NeedMore();
  const uint8_t final = static_cast<uint8_t>(seq[j]);
  const size_t length = j + 1;
  // j is above 2 only when a digit was read, and the last digit is the modifier: ESC O 5 P has j =
  // 3 and gives Ctrl+F1.
  const Mods mods = ModsFromParam(j > 2 ? seq[j - 1] - '0' : 0);
  if (const auto pad = PadOfFinal(final)) return Step::Key(length, PadKey(*pad, mods));
  if (final >= 'P' && final <= 'S') return Step::Key(length, FKey(final - 'P' + 1, mods));
  // The same letters after ESC [ mean Shift, so the two forms cannot share their handling.
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl+arrows
    Mods ctrl;
    ctrl.ctrl = true;
    return Step::Key(length, PadKey(*PadOfFinal(static_cast<uint8_t>(final - 'a' + 'A')), ctrl));
  }
  return Step::MaybeKey(length, KeypadKey(final, num_lock));
}

KeyDecoder::Step KeyDecoder::ParseUtf8(size_t pos, bool timed_out) const {
  const uint8_t lead = static_cast<uint8_t>(buffer_[pos]);
  auto typed = [](size_t n, char32_t u) {
    const uint8_t c = Cp437FromUnicode(u);
    // A character code page 437 cannot show is consumed without an event, so it does not block
    // what follows.
    return c ? Step::Key(n, KeyForChar(c)) : Step::Drop(n);
  };
  // Without UTF-8 the byte is taken as a Latin-1 code point: 0xE9 is U+00E9. 0x80 to 0x9F are
  // control codes there and are dropped.
  if (!options_.utf8) return lead >= 0xA0 ? typed(1, lead) : Step::Drop(1);
  Utf8Reader reader;
  char32_t u = 0;
  for (size_t k = 0;; ++k) {
    // Parse is called with a byte present, so k is at least 1 here and the drop makes progress.
    if (pos + k >= buffer_.size()) return timed_out ? Step::Drop(k) : Step::NeedMore();
    switch (reader.Feed(static_cast<uint8_t>(buffer_[pos + k]), u)) {
      // A byte that cannot come here is read afresh, unless it is the first.
      case Utf8Reader::Result::kInvalid: return Step::Drop(std::max<size_t>(k, 1));
      // k counts from 0, so k + 1 bytes were used: C3 A9 completes at k = 1 and takes 2.
      case Utf8Reader::Result::kChar: return typed(k + 1, u);
      case Utf8Reader::Result::kMore: break;
    }
  }
}

}  // namespace qx415
