#include <qx415/frontends/headless/headless_options.h>

#include <charconv>
#include <string_view>

namespace qx415 {

const char* const kHeadlessUsage =
    "Usage: qx415-headless [--adapter mono|cga|ega|mcga|vga] [--mode N] [--mouse]\n"
    "                      [--drive DIR] [--cwd PATH] [--attrs] [--png DIR]\n"
    "                      [--cast FILE [--cast-keys]] [--gif FILE] [--max-wait MS] [SCRIPT]\n"
    "Runs the QX415 demonstration on an emulated PC with a virtual clock, feeds it\n"
    "the events of SCRIPT (a file, or standard input when absent or -) and prints\n"
    "its screens on standard output.\n"
    "\n"
    "  --adapter A   display adapter: mono, cga, ega, mcga or vga (default vga)\n"
    "  --mode N      start-up video mode: 0, 1, 2, 3 or 7 (default 3, 7 with mono)\n"
    "  --mouse       a mouse driver with a mouse (default none)\n"
    "  --drive DIR   host directory DIR is drive C:\n"
    "  --cwd PATH    current directory on C:, a DOS path such as \\DOCS\n"
    "  --attrs       follow each screen row with its attribute bytes in hex\n"
    "  --png DIR     also draw each screen as DIR/screen-0001.png, ... DIR/end.png\n"
    "  --cast FILE   record the whole run as an asciicast (asciinema) in FILE\n"
    "  --cast-keys   the cast holds the keys typed too\n"
    "  --gif FILE    record the whole run as an animated GIF in FILE\n"
    "  --max-wait MS the recordings keep no wait longer than MS milliseconds\n"
    "  --help        this text\n"
    "\n"
    "Script words, separated by blanks or line ends; # comments to the line end:\n"
    "  \"text\"  0xNN  Enter Esc Tab ShiftTab Backspace Space Up Down Left Right\n"
    "  Home End PgUp PgDn Ins Del CtrlLeft CtrlRight F1 .. F10 Alt+A .. Alt+Z\n"
    "  click:left|right|both  move:up|down|left|right:N  wait:MS  screen\n"
    "Each event is handed over when the program polls for input after taking the\n"
    "one before; screen prints the screen then. A last screen, headed end, is\n"
    "printed when the script runs out or the program ends.\n"
    "\n"
    "Exit status: the program's own, 0 when the script ran out, 2 for a bad option\n"
    "or script, 3 when the program kept polling without taking an event, 1 when\n"
    "the screens or a recording could not be written.\n";

namespace {

struct AdapterChoice {
  const char* name;
  Adapter adapter;
};
constexpr AdapterChoice kAdapters[] = {
    {"mono", Adapter::kMda}, {"cga", Adapter::kCga},   {"ega", Adapter::kEgaColor},
    {"mcga", Adapter::kMcga}, {"vga", Adapter::kVga},
};

bool ParseAdapter(std::string_view value, Adapter& adapter) {
  for (const AdapterChoice& a : kAdapters)
    if (value == a.name) {
      adapter = a.adapter;
      return true;
    }
  return false;
}

bool ParseMode(std::string_view value, uint8_t& mode) {
  unsigned n = 0;
  const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || ec != std::errc{} || p != value.data() + value.size()) return false;
  if (n > 3 && n != 7) return false;
  mode = static_cast<uint8_t>(n);
  return true;
}

// A whole number of milliseconds from 1 to a day.
bool ParseMaxWait(std::string_view value, uint32_t& ms) {
  constexpr unsigned kDayMs = 24 * 3600 * 1000;
  unsigned n = 0;
  const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || ec != std::errc{} || p != value.data() + value.size() || n == 0 || n > kDayMs)
    return false;
  ms = n;
  return true;
}

bool TakesValue(std::string_view name) {
  return name == "--adapter" || name == "--mode" || name == "--drive" || name == "--cwd" ||
         name == "--png" || name == "--cast" || name == "--gif" || name == "--max-wait";
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (IsHelp(arg)) return true;
  }
  return false;
}

