#pragma once
// The machine's options, the same on every front end's command line:
// --adapter, --mode, --mouse, --no-mouse, --pointing, --drive and --cwd.
// They record only what was chosen; each front end fills in its own
// defaults (the terminal's depend on what the terminal can show).

#include <cstdint>
#include <optional>

#include <qx415/machine/drive_options.h>
#include <qx415/machine/profile.h>
#include "program/command_line.h"

namespace qx415 {

struct MachineChoices {
  std::optional<Adapter> adapter;  // kEgaColor for "ega": its monitor follows the mode
  std::optional<uint8_t> mode;
  std::optional<bool> mouse;
  bool pointing = false;  // --pointing: asks the program to point with the mouse
  DriveOptions drive;
};

// The rules of the machine's options, writing into `choices`.
OptionRules MachineOptionRules(MachineChoices& choices);

// The adapter, mode, mouse and pointing of the choices, the defaults where
// nothing was chosen (pointing brings a mouse unless --no-mouse says
// otherwise); the drive is left to ApplyDriveOptions.
Profile MakeProfile(const MachineChoices& choices, Adapter default_adapter, bool default_mouse);

}  // namespace qx415
