#pragma once
/// @file
/// QX415_API marks what the shared libraries export: the public API, and
/// nothing else (they are built with hidden visibility). Programs need
/// nothing of it.

#if defined(_WIN32) || defined(__CYGWIN__)
// Windows builds are static: nothing to import or export.
#define QX415_API
#else
/// Gives a declaration default visibility: exported from a shared library.
#define QX415_API __attribute__((visibility("default")))
#endif
