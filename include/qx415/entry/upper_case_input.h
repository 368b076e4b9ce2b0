#pragma once

namespace qx415 {

// While true, letters typed into a field become capitals. Every edit
// clears it when it ends, so it lasts for one edit.
inline bool UpperCaseInput = false;

}  // namespace qx415
