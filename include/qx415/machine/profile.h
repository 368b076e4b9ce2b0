#pragma once
/// @file
/// What kind of PC a machine is: adapter, start-up video mode, mouse,
/// memory, DOS version and the host directory that is drive C:.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <qx415/export.h>

namespace qx415 {

class HostFiles;

/// The display adapter.
enum class Adapter {
  kMda,       ///< monochrome display adapter
  kCga,       ///< colour graphics adapter
  kEgaColor,  ///< EGA with its switches set for a colour monitor
  kEgaMono,   ///< EGA with its switches set for a monochrome monitor
  kMcga,      ///< multi-colour graphics array
  kVga,       ///< video graphics array
};

/// A kind of PC, to make a Machine of.
///
///     Machine machine(Profile::Vga().WithMouse().WithDrive("/home/me/docs"));
struct Profile {
  Adapter adapter = Adapter::kVga;  ///< the display adapter
  uint8_t startup_mode = 3;         ///< the video mode at power-on: 0-3 or 7
  uint8_t rows = 25;                ///< text rows; more than 25 on EGA and VGA only
  bool mouse_driver = false;        ///< a mouse driver is loaded
  bool mouse = false;               ///< and a mouse answers it
  /// The front end places the pointer where the user points (instead of
  /// moving it by the distance pushed) and asks the program to follow it:
  /// MousePointingAsked() tells the program.
  bool pointing = false;
  uint16_t memory_kb = 640;            ///< conventional memory, at most 640
  uint8_t dos_major = 6;               ///< the DOS version's major part
  uint8_t dos_minor = 22;              ///< and its minor part
  uint8_t keyboard_flags = 0x20;       ///< the lock keys at power-on: Num Lock on, as most BIOSes boot
  std::string program_name = "QX415";  ///< typed at the DOS prompt the program starts from
  /// The host directory shown as drive C: (empty: C: is an empty drive).
  std::string drive_root;
  /// The current directory of C: as a DOS path (`\DOCS`; empty is the
  /// root).
  std::string current_dir;
  /// Where `drive_root` lives: null for the host's own files
  /// (`SystemFiles()`), or a port of one's own such as a `MemoryFiles`.
  std::shared_ptr<HostFiles> files;

  /// A VGA in mode 3, no mouse: the default.
  static Profile Vga() { return Profile{}; }
  /// A monochrome adapter in mode 7.
  static Profile Mono() {
    Profile p;
    p.adapter = Adapter::kMda;
    p.startup_mode = 7;
    return p;
  }
  /// With a mouse driver and a mouse.
  Profile& WithMouse() {
    mouse_driver = mouse = true;
    return *this;
  }
  /// A mouse that points (`pointing`), with its driver and mouse.
  Profile& WithPointing() {
    pointing = true;
    return WithMouse();
  }
  /// With adapter `a`.
  Profile& WithAdapter(Adapter a) {
    adapter = a;
    return *this;
  }
  /// Starting in video mode `mode` (0-3 or 7).
  Profile& WithMode(uint8_t mode) {
    startup_mode = mode;
    return *this;
  }
  /// With `r` text rows.
  Profile& WithRows(uint8_t r) {
    rows = r;
    return *this;
  }
  /// With host directory `root` as drive C: and `dir` (a DOS path, "" the
  /// root) current on it.
  Profile& WithDrive(std::string root, std::string dir = std::string()) {
    drive_root = std::move(root);
    current_dir = std::move(dir);
    return *this;
  }
};

/// The adapter's name: "MDA", "CGA", "EGA (colour)", "EGA (monochrome)",
/// "MCGA", "VGA".
QX415_API const char* AdapterName(Adapter a);

}  // namespace qx415
