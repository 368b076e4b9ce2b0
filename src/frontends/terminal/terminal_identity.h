#pragma once
// Which terminal the program runs in, beyond what TERM's terminfo entry
// says: the variables terminals set for exactly this (XTERM_VERSION,
// VTE_VERSION, KONSOLE_VERSION, TERM_PROGRAM with TERM_PROGRAM_VERSION,
// WT_SESSION, KITTY_WINDOW_ID, ALACRITTY_*, MLTERM), each giving the
// colour depth that terminal has shown since which version, and whether
// it takes DECSCUSR's cursor shapes where its entry has no Ss (or shows
// them as text though its entry has one). Inside GNU screen or tmux those
// variables come from the terminal outside and are not believed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/vt/colours.h"
#include "frontends/vt/term_caps.h"

namespace qx415 {

// getenv(): the value of a variable, or null.
using Environment = std::function<const char*(const char*)>;

struct TerminalIdentity {
  enum class CursorShapes {
    kTerminfo,  // as its entry says
    kDecscusr,  // DECSCUSR, whether its entry has Ss or not
    kNone,      // none: it would show them as text
  };
  std::string name;                  // the terminal recognised, "" for none
  std::string evidence;              // the variable that told, as NAME=value
  std::optional<ColourDepth> depth;  // the depth it shows at the least
  CursorShapes cursor = CursorShapes::kTerminfo;
  bool multiplexer = false;  // GNU screen or tmux: TERM, TMUX or STY says so
};

TerminalIdentity IdentifyTerminal(std::string_view term, const Environment& env);

// A version as its numbers ("XTerm(379)" 379, "3.4.19" 3, 4, 19) compared
// part by part: whether `version` is `since` or later.
bool VersionAtLeast(std::string_view version, std::string_view since);

// The cursor-shape strings as the identity has them: DECSCUSR's (blinking
// block and underline, back to the terminal's own at the end) added where
// the entry lacks them, or taken away.
void ApplyCursorShapes(TermCaps& caps, const TerminalIdentity& identity);

// The greater of two depths, the theme's 16 counted as 16.
ColourDepth DeeperOf(ColourDepth a, ColourDepth b);

}  // namespace qx415
