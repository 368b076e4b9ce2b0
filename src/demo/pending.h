#pragma once
// Stands in for a demonstration that is still being built.

#include <string>

namespace qx415 {

// A small window naming the demonstration and saying it is not available
// yet, until a key.
void ShowPendingDemo(const std::string& Name);

}  // namespace qx415
