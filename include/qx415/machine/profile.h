#pragma once
// What kind of PC a machine is: adapter, start-up video mode, mouse,
// memory, DOS version and the host directory that is drive C:.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace qx415 {

class HostFiles;

enum class Adapter {
  kMda,       // monochrome display adapter
  kCga,       // colour graphics adapter
  kEgaColor,  // EGA with its switches set for a colour monitor
  kEgaMono,   // EGA with its switches set for a monochrome monitor
  kMcga,
  kVga,
};

struct Profile {
  Adapter adapter = Adapter::kVga;
  uint8_t startup_mode = 3;   // 0-3 or 7
  uint8_t rows = 25;          // more than 25 on EGA and VGA only
  bool mouse_driver = false;  // a driver is loaded
  bool mouse = false;         // and a mouse answers it
  /// The front end places the pointer where the user points (instead of
  /// moving it by the distance pushed) and asks the program to follow it:
  /// MousePointingAsked() tells the program.
  bool pointing = false;
  uint16_t memory_kb = 640;
  uint8_t dos_major = 6;
  uint8_t dos_minor = 22;
  uint8_t keyboard_flags = 0x20;       // Num Lock on, as most BIOSes boot
  std::string program_name = "QX415";  // typed at the DOS prompt
  // Host directory shown as drive C: (empty: C: is an empty drive).
  std::string drive_root;
  // Current directory of C: as a DOS path ("\\DOCS"; empty is the root).
  std::string current_dir;
  /// Where `drive_root` lives: null for the host's own files
  /// (`SystemFiles()`), or a port of one's own such as a `MemoryFiles`.
  std::shared_ptr<HostFiles> files;

  static Profile Vga() { return Profile{}; }
  static Profile Mono() {
    Profile p;
    p.adapter = Adapter::kMda;
    p.startup_mode = 7;
    return p;
  }
  Profile& WithMouse() {
    mouse_driver = mouse = true;
    return *this;
  }
  /// A mouse that points (`pointing`), with its driver and mouse.
  Profile& WithPointing() {
    pointing = true;
    return WithMouse();
  }
  Profile& WithAdapter(Adapter a) {
    adapter = a;
    return *this;
  }
  Profile& WithMode(uint8_t mode) {
    startup_mode = mode;
    return *this;
  }
  Profile& WithRows(uint8_t r) {
    rows = r;
    return *this;
  }
  Profile& WithDrive(std::string root, std::string dir = std::string()) {
    drive_root = std::move(root);
    current_dir = std::move(dir);
    return *this;
  }
};

const char* AdapterName(Adapter a);

}  // namespace qx415
