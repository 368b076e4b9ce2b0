#pragma once
// Watches every host call of the code under test while it is armed (the
// harness is linked with --wrap for each of them): a call that names a
// path outside the drive's root, through the path or through a directory
// descriptor, a path with "." or ".." in it, a descriptor read that the
// drive did not open inside the root, or anything that writes, makes,
// removes, renames or changes a host file fails the run at once.

#include <cstddef>
#include <string>

namespace qx415::fuzz {

// `root` must be a real path (no links, no trailing slash).
void ArmHostGuard(const std::string& root);
void DisarmHostGuard();

// Host calls checked since the process started.
size_t HostCallsChecked();

}  // namespace qx415::fuzz
