/*
 * Wraps DOS interrupt 21h for file searches, paths, disk figures and the version, and passes heap
 * requests to the Machine's heap. A search calls FindFirst once and then FindNext with the same
 * SearchRec: Search borrows the scratch transfer area, copies a found entry out and restores the
 * program's own area. Both calls set DosError, so it holds the latest outcome. FExpand asks GetDir
 * about relative paths, while FSplit works on the text alone.
 */
#include <qx415/dosinfo/dos_services.h>

#include <algorithm>
#include <climits>

#include <qx415/dosinfo/dos_info.h>
#include <qx415/dosinfo/heap_mark.h>
#include <qx415/machine/machine.h>
#include "dosinfo/scratch.h"

#include "program/module_state.h"

namespace qx415 {

void ResetDosInfoState() {
  DosError = 0;
  HeapMark = FarPtr{};
}

namespace {

constexpr size_t kMaxFullPath = 79;
constexpr size_t kMaxDirPart = 67;
constexpr size_t kMaxNamePart = 8;
constexpr size_t kMaxExtPart = 4;

Registers Dos(Registers r) {
  Machine::Current().Interrupt(0x21, r);
  return r;
}

Registers Call(uint8_t function) {
  Registers r;
  r.set_ah(function);
  return r;
}

void SetDta(FarPtr dta) {
  Registers r = Call(0x1A);
  r.ds = dta.seg;
  r.dx = dta.off;
  Dos(r);
}

FarPtr GetDta() {
  const Registers r = Dos(Call(0x2F));
  return FarPtr{r.es, r.bx};
}

// Puts back the search position DOS keeps in the transfer area, so searches with different records
// can take turns.
void ToScratchDta(const SearchRec& S) {
  Memory& m = Machine::Current().memory();
  for (size_t i = 0; i < sizeof S.Fill; ++i)
    m.SetByte(scratch::kSegment, static_cast<uint16_t>(scratch::kDta + i), S.Fill[i]);
}

void FromScratchDta(SearchRec& S) {
  const Memory& m = Machine::Current().memory();
  auto at = [](uint16_t field) { return static_cast<uint16_t>(scratch::kDta + field); };
  for (size_t i = 0; i < sizeof S.Fill; ++i)
    S.Fill[i] = m.Byte(scratch::kSegment, at(static_cast<uint16_t>(i)));
  S.Attr = m.Byte(scratch::kSegment, at(0x15));
  const uint32_t time = m.Word(scratch::kSegment, at(0x16));
  const uint32_t date = m.Word(scratch::kSegment, at(0x18));
  // Date goes in the high word and time in the low: date 0021h and time 6000h give 00216000h.
  S.Time = static_cast<int32_t>((date << 16) | time);
  const uint32_t size =
      m.Word(scratch::kSegment, at(0x1A)) | (uint32_t{m.Word(scratch::kSegment, at(0x1C))} << 16);
  S.Size = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
  S.Name = scratch::GetAsciiz(at(0x1E), 12);
}

// Runs a search call with the scratch DTA in place of the program's.
void Search(Registers r, SearchRec& S) {
  const FarPtr saved = GetDta();
  SetDta(FarPtr{scratch::kSegment, scratch::kDta});
  r = Dos(r);
  DosError = r.carry() ? static_cast<int16_t>(r.ax) : 0;
  // On failure S keeps its earlier contents.
  if (DosError == 0) FromScratchDta(S);
  SetDta(saved);
}

uint8_t CurrentDrive() { return Dos(Call(0x19)).al(); }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Removes a trailing "." or ".." component of `out` (after its drive and
// colon, which stand at out[0..1]).
void FoldDots(std::string& out) {
  const size_t slash = out.rfind('\\');
  if (slash == std::string::npos || slash < 2) return;
  const std::string last = out.substr(slash + 1);
  if (last == ".") {
    out.erase(slash);
  } else if (last == "..") {
    out.erase(slash);
    const size_t parent = out.rfind('\\');
    // The parent goes too, unless ".." stands at the root: "C:\A\.." and "C:\.." both become "C:".
    if (parent != std::string::npos && parent >= 2) out.erase(parent);
  }
}

int32_t DiskBytes(uint8_t Drive, bool free_only) {
  Registers r = Call(0x36);
  r.set_dl(Drive);
  r = Dos(r);
  // FFFFh in AX is how DOS reports an invalid drive; otherwise AX holds the sectors per cluster.
  if (r.ax == 0xFFFF) return -1;
  const int64_t clusters = free_only ? r.bx : r.dx;
  // The product needs 64 bits: 64 sectors of 512 bytes in 65535 clusters make 2147450880, which
  // still fits, but 128 sectors would be held at 2147483647.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{r.ax} * r.cx * clusters, INT32_MAX));
}

}  // namespace

void FindFirst(const std::string& Path, uint8_t Attr, SearchRec& S) {
  scratch::PutPath(Path);
  Registers r = Call(0x4E);
  r.cx = Attr;
  r.ds = scratch::kSegment;
  r.dx = scratch::kPath;
  Search(r, S);
}

void FindNext(SearchRec& S) {
  ToScratchDta(S);
  Search(Call(0x4F), S);
}

std::string FExpand(const std::string& Path) {
  const std::string path = Path.substr(0, kMaxFullPath);
  std::string drive_letter;
  std::string rest;
  uint8_t drive_number = 0;
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
    drive_letter = std::string(1, Upper(path[0]));
    drive_number = static_cast<uint8_t>(drive_letter[0] - 'A' + 1);
    rest = path.substr(2);
  } else {
    drive_number = static_cast<uint8_t>(CurrentDrive() + 1);
    drive_letter = std::string(1, static_cast<char>('A' + (drive_number - 1) % 26));
    rest = path;
  }
  std::string full;
  // A drive without a backslash is relative to that drive's directory: with C:\WORK current there,
  // "c:x.txt" becomes "C:\WORK\X.TXT".
  if (rest.empty() || rest[0] != '\\') {
    full = GetDir(drive_number);
    if (full.back() != '\\') full += '\\';
    full += rest;
  } else {
    full = drive_letter + ":" + rest;
  }
  for (char& c : full) c = Upper(c);

