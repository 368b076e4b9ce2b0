#pragma once
// The last resort of both programs: an exception that nothing else caught,
// from whatever input, ends the run with one line on standard error and
// exit status 1 instead of an abort, and whatever must be put back (the
// terminal) is put back first.

#include <cstdio>
#include <functional>
#include <string>

namespace qx415 {

// One line for the exception being handled (to be called inside a catch):
// "out of memory" for a failed allocation, else what it says of itself.
std::string CurrentFailure();

// Runs `body` and returns its status. An exception that escapes it, or
// that would end the process from where none may be thrown, calls
// `put_back` (when given), writes "NAME: WHAT" on `err` and gives 1.
int LastResort(const std::string& name, std::FILE* err, const std::function<int()>& body,
               void (*put_back)() = nullptr);

}  // namespace qx415
