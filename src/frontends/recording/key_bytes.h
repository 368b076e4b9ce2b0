#pragma once
// What an xterm (cursor keys in normal mode, UTF-8) sends for a key of
// the PC keyboard: the input a cast records for it.

#include <string>

#include <qx415/machine/pc_keys.h>

namespace qx415 {

// The bytes, or "" for a key a terminal has no sequence for.
std::string TerminalKeyBytes(PcKey pc);

}  // namespace qx415
