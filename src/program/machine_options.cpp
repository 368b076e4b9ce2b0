/*
 * Turns the command line's machine options into a Profile. The rules check each value and store it
 * in a MachineChoices, where adapter, mode and mouse stay unset until an option gives them.
 * MakeProfile then fills those gaps from its caller's defaults, so it has to run after the
 * parsing. It leaves the drive choices alone; MapDriveC is a separate step that puts the host's
 * working directory on a finished profile.
 */
#include "program/machine_options.h"

#include <charconv>
#include <string_view>

#include "machine/dos/host_drive.h"

namespace qx415 {

namespace {

struct AdapterChoice {
  const char* name;
  Adapter adapter;
};
constexpr AdapterChoice kAdapters[] = {
    {"mono", Adapter::kMda},  {"cga", Adapter::kCga}, {"ega", Adapter::kEgaColor},
    {"mcga", Adapter::kMcga}, {"vga", Adapter::kVga},
};

std::optional<Adapter> ParseAdapter(std::string_view value) {
  for (const AdapterChoice& a : kAdapters)
    if (value == a.name) return a.adapter;
  return std::nullopt;
}

std::optional<uint8_t> ParseMode(std::string_view value) {
  unsigned n = 0;
  const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole value must be digits: "3x" stops before its end and "-1" does not parse as unsigned,
  // but "03" passes as 3.
  if (value.empty() || ec != std::errc{} || p != value.data() + value.size()) return std::nullopt;
  if (n > 3 && n != 7) return std::nullopt;
  return static_cast<uint8_t>(n);
}

}  // namespace

// The rules hold references into `c`, so it must outlive them and stay where it is.
OptionRules MachineOptionRules(MachineChoices& c) {
  using Why = std::optional<std::string>;
  return {
      {"--adapter", "A", "mono|cga|ega|mcga|vga", "display adapter: mono, cga, ega, mcga or vga",
       [&c](const std::string& v) -> Why {
         c.adapter = ParseAdapter(v);
         if (!c.adapter) return "choose mono, cga, ega, mcga or vga";
         return std::nullopt;
       }},
      {"--mode", "N", "", "start-up video mode: 0, 1, 2, 3 or 7 (default 3, 7 with mono)",
       [&c](const std::string& v) -> Why {
         c.mode = ParseMode(v);
         if (!c.mode) return "choose 0, 1, 2, 3 or 7";
         return std::nullopt;
       }},
      {"--mouse", "", "", "a mouse driver with a mouse",
       [&c](const std::string&) -> Why {
         c.mouse = true;
         return std::nullopt;
       }},
      {"--no-mouse", "", "", "no mouse driver",
       [&c](const std::string&) -> Why {
         c.mouse = false;
         return std::nullopt;
       }},
      FlagOption("--pointing", "a mouse that points and clicks what it is on (off by default)", c.pointing),
      TextOption("--drive", "DIR", "host directory DIR is drive C:", c.drive.host_dir),
      TextOption("--cwd", "PATH", "current directory on C:, a DOS path such as \\DOCS", c.drive.dos_cwd),
  };
}

Profile MakeProfile(const MachineChoices& c, Adapter default_adapter, bool default_mouse) {
  const Adapter adapter = c.adapter.value_or(default_adapter);
  Profile p;
  // Settled before the adapter, which depends on it: "ega" with mode 7 ends as kEgaMono, while
  // "mono" without a mode starts in 7.
  p.startup_mode = c.mode.value_or(adapter == Adapter::kMda || adapter == Adapter::kEgaMono ? 7 : 3);
  // One EGA card serves either monitor; its switches follow the mode.
  p.adapter = adapter == Adapter::kEgaColor && p.startup_mode == 7 ? Adapter::kEgaMono : adapter;
  // An explicit --mouse or --no-mouse wins; only without either does --pointing bring a mouse
  // along.
  if (c.mouse.value_or(default_mouse || c.pointing)) p.WithMouse();
  p.pointing = c.pointing;
  return p;
}

// Gives an empty string on success, else the reason, with `profile` left unchanged.
std::string MapDriveC(Profile& profile, const std::string& host_cwd) {
  if (host_cwd.empty()) return "the working directory is unknown: drive C: is empty";
  const dos::DriveMapping mapping = dos::MapWorkingDirectory(host_cwd);
  // The mapping found each part of the current directory to be a
  // directory on its way; only the root is left to check.
  const std::string problem = dos::DriveProblem(mapping.drive_root, "\\");
  if (!problem.empty()) return problem + ": drive C: is empty";
  profile.WithDrive(mapping.drive_root, mapping.current_dir);
  return {};
}

}  // namespace qx415
