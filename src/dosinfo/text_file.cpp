#include <qx415/dosinfo/text_file.h>

#include <algorithm>
#include <cstring>

#include <qx415/machine/machine.h>
#include <qx415/shared/cp437.h>
#include "dosinfo/scratch.h"
#include "shared/utf8.h"

#include "program/module_state.h"

namespace qx415 {

namespace {

constexpr size_t kMaxLine = 255;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kStandIn = '?';  // a character the PC lacks
constexpr uint32_t kEncodingScanBytes = 1u << 20;
constexpr uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

int16_t last_error = 0;

}  // namespace

void ResetTextFileState() { last_error = 0; }

namespace {

Registers Dos(Registers r) {
  Machine::Current().Interrupt(0x21, r);
  return r;
}

void CloseHandle(TextFile& F) {
  Registers r;
  r.set_ah(0x3E);
  r.bx = F.Handle;
  r = Dos(r);
  F.IsOpen = false;
  last_error = r.carry() ? static_cast<int16_t>(r.ax) : 0;
}

// Fills the buffer from the file; false when nothing more comes.
bool Refill(TextFile& F) {
  if (F.NoMoreData) return false;
  static_assert(sizeof F.Buffer <= scratch::kReadBufferSize);
  Registers r;
  r.set_ah(0x3F);
  r.bx = F.Handle;
  r.cx = static_cast<uint16_t>(F.Buffer.size());
  r.ds = scratch::kSegment;
  r.dx = scratch::kReadBuffer;
  r = Dos(r);
  if (r.carry()) last_error = static_cast<int16_t>(r.ax);
  const uint16_t got = r.carry() ? 0 : std::min<uint16_t>(r.ax, F.Buffer.size());
  if (got == 0) {
    F.NoMoreData = true;
    return false;
  }
  const uint8_t* read = Machine::Current().memory().Span(
      Memory::Linear(scratch::kSegment, scratch::kReadBuffer), scratch::kReadBufferSize);
  std::memcpy(F.Buffer.data(), read, got);
  F.BufPos = 0;
  F.BufEnd = got;
  return true;
}

bool Peek(TextFile& F, uint8_t& c) {
  if (F.BufPos >= F.BufEnd && !Refill(F)) return false;
  c = F.Buffer[F.BufPos];
  return true;
}

// Moves the file back to its start (DOS function 42h).
bool Rewind(TextFile& F) {
  Registers r;
  r.set_ah(0x42);
  r.set_al(0);
  r.bx = F.Handle;
  r.cx = r.dx = 0;
  r = Dos(r);
  if (r.carry()) last_error = static_cast<int16_t>(r.ax);
  return !r.carry();
}

// Reads the start of the file to tell whether it is UTF-8 text: valid
// UTF-8 (a character cut short where the look ends counts) with something
// beyond ASCII, up to a Ctrl-Z. Then starts the file again, past a
// byte-order mark. A read that fails here fails again when the lines are
// read, and is reported then.
void ChooseEncoding(TextFile& F) {
  Utf8Reader reader;
  bool valid = true, beyond_ascii = false;
  uint32_t seen = 0;
  bool marked = true;  // the first bytes so far are the byte-order mark's
  while (valid && seen < kEncodingScanBytes && Refill(F)) {
    for (; F.BufPos < F.BufEnd; ++F.BufPos) {
      const uint8_t b = F.Buffer[F.BufPos];
      if (b == kCtrlZ) {
        F.NoMoreData = true;
        break;
      }
      if (seen < sizeof kByteOrderMark) marked = marked && b == kByteOrderMark[seen];
      ++seen;
      beyond_ascii = beyond_ascii || b >= 0x80;
      char32_t u = 0;
      if (reader.Feed(b, u) == Utf8Reader::Result::kInvalid) {
        valid = false;
        break;
      }
    }
  }
  last_error = 0;
  F.Utf8 = valid && beyond_ascii;
  F.BufPos = F.BufEnd = 0;
  F.NoMoreData = false;
  if (!Rewind(F)) return;
  if (F.Utf8 && marked && seen >= sizeof kByteOrderMark && Refill(F))
    F.BufPos = std::min<uint16_t>(sizeof kByteOrderMark, F.BufEnd);
}

// The code page 437 character for the UTF-8 sequence that `lead` (already
// taken) begins. A byte that cannot begin one, or that is not followed as
// UTF-8 must be, is shown as itself and what follows it is left unread.
uint8_t TakeUtf8(TextFile& F, uint8_t lead) {
  Utf8Reader reader;
  char32_t u = 0;
  if (reader.Feed(lead, u) == Utf8Reader::Result::kInvalid) return lead;
  while (reader.InTheMiddle()) {
    uint8_t b = 0;
    if (!Peek(F, b) || b == kCtrlZ) return kStandIn;  // the data ends inside the character
    if (reader.Feed(b, u) == Utf8Reader::Result::kInvalid) return lead;
    ++F.BufPos;
  }
  const int c = UnicodeToCp437(u);
  return c < 0 ? kStandIn : static_cast<uint8_t>(c);
}

// Where the first carriage return, line feed or Ctrl-Z lies in the `n`
// bytes at `p`; `n` when there is none.
size_t LineEndIn(const uint8_t* p, size_t n) {
  for (const uint8_t end : {kCr, kLf, kCtrlZ})
    if (const void* at = std::memchr(p, end, n)) n = static_cast<size_t>(static_cast<const uint8_t*>(at) - p);
  return n;
}

// Skips the rest of a line that is too long to keep, a buffer at a time:
// only the bytes that end a line matter there (none of them is part of a
// UTF-8 character), so nothing else is looked at.
void SkipRestOfLine(TextFile& F) {
  uint8_t c = 0;
  while (Peek(F, c)) {
    F.BufPos = static_cast<uint16_t>(F.BufPos + LineEndIn(&F.Buffer[F.BufPos], F.BufEnd - F.BufPos));
    if (F.BufPos == F.BufEnd) continue;
    c = F.Buffer[F.BufPos];
    if (c == kCtrlZ) return;  // stays unread: Eof is true from here on
    ++F.BufPos;
    if (c == kCr && Peek(F, c) && c == kLf) ++F.BufPos;
    return;
  }
}

}  // namespace

void Assign(TextFile& F, const std::string& Name) {
  if (F.IsOpen) CloseHandle(F);
  F = TextFile();
  F.Name = Name;
  last_error = 0;
}

void Reset(TextFile& F) {
  if (F.IsOpen) CloseHandle(F);
  scratch::PutPath(F.Name);
  Registers r;
  r.set_ah(0x3D);
  r.set_al(0);  // read only
  r.ds = scratch::kSegment;
  r.dx = scratch::kPath;
  r = Dos(r);
  F.BufPos = F.BufEnd = 0;
  F.NoMoreData = false;
  F.Utf8 = false;
  F.IsOpen = !r.carry();
  F.Handle = F.IsOpen ? r.ax : 0;
  last_error = r.carry() ? static_cast<int16_t>(r.ax) : 0;
  if (F.IsOpen) ChooseEncoding(F);
}

void ReadLn(TextFile& F, std::string& S) {
  S.clear();
  if (!F.IsOpen) {
    last_error = kFileNotOpen;
    return;
  }
  last_error = 0;
  uint8_t c = 0;
  while (Peek(F, c)) {
    if (S.size() == kMaxLine) return SkipRestOfLine(F);
    if (c == kCtrlZ) break;  // stays unread: Eof is true from here on
    ++F.BufPos;
    if (c == kCr) {
      if (Peek(F, c) && c == kLf) ++F.BufPos;
      break;
    }
    if (c == kLf) break;
    if (F.Utf8 && c >= 0x80) c = TakeUtf8(F, c);
    S += static_cast<char>(c);
  }
}

bool Eof(TextFile& F) {
  if (!F.IsOpen) {
    last_error = kFileNotOpen;
    return true;
  }
  last_error = 0;
  uint8_t c = 0;
  return !Peek(F, c) || c == kCtrlZ;
}

void Close(TextFile& F) {
  if (!F.IsOpen) {
    last_error = kFileNotOpen;
    return;
  }
  CloseHandle(F);
}

int16_t IOResult() {
  const int16_t e = last_error;
  last_error = 0;
  return e;
}

}  // namespace qx415
