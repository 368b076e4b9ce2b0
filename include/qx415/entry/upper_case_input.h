#pragma once
/// @file
/// The flag that makes the next edit take letters as capitals.

#include <qx415/export.h>

namespace qx415 {

/// While true, letters typed into a field become capitals. Every edit
/// clears it when it ends, so it lasts for one edit; a text field's
/// specification ending in 'C' sets it for its field.
QX415_API inline thread_local bool UpperCaseInput = false;

}  // namespace qx415
