#pragma once
// Runs a built program as a command, standard input from /dev/null, and
// gives back its exit status and what it wrote. A program that has not
// finished after a few seconds is killed.

#include <string>
#include <utility>
#include <vector>

namespace qx415::testing {

struct CommandRun {
  int exit_code = -1;  // -1 when it did not exit by itself
  std::string out, err;
};

// `argv0` is the name the program is started by (the path when empty);
// `env` are variables set for it on top of the test's own.
CommandRun RunCommand(const std::string& path, const std::vector<std::string>& args,
                      const std::string& argv0 = "",
                      const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace qx415::testing