// The choices as given, turned into the machine's profile at the end so
// that the order of the options does not matter.
struct Choices {
  Adapter adapter = Adapter::kVga;
  std::optional<uint8_t> mode;
  bool mouse = false;
};

Profile MakeProfile(const Choices& c) {
  Profile p;
  p.startup_mode = c.mode.value_or(c.adapter == Adapter::kMda ? 7 : 3);
  // One EGA card serves either monitor; its switches follow the mode.
  p.adapter = c.adapter == Adapter::kEgaColor && p.startup_mode == 7 ? Adapter::kEgaMono : c.adapter;
  if (c.mouse) p.WithMouse();
  return p;
}

struct Option {
  std::string_view name;
  std::string_view value;
};

// Reads the option at args[i], "--name", "--name value" or "--name=value",
// leaving i on its last word.
bool ReadOption(const std::vector<std::string>& args, size_t& i, Option& option, std::string& error) {
  const std::string_view arg = args[i];
  const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
  option.name = arg.substr(0, eq);
  option.value = {};
  if (eq != std::string_view::npos) {
    if (!TakesValue(option.name)) {
      error = "option " + std::string(option.name) + " takes no value";
      return false;
    }
    option.value = arg.substr(eq + 1);
  } else if (TakesValue(option.name) && i + 1 < args.size()) {
    option.value = args[++i];
  }
  if (TakesValue(option.name) && option.value.empty()) {
    error = "option " + std::string(option.name) + " needs a value";
    return false;
  }
  return true;
}

bool UseOption(const Option& o, Choices& choices, HeadlessOptions& options, std::string& error) {
  const std::string value(o.value);
  if (o.name == "--mouse") {
    choices.mouse = true;
  } else if (o.name == "--attrs") {
    options.attrs = true;
  } else if (o.name == "--adapter") {
    if (!ParseAdapter(o.value, choices.adapter)) {
      error = "--adapter " + value + ": choose mono, cga, ega, mcga or vga";
      return false;
    }
  } else if (o.name == "--mode") {
    uint8_t mode;
    if (!ParseMode(o.value, mode)) {
      error = "--mode " + value + ": choose 0, 1, 2, 3 or 7";
      return false;
    }
    choices.mode = mode;
  } else if (o.name == "--drive") {
    options.drive.host_dir = value;
  } else if (o.name == "--cwd") {
    options.drive.dos_cwd = value;
  } else if (o.name == "--png") {
    options.png_dir = value;
  } else if (o.name == "--cast") {
    options.cast_file = value;
  } else if (o.name == "--cast-keys") {
    options.cast_keys = true;
  } else if (o.name == "--gif") {
    options.gif_file = value;
  } else if (o.name == "--max-wait") {
    if (!ParseMaxWait(o.value, options.max_wait_ms)) {
      error = "--max-wait " + value + ": give a number of milliseconds from 1 to 86400000";
      return false;
    }
  } else {
    error = "unknown option " + std::string(o.name) + " (--help lists them)";
    return false;
  }
  return true;
}

}  // namespace

bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options,
                          std::string& error) {
  options = HeadlessOptions{};
  if (AsksForHelp(args)) {
    options.help = true;  // whatever else the line holds
    return true;
  }
  Choices choices;
  bool script_given = false;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      Option option;
      if (!ReadOption(args, i, option, error) || !UseOption(option, choices, options, error))
        return false;
    } else if (script_given) {
      error = "only one script may be given, not also " + arg;
      return false;
    } else {
      options.script = arg;
      script_given = true;
    }
  }
  if (!script_given) options.script = "-";
  if (options.cast_keys && options.cast_file.empty()) {
    error = "--cast-keys needs --cast FILE";
    return false;
  }
  if (options.max_wait_ms != 0 && options.cast_file.empty() && options.gif_file.empty()) {
    error = "--max-wait needs --cast FILE or --gif FILE";
    return false;
  }
  options.profile = MakeProfile(choices);
  if (auto drive_error = ApplyDriveOptions(options.profile, options.drive)) {
    error = *drive_error;
    return false;
  }
  return true;
}

}  // namespace qx415
