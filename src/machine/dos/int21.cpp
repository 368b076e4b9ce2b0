// DOS interrupt 21h: the function decoder. It takes the arguments out of
// the registers and emulated memory, calls DosState and puts the results
// back where DOS puts them.

#include <algorithm>
#include <vector>

#include <qx415/machine/machine.h>
#include "machine/dos/dos_state.h"

namespace qx415 {

namespace {

using namespace dos;

// DOS reads a path of at most 128 bytes, its terminating zero included.
constexpr uint16_t kMaxPathBytes = 128;

// Disk transfer area fields after the search's own 21 bytes.
constexpr uint16_t kDtaAttr = 0x15, kDtaTime = 0x16, kDtaDate = 0x18, kDtaSize = 0x1A, kDtaName = 0x1E;
constexpr uint16_t kDtaNameBytes = 13;

void Fail(Registers& r, uint16_t error) {
  r.ax = error;
  r.set_carry(true);
}

void Succeed(Registers& r, uint16_t ax) {
  r.ax = ax;
  r.set_carry(false);
}

// Sets carry and AX from a service's result; `ax` is AX on success.
void Answer(Registers& r, uint16_t error, uint16_t ax = 0) {
  if (error)
    Fail(r, error);
  else
    Succeed(r, ax);
}

// False when no terminating zero comes within DOS's limit.
bool ReadAsciiz(const Memory& m, uint16_t seg, uint16_t off, std::string& out) {
  out.clear();
  for (uint16_t i = 0; i < kMaxPathBytes; ++i) {
    const uint8_t c = m.Byte(seg, static_cast<uint16_t>(off + i));
    if (c == 0) return true;
    out += static_cast<char>(c);
  }
  return false;
}

// In one copy unless the bytes wrap round the end of the segment or of
// the megabyte.
void WriteBytes(Memory& m, uint16_t seg, uint16_t off, const uint8_t* bytes, size_t n) {
  uint8_t* to = off + n <= 0x10000 ? m.Span(Memory::Linear(seg, off), static_cast<uint32_t>(n)) : nullptr;
  if (to != nullptr) {
    std::copy_n(bytes, n, to);
    return;
  }
  for (size_t i = 0; i < n; ++i) m.SetByte(seg, static_cast<uint16_t>(off + i), bytes[i]);
}

void LoadSearchState(const Memory& m, FarPtr dta, SearchState& s) {
  for (size_t i = 0; i < s.size(); ++i) s[i] = m.Byte(dta.seg, static_cast<uint16_t>(dta.off + i));
}

void StoreSearchState(Memory& m, FarPtr dta, const SearchState& s) {
  WriteBytes(m, dta.seg, dta.off, s.data(), s.size());
}

void StoreFound(Memory& m, FarPtr dta, const DirEntry& e) {
  auto at = [&](uint16_t field) { return static_cast<uint16_t>(dta.off + field); };
  m.SetByte(dta.seg, at(kDtaAttr), e.attr);
  m.SetWord(dta.seg, at(kDtaTime), e.time);
  m.SetWord(dta.seg, at(kDtaDate), e.date);
  m.SetWord(dta.seg, at(kDtaSize), e.size & 0xFFFF);
  m.SetWord(dta.seg, at(kDtaSize + 2), static_cast<uint16_t>(e.size >> 16));
  uint8_t name[kDtaNameBytes] = {};
  const std::string shown = DisplayName(e.name);
  std::copy_n(shown.begin(), std::min<size_t>(shown.size(), kDtaNameBytes - 1), name);
  WriteBytes(m, dta.seg, at(kDtaName), name, kDtaNameBytes);
}

bool IsFcbChange(uint8_t function) {
  switch (function) {
    case 0x13:  // delete
    case 0x15:  // sequential write
    case 0x16:  // create
    case 0x17:  // rename
    case 0x22:  // random write
    case 0x28:  // random block write
      return true;
    default: return false;
  }
}

bool IsHandleChange(const Registers& r) {
  switch (r.ah()) {
    case 0x39:  // make directory
    case 0x3A:  // remove directory
    case 0x3C:  // create
    case 0x40:  // write
    case 0x41:  // delete
    case 0x56:  // rename
    case 0x5A:  // create temporary file
    case 0x5B:  // create new file
      return true;
    case 0x43:  // set attributes
    case 0x57:  // set date and time
      return r.al() == 1;
    default: return false;
  }
}

void DiskFreeSpace(DosState& d, Registers& r) {
  DiskFigures f;
  if (!d.DiskFree(r.dl(), f)) {
    r.ax = 0xFFFF;
    return;
  }
  r.ax = f.sectors_per_cluster;
  r.bx = f.free_clusters;
  r.cx = f.bytes_per_sector;
  r.dx = f.total_clusters;
}

// The current directory of drive DL into DS:SI.
void CurrentDirectory(DosState& d, Memory& m, Registers& r) {
  std::string dir;
  if (!d.CurrentDirOf(r.dl(), dir)) return Fail(r, error::kInvalidDrive);
  dir.resize(std::min(dir.size(), kMaxDirLen));
  WriteBytes(m, r.ds, r.si, reinterpret_cast<const uint8_t*>(dir.c_str()), dir.size() + 1);
  Succeed(r, 0x0100);
}

// Opens the file named at DS:DX with access mode AL; its handle in AX.
void OpenFile(DosState& d, const Memory& m, Registers& r) {
  std::string path;
  if (!ReadAsciiz(m, r.ds, r.dx, path)) return Fail(r, error::kPathNotFound);
  uint16_t handle = 0;
  const uint16_t e = d.OpenFile(path, r.al(), handle);
  Answer(r, e, handle);
}

// Extended open: only "open an existing file for reading".
void ExtendedOpen(DosState& d, const Memory& m, Registers& r) {
  const bool may_create = (r.dl() & 0xF0) != 0;
  if ((r.bl() & 0x07) != 0 || (r.dl() & 0x0F) != 0x01) return Fail(r, error::kAccessDenied);
  std::string path;
  if (!ReadAsciiz(m, r.ds, r.si, path)) return Fail(r, error::kPathNotFound);
  uint16_t handle = 0;
  uint16_t e = d.OpenFile(path, 0, handle);
  if (e == error::kFileNotFound && may_create) e = error::kAccessDenied;
  if (!e) r.cx = 1;  // the file was opened
  Answer(r, e, handle);
}

// Reads CX bytes from file BX into DS:DX; AX the count read.
void ReadFile(DosState& d, Memory& m, Registers& r) {
  std::vector<uint8_t> buffer(r.cx);
  uint16_t done = 0;
  const uint16_t e = d.ReadFile(r.bx, buffer.data(), r.cx, done);
  WriteBytes(m, r.ds, r.dx, buffer.data(), done);
  Answer(r, e, done);
}

// Moves the file pointer of BX by CX:DX from origin AL; DX:AX the new one.
void SeekFile(DosState& d, Registers& r) {
  uint32_t position = 0;
  const auto offset = static_cast<int32_t>(uint32_t{r.cx} << 16 | r.dx);
  const uint16_t e = d.SeekFile(r.bx, r.al(), offset, position);
  if (!e) r.dx = static_cast<uint16_t>(position >> 16);
  Answer(r, e, static_cast<uint16_t>(position));
}

void ChangeDir(DosState& d, const Memory& m, Registers& r) {
  std::string path;
  if (!ReadAsciiz(m, r.ds, r.dx, path)) return Fail(r, error::kPathNotFound);
  Answer(r, d.ChangeDir(path));
}

// Finds the first entry matching DS:DX with attribute CX.
void FindFirst(DosState& d, Memory& m, Registers& r) {
  std::string path;
  if (!ReadAsciiz(m, r.ds, r.dx, path)) return Fail(r, error::kPathNotFound);
  SearchState state{};
  DirEntry found;
  const uint16_t e = d.FindFirst(path, r.cl(), state, found);
  if (e == error::kNone || e == error::kNoMoreFiles) StoreSearchState(m, d.dta, state);
  if (e == error::kNone) StoreFound(m, d.dta, found);
  Answer(r, e);
}

// Finds the next entry of the search kept in the disk transfer area.
void FindNext(DosState& d, Memory& m, Registers& r) {
  SearchState state{};
  LoadSearchState(m, d.dta, state);
  DirEntry found;
  const uint16_t e = d.FindNext(state, found);
  StoreSearchState(m, d.dta, state);
  if (e == error::kNone) StoreFound(m, d.dta, found);
  Answer(r, e);
}

// Drive and transfer area: AH = 0Eh, 19h, 1Ah, 2Fh, 36h, 47h. False
// for another function.
bool DriveFunction(DosState& d, Memory& m, Registers& r) {
  switch (r.ah()) {
    case 0x0E:  // select default drive
      if (r.dl() == kDriveC) d.default_drive = kDriveC;
      r.set_al(26);
      return true;
    case 0x19:  // get default drive
      r.set_al(d.default_drive);
      return true;
    case 0x1A:  // set disk transfer area
      d.dta = FarPtr{r.ds, r.dx};
      return true;
    case 0x2F:  // get disk transfer area
      r.es = d.dta.seg;
      r.bx = d.dta.off;
      return true;
    case 0x36: DiskFreeSpace(d, r); return true;
    case 0x47: CurrentDirectory(d, m, r); return true;
    default: return false;
  }
}

// Directories, files and searches: AH = 3Bh, 3Dh-3Fh, 42h, 4Eh, 4Fh,
// 6Ch. False for another function.
bool FileFunction(DosState& d, Memory& m, Registers& r) {
  switch (r.ah()) {
    case 0x3B: ChangeDir(d, m, r); return true;
    case 0x3D: OpenFile(d, m, r); return true;
    case 0x3E: Answer(r, d.CloseFile(r.bx)); return true;
    case 0x3F: ReadFile(d, m, r); return true;
    case 0x42: SeekFile(d, r); return true;
    case 0x4E: FindFirst(d, m, r); return true;
    case 0x4F: FindNext(d, m, r); return true;
    case 0x6C: ExtendedOpen(d, m, r); return true;
    default: return false;
  }
}

// Functions this DOS does not offer answer as DOS does for an unknown
// function: AL = 0 for the old ones, carry and code 1 else.
void UnknownFunction(Registers& r) {
  if (r.ah() < 0x2F)
    r.set_al(0);
  else
    Fail(r, error::kInvalidFunction);
}

}  // namespace

void Machine::DosInterrupt(Registers& r) {
  if (IsFcbChange(r.ah())) {
    r.set_al(0xFF);  // nothing on the drive may change
    return;
  }
  if (IsHandleChange(r)) return Fail(r, error::kAccessDenied);
  if (r.ah() == 0x30) {  // DOS version
    r.set_al(profile_.dos_major);
    r.set_ah(profile_.dos_minor);
    r.bx = 0;
    r.cx = 0;
    return;
  }
  if (r.ah() == 0x4C) Halt(r.al());  // terminate with return code
  DosState& d = *dos_;
  if (!DriveFunction(d, memory_, r) && !FileFunction(d, memory_, r)) UnknownFunction(r);
}

}  // namespace qx415
