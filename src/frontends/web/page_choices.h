#pragma once
// The start-up choices of the page (adapter, mouse and pointing) as a
// machine profile: the same profiles qx415-headless makes of --adapter,
// --mouse and --pointing, with drive C: on a folder of the page's file
// system.

#include <string>

#include <qx415/machine/profile.h>

namespace qx415 {

struct PageChoices {
  std::string adapter = "vga";  // mono, cga, ega, mcga or vga
  bool mouse = true;
  bool pointing = true;  // a browser is where people click
};

// False with a one-line message when the choices are not ones the page offers.
bool ProfileForPage(const PageChoices& choices, const std::string& drive_root, Profile& profile,
                    std::string& error);

}  // namespace qx415
