#pragma once
// A directory of the harness's own under $TMPDIR (or /tmp), removed with
// everything in it when the process ends normally.

#include <string>

namespace qx415::fuzz {

// Creates it on the first call; the same path afterwards. Aborts when it
// cannot be made.
const std::string& TempDir();

// Writes `bytes` to `path`, replacing what was there; aborts on failure.
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace qx415::fuzz
