#pragma once
// Runs a built program as a command with pipes for its standard streams,
// and gives back its exit status and what it wrote. A program that has
// not finished within its time limit is killed.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qx415::testing {

struct CommandRun {
  int exit_code = -1;     // -1 when it did not exit by itself
  bool finished = false;  // false when the time limit ended it
  std::string out, err;
};

struct CommandOptions {
  std::string argv0;  // the name the program is started by; the path when empty
  // Variables set for it on top of the test's own.
  std::vector<std::pair<std::string, std::string>> env;
  // Its standard input; /dev/null when there is none.
  std::optional<std::string_view> input;
  int limit_ms = 5000;
};

CommandRun RunCommand(const std::string& path, const std::vector<std::string>& args,
                      const CommandOptions& options = {});

}  // namespace qx415::testing
