#pragma once
// The DOS Utilities demonstration: a word about the DOS services, then a
// page of figures about the drive, the directory and memory.

namespace qx415 {

void ShowDosUtilities();

}  // namespace qx415
