// DOS interrupt 21h: the function decoder.

#include <cstring>

#include "machine/dos/dos_state.h"
#include "machine/machine.h"

namespace qx415 {

namespace {

void Fail(Registers& r, uint16_t error) {
  r.ax = error;
  r.set_carry(true);
}

}  // namespace

void Machine::DosInterrupt(Registers& r) {
  DosState& d = *dos_;
  switch (r.ah()) {
    case 0x0E:  // select default drive
      if (r.dl() == 2) d.default_drive = 2;
      r.set_al(26);
      return;
    case 0x19:  // get default drive
      r.set_al(d.default_drive);
      return;
    case 0x30:  // DOS version
      r.set_al(profile_.dos_major);
      r.set_ah(profile_.dos_minor);
      r.bx = 0;
      r.cx = 0;
      return;
    case 0x47: {  // current directory of drive DL into DS:SI
      const uint8_t drive = r.dl() == 0 ? d.default_drive + 1 : r.dl();
      if (drive != 3) return Fail(r, 15);  // invalid drive
      const std::string& dir = d.current_dir;
      for (size_t i = 0; i < dir.size() && i < 63; ++i)
        memory_.SetByte(r.ds, static_cast<uint16_t>(r.si + i), static_cast<uint8_t>(dir[i]));
      memory_.SetByte(r.ds, static_cast<uint16_t>(r.si + std::min<size_t>(dir.size(), 63)), 0);
      r.set_carry(false);
      return;
    }
    case 0x4C:  // terminate with return code
      Halt(r.al());
    default:
      // Functions this DOS does not offer answer as DOS does for an
      // unknown function: AL = 0 for the old ones, carry and code 1 else.
      if (r.ah() < 0x2F)
        r.set_al(0);
      else
        Fail(r, 1);
      return;
  }
}

}  // namespace qx415
