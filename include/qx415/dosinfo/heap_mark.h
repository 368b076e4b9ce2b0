#pragma once

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

// The toolkit's one heap mark: lists note the heap here before their first
// line and give every line back at once by releasing to it.
QX415_API inline thread_local FarPtr HeapMark;

}  // namespace qx415
