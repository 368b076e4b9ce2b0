/*
 * Reads a program's arguments against a table of option rules and writes the help texts from the
 * same table. ParseCommandLine first scans for help and version, then walks the words, passing
 * options to UseOption, which calls the matching rule's use function, and collecting the rest as
 * operands. UsageLines and OptionLines lay out the rules within kWidth columns, the latter through
 * Wrapped.
 */
#include "program/command_line.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace qx415 {

namespace {

constexpr size_t kWidth = 79;  // a full 80th column wraps early on some terminals

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }
bool IsVersion(const std::string& arg) { return arg == "--version"; }
bool IsBuiltIn(const std::string& name) { return IsHelp(name) || IsVersion(name); }

// The first rule with the name wins; the pointer is into the caller's table and is null when no
// rule matches.
const OptionRule* FindRule(const OptionRules& rules, const std::string& name) {
  for (const OptionRule& rule : rules)
    if (rule.name == name) return &rule;
  return nullptr;
}

// Reads the option at args[i], leaving i on its last word.
bool UseOption(const std::vector<std::string>& args, size_t& i, const OptionRules& rules,
               std::string& error) {
  const std::string& arg = args[i];
  // Only words starting with "--" are split at '='. "--mode=3" gives the name "--mode", while
  // "-m=3" is looked up whole.
  const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
  const std::string name = arg.substr(0, eq);
  const OptionRule* rule = FindRule(rules, name);
  // A built-in name gets this far only in a form such as "--help=x", which is then refused for
  // having a value rather than as unknown.
  if (rule == nullptr && !IsBuiltIn(name)) {
    error = "unknown option " + name + " (--help lists them)";
    return false;
  }
  const bool takes_value = rule != nullptr && !rule->arg.empty();
  std::string value;
  if (eq != std::string::npos) {
    if (!takes_value) {
      error = "option " + name + " takes no value";
      return false;
    }
    value = arg.substr(eq + 1);
  } else if (takes_value && i + 1 < args.size()) {
    // The next word is taken as the value whatever it looks like, even if it starts with a dash.
    value = args[++i];
  }
  // Catches "--mode=", an empty next word, and an option that ends the line.
  if (takes_value && value.empty()) {
    error = "option " + name + " needs a value";
    return false;
  }
  // The rule cannot be null here: a bare built-in was handled before the options were read, and
  // one with '=' has just been refused.
  if (const std::optional<std::string> why = rule->use(value)) {
    error = name + (takes_value ? " " + value : std::string()) + ": " + *why;
    return false;
  }
  return true;
}

std::string Bracketed(const OptionRule& rule) {
  if (rule.arg.empty()) return "[" + rule.name + "]";
  return "[" + rule.name + " " + (rule.choices.empty() ? rule.arg : rule.choices) + "]";
}

std::string Label(const OptionRule& rule) {
  return rule.arg.empty() ? rule.name : rule.name + " " + rule.arg;
}

}  // namespace

OptionRule FlagOption(std::string name, std::string help, bool& flag) {
  // The rule keeps a reference, so the flag must outlive every copy of the rule that may still be
  // used.
  return {std::move(name), "", "", std::move(help),
          [&flag](const std::string&) -> std::optional<std::string> {
            flag = true;
            return std::nullopt;
          }};
}

OptionRule TextOption(std::string name, std::string arg, std::string help, std::string& value) {
  return {std::move(name), std::move(arg), "", std::move(help),
          [&value](const std::string& v) -> std::optional<std::string> {
            value = v;
            return std::nullopt;
          }};
}

bool ParseCommandLine(const std::vector<std::string>& args, const OptionRules& rules, CommandLine& line,
                      std::string& error) {
  line = CommandLine{};
  // --help and --version win over whatever else the line holds, mistakes
  // included: a user who asks for them gets them.
  for (const std::string& arg : args) {
    // Words after "--" are operands, so a "--help" there does not count.
    if (arg == "--") break;
    line.help = line.help || IsHelp(arg);
    line.version = line.version || IsVersion(arg);
  }
  if (line.help || line.version) {
    line.version = !line.help;
    return true;
  }
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is dropped; a second one is kept as an operand.
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      // May move i on by one, past a value given as a separate word.
      if (!UseOption(args, i, rules, error)) return false;
    } else {
      line.operands.push_back(arg);
    }
  }
  return true;
}

std::string Wrapped(const std::string& text, const std::string& first, size_t indent) {
  std::string out = first;
  size_t column = first.size();
  // A first part ending in a space already separates the first word, so no further space is added.
  bool line_empty = first.empty() || first.back() == ' ';
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // From column 75 a three-letter word still fits, 75 + 1 + 3 = 79, but a four-letter one moves
    // to the next line. A word wider than a line is put on one by itself, not split.
    if (!line_empty && column + 1 + word.size() > kWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_empty = false;
  }
  return out + "\n";
}

std::string UsageLines(const std::string& command, const OptionRules& rules, const std::string& operands) {
  const std::string first = "Usage: " + command + " ";
  // Each bracketed option is one word for the filling: never split.
  std::vector<std::string> items;
  for (const OptionRule& rule : rules) items.push_back(Bracketed(rule));
  if (!operands.empty()) items.push_back(operands);
  // Later lines align under the first option for commands of up to 22 characters; a longer one
  // would leave too little room, so they are indented by 8.
  const size_t indent = first.size() <= 30 ? first.size() : 8;
  std::string out = first;
  size_t column = first.size();
  for (size_t k = 0; k < items.size(); ++k) {
    const std::string& item = items[k];
    if (k > 0 && column + 1 + item.size() > kWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (k > 0) {
      out += ' ';
      ++column;
    }
    out += item;
    column += item.size();
  }
  return out + "\n";
}

std::string OptionLines(const OptionRules& rules) {
  OptionRules all = rules;
  // These two entries serve only for their text, so they need no use function; it must not be
  // called.
  all.push_back({"--help", "", "", "show this text and exit", nullptr});
  all.push_back({"--version", "", "", "show the program's and the library's version and exit", nullptr});
  size_t label_width = 0;
  for (const OptionRule& rule : all) label_width = std::max(label_width, Label(rule).size());
  // Two spaces before the label and at least three after it: a longest label of 9 characters puts
  // the help texts after 14 columns.
  const size_t indent = 2 + label_width + 3;
  std::string out;
  for (const OptionRule& rule : all) {
    std::string first = "  " + Label(rule);
    first.resize(indent, ' ');
    out += Wrapped(rule.help, first, indent);
  }
  return out;
}

std::string VersionText(const ProgramInfo& info) {
  std::string first = info.name;
  if (!info.version.empty()) first += " " + info.version;
  return first + "\nQX415 library " + LibraryVersion() + "\n";
}

}  // namespace qx415
