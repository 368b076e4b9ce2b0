/*
 * Asks DOS and the BIOS for the drive, directory and memory size; DefaultDrive and CurrentDir
 * reshape what GetDir(0) returns.
 */
#include <qx415/dosinfo/dos_info.h>

#include <qx415/machine/machine.h>
#include "dosinfo/scratch.h"

namespace qx415 {

namespace {
constexpr uint16_t kMaxDirText = 67;  // "C:\" and a directory of at most 64
}  // namespace

std::string GetDir(uint8_t Drive) {
  Machine& m = Machine::Current();
  uint8_t number = Drive;
  if (number == 0) {
    Registers r;
    r.set_ah(0x19);
    m.Interrupt(0x21, r);
    // Function 19h counts drives from 0, while the letter below is worked out from 1: drive 2
    // becomes 3 and gives 'C'.
    number = static_cast<uint8_t>(r.al() + 1);
  }
  std::string out;
  out += static_cast<char>('A' + (number - 1) % 26);
  out += ":\\";
  Registers r;
  r.set_ah(0x47);
  r.set_dl(Drive);
  r.ds = scratch::kSegment;
  r.si = scratch::kDirBuffer;
  m.Interrupt(0x21, r);
  // When the call fails, the root alone is returned, such as "C:\".
  if (!r.carry()) out += scratch::GetAsciiz(scratch::kDirBuffer, 64);
  return out.substr(0, kMaxDirText);
}

std::string DefaultDrive() {
  const std::string dir = GetDir(0);
  return dir.substr(0, dir.find(':') + 1);
}

std::string CurrentDir() {
  const std::string dir = GetDir(0);
  return dir.back() == '\\' ? dir : dir + "\\";
}

int32_t MemorySize() {
  Registers r;
  Machine::Current().Interrupt(0x12, r);
  return static_cast<int32_t>(r.ax) * 1024;
}

}  // namespace qx415
