#pragma once
// Command lines in the usual form: options "--name", "--name VALUE" or
// "--name=VALUE", operands, "--" to end the options, and --help (-h) and
// --version wherever they stand. A program describes its options in a
// table of rules; the same table reads the command line and writes the
// usage and the option list of --help, so the two cannot disagree.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <qx415/program/program_info.h>

namespace qx415 {

struct OptionRule {
  std::string name;     // "--adapter"
  std::string arg;      // what --help calls its value ("A"); empty for an option without one
  std::string choices;  // the value in the usage line ("mono|cga|ega|mcga|vga"); `arg` when empty
  std::string help;     // what it does, for its line in --help
  // Takes the value ("" for an option without one); gives why it cannot,
  // which the parser puts after the option and its value.
  std::function<std::optional<std::string>(const std::string& value)> use;
};
using OptionRules = std::vector<OptionRule>;

// An option without a value that sets `flag`.
OptionRule FlagOption(std::string name, std::string help, bool& flag);
// An option whose value is kept as it is given, in `value`.
OptionRule TextOption(std::string name, std::string arg, std::string help, std::string& value);

struct CommandLine {
  bool help = false;     // --help or -h: nothing else on the line was looked at
  bool version = false;  // --version (and no --help)
  std::vector<std::string> operands;
};

// Reads the arguments after the program name. On a bad option gives false
// and one line in `error` that names it.
bool ParseCommandLine(const std::vector<std::string>& args, const OptionRules& rules, CommandLine& line,
                      std::string& error);

// "Usage: COMMAND [--adapter mono|cga|ega|mcga|vga] [--mode N] ... OPERANDS",
// wrapped to 79 columns under the first option.
std::string UsageLines(const std::string& command, const OptionRules& rules, const std::string& operands);
// A line for each option and for --help and --version, the texts in one
// column, wrapped to 79 columns.
std::string OptionLines(const OptionRules& rules);
// `first`, then the words of `text` filled to 79 columns, every line after
// the first indented by `indent`.
std::string Wrapped(const std::string& text, const std::string& first, size_t indent);

// What --version prints: the program and its version, then the library's.
std::string VersionText(const ProgramInfo& info);
// The command --help names in its usage line.
inline const std::string& UsageCommand(const ProgramInfo& info) {
  return info.command.empty() ? info.name : info.command;
}

}  // namespace qx415
