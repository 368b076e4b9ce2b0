#pragma once
// What the programs say when they cannot do what they were asked: one
// line on standard error that starts with the program's name, and the
// status they end with. (The headless runner's public header gives the
// same statuses to its callers; a file uses one or the other.)

#include <cstdio>
#include <string>

namespace qx415 {

constexpr int kExitFailed = 1;  // the run could not start or broke down
constexpr int kExitUsage = 2;   // the command line asks for what cannot be

// "NAME: MESSAGE" and a line end on `err`, written out at once.
inline void Complain(const std::string& name, const std::string& message, std::FILE* err = stderr) {
  std::fprintf(err, "%s: %s\n", name.c_str(), message.c_str());
  std::fflush(err);
}

}  // namespace qx415
