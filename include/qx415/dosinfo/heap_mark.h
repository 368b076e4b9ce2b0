#pragma once
/// @file
/// The toolkit's one heap mark.

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

/// The toolkit's one heap mark: lists (the directory picker, a file
/// viewer) note the heap here with Mark before their first line and give
/// every line back at once with Release(HeapMark).
QX415_API inline thread_local FarPtr HeapMark;

}  // namespace qx415
