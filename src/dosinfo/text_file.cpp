#include <qx415/dosinfo/text_file.h>

#include <algorithm>

#include "dosinfo/scratch.h"
#include <qx415/machine/machine.h>

#include "program/module_state.h"

namespace qx415 {

namespace {

constexpr size_t kMaxLine = 255;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;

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
  const Memory& m = Machine::Current().memory();
  for (uint16_t i = 0; i < got; ++i)
    F.Buffer[i] = m.Byte(scratch::kSegment, static_cast<uint16_t>(scratch::kReadBuffer + i));
  F.BufPos = 0;
  F.BufEnd = got;
  return true;
}

bool Peek(TextFile& F, uint8_t& c) {
  if (F.BufPos >= F.BufEnd && !Refill(F)) return false;
  c = F.Buffer[F.BufPos];
  return true;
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
  F.IsOpen = !r.carry();
  F.Handle = F.IsOpen ? r.ax : 0;
  last_error = r.carry() ? static_cast<int16_t>(r.ax) : 0;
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
    if (c == kCtrlZ) break;  // stays unread: Eof is true from here on
    ++F.BufPos;
    if (c == kCr) {
      if (Peek(F, c) && c == kLf) ++F.BufPos;
      break;
    }
    if (c == kLf) break;
    if (S.size() < kMaxLine) S += static_cast<char>(c);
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
