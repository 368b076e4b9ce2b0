#pragma once
// What DOS keeps for the running program: the default drive and the
// current directory of drive C:.

#include <cstdint>
#include <string>

namespace qx415 {

class DosState {
 public:
  uint8_t default_drive = 2;  // 0 = A:, 2 = C:
  // Current directory of C: in DOS form, without drive and leading
  // backslash ("" is the root, "WORK\\SRC" a subdirectory).
  std::string current_dir;
};

}  // namespace qx415
