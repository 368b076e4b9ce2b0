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

}  // namespace

void Machine::DosInterrupt(Registers& r) {
  DosState& d = *dos_;
  std::string path;
  if (IsFcbChange(r.ah())) {
    r.set_al(0xFF);  // nothing on the drive may change
    return;
  }
  if (IsHandleChange(r)) return Fail(r, error::kAccessDenied);
  switch (r.ah()) {
    case 0x0E:  // select default drive
      if (r.dl() == kDriveC) d.default_drive = kDriveC;
      r.set_al(26);
      return;
    case 0x19:  // get default drive
      r.set_al(d.default_drive);
      return;
    case 0x1A:  // set disk transfer area
      d.dta = FarPtr{r.ds, r.dx};
      return;
    case 0x2F:  // get disk transfer area
      r.es = d.dta.seg;
      r.bx = d.dta.off;
      return;
    case 0x30:  // DOS version
      r.set_al(profile_.dos_major);
      r.set_ah(profile_.dos_minor);
      r.bx = 0;
      r.cx = 0;
      return;
    case 0x36: {  // disk free space
      DiskFigures f;
      if (!d.DiskFree(r.dl(), f)) {
        r.ax = 0xFFFF;
        return;
      }
      r.ax = f.sectors_per_cluster;
      r.bx = f.free_clusters;
      r.cx = f.bytes_per_sector;
      r.dx = f.total_clusters;
      return;
    }
    case 0x3B:  // change directory
      if (!ReadAsciiz(memory_, r.ds, r.dx, path)) return Fail(r, error::kPathNotFound);
      return Answer(r, d.ChangeDir(path));
    case 0x3D: {  // open a file
      if (!ReadAsciiz(memory_, r.ds, r.dx, path)) return Fail(r, error::kPathNotFound);
      uint16_t handle = 0;
      const uint16_t e = d.OpenFile(path, r.al(), handle);
      return Answer(r, e, handle);
    }
    case 0x3E:  // close a file
      return Answer(r, d.CloseFile(r.bx));
    case 0x3F: {  // read from a file into DS:DX
      std::vector<uint8_t> buffer(r.cx);
      uint16_t done = 0;
      const uint16_t e = d.ReadFile(r.bx, buffer.data(), r.cx, done);
      WriteBytes(memory_, r.ds, r.dx, buffer.data(), done);
      return Answer(r, e, done);
    }
    case 0x42: {  // move the file pointer of BX by CX:DX from origin AL; DX:AX the new one
      uint32_t position = 0;
      const auto offset = static_cast<int32_t>(uint32_t{r.cx} << 16 | r.dx);
      const uint16_t e = d.SeekFile(r.bx, r.al(), offset, position);
      if (!e) r.dx = static_cast<uint16_t>(position >> 16);
      return Answer(r, e, static_cast<uint16_t>(position));
    }
    case 0x47: {  // current directory of drive DL into DS:SI
      std::string dir;
      if (!d.CurrentDirOf(r.dl(), dir)) return Fail(r, error::kInvalidDrive);
      dir.resize(std::min(dir.size(), kMaxDirLen));
      WriteBytes(memory_, r.ds, r.si, reinterpret_cast<const uint8_t*>(dir.c_str()), dir.size() + 1);
      return Succeed(r, 0x0100);
    }
    case 0x4C:  // terminate with return code
      Halt(r.al());
    case 0x4E: {  // find first entry matching DS:DX with attribute CX
      if (!ReadAsciiz(memory_, r.ds, r.dx, path)) return Fail(r, error::kPathNotFound);
      SearchState state{};
      DirEntry found;
      const uint16_t e = d.FindFirst(path, r.cl(), state, found);
      if (e == error::kNone || e == error::kNoMoreFiles) StoreSearchState(memory_, d.dta, state);
      if (e == error::kNone) StoreFound(memory_, d.dta, found);
      return Answer(r, e);
    }
    case 0x4F: {  // find next, from the search in the disk transfer area
      SearchState state{};
      LoadSearchState(memory_, d.dta, state);
      DirEntry found;
      const uint16_t e = d.FindNext(state, found);
      StoreSearchState(memory_, d.dta, state);
      if (e == error::kNone) StoreFound(memory_, d.dta, found);
      return Answer(r, e);
    }
    case 0x6C: {  // extended open: only "open an existing file for reading"
      const bool may_create = (r.dl() & 0xF0) != 0;
      if ((r.bl() & 0x07) != 0 || (r.dl() & 0x0F) != 0x01) return Fail(r, error::kAccessDenied);
      if (!ReadAsciiz(memory_, r.ds, r.si, path)) return Fail(r, error::kPathNotFound);
      uint16_t handle = 0;
      uint16_t e = d.OpenFile(path, 0, handle);
      if (e == error::kFileNotFound && may_create) e = error::kAccessDenied;
      if (!e) r.cx = 1;  // the file was opened
      return Answer(r, e, handle);
    }
    default:
      // Functions this DOS does not offer answer as DOS does for an
      // unknown function: AL = 0 for the old ones, carry and code 1 else.
      if (r.ah() < 0x2F)
        r.set_al(0);
      else
        Fail(r, error::kInvalidFunction);
      return;
  }
}

}  // namespace qx415