  std::string out = full.substr(0, 2);
  for (size_t i = 2; i < full.size(); ++i) {
    // A component is complete when the next backslash arrives, so dots are folded before it is
    // added: "C:\A\..\B" becomes "C:\B". The call after the loop handles the last component.
    if (full[i] == '\\') FoldDots(out);
    out += full[i];
  }
  FoldDots(out);
  if (out.size() == 2) out += '\\';
  return out.substr(0, kMaxFullPath);
}

// The name ends at the first dot after the last separator: "C:\A\B.C.D" gives "C:\A\", "B" and
// ".C.D". Path must not be the string passed as Dir or Name, as those are written while Path is
// still read.
void FSplit(const std::string& Path, std::string& Dir, std::string& Name, std::string& Ext) {
  const size_t sep = Path.find_last_of("\\:");
  const size_t name_at = sep == std::string::npos ? 0 : sep + 1;
  const size_t dot = Path.find('.', name_at);
  const size_t ext_at = dot == std::string::npos ? Path.size() : dot;
  Dir = Path.substr(0, std::min(name_at, kMaxDirPart));
  Name = Path.substr(name_at, std::min(ext_at - name_at, kMaxNamePart));
  Ext = Path.substr(ext_at, kMaxExtPart);
}

int32_t DiskSize(uint8_t Drive) { return DiskBytes(Drive, false); }

int32_t DiskFree(uint8_t Drive) { return DiskBytes(Drive, true); }

// DOS puts the major version in AL and the minor in AH, so 3.30 gives 1E03h.
uint16_t DosVersion() { return Dos(Call(0x30)).ax; }

int32_t MemAvail() { return Machine::Current().heap().MemAvail(); }

int32_t MaxAvail() { return Machine::Current().heap().MaxAvail(); }

void Mark(FarPtr& P) { P = Machine::Current().heap().Mark(); }

void Release(FarPtr P) { Machine::Current().heap().Release(P); }

}  // namespace qx415
