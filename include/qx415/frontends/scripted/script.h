#pragma once
// The event script of the headless runner: keys, typed text, mouse
// clicks and moves, waits and screen dumps.
//
//   "text"  types each character (\" and \\ inside); 0xNN types code NN
//   Enter Esc Tab ShiftTab Backspace Space Up Down Left Right Home End
//   PgUp PgDn Ins Del CtrlLeft CtrlRight F1..F10 Alt+A..Alt+Z
//   click:left click:right click:both   move:up|down|left|right:N
//   point:ROW,COL (the pointer onto a cell, counted from 1)   wait:MS   screen
// Words are separated by blanks or line ends; # comments to the line end.
// Key names and the words before a colon may be written in any case.
// A text is UTF-8 and ends on its own line; each character is typed as
// its code page 437 byte. A script is at most kMaxScriptBytes long and a
// word (a text with its quotes) at most kMaxScriptWordBytes, so that no
// script can take the runner's memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/machine/pc_keys.h>

namespace qx415 {

// A move is cut to this many cells: far beyond any screen edge, where the
// pointer stops anyway.
constexpr int kMaxMoveCells = 1000;

/// The longest script ParseScript takes, in bytes (16 MiB); a longer one
/// is refused before any of it is parsed.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;
/// The longest word, or quoted text with its quotes, in bytes (64 KiB).
constexpr size_t kMaxScriptWordBytes = size_t{64} << 10;

struct ScriptEvent {
  enum class Kind { kKey, kClick, kMove, kPoint, kWait, kScreen };
  Kind kind = Kind::kKey;
  PcKey key{0, 0};
  uint16_t buttons = 0;  // kClick: bit 0 left, bit 1 right
  int dx = 0, dy = 0;    // kMove: cells
  int row = 0, col = 0;  ///< kPoint: the cell, screen row and column from 1 (at most kMaxMoveCells)
  uint32_t ms = 0;       // kWait
  int line = 0;          // where it stood in the script
};

struct ScriptError {
  int line;  // 0: the script as a whole
  std::string word;
  std::string problem;  // "unknown word", ...
};

// Appends the events of `text` to `out`; on a bad word, or a script or
// word beyond its limit, returns where it stood and leaves `out` as it was.
std::optional<ScriptError> ParseScript(std::string_view text, std::vector<ScriptEvent>& out);

/// The one-line message for a script longer than kMaxScriptBytes.
std::string ScriptTooLong();

// "line 3: unknown word: Foo", one line whatever the word holds; for the
// script as a whole only the problem ("the script is longer than ...").
std::string DescribeScriptError(const ScriptError& error);

// The event as a script word: "Enter", "\"a\"", "0x01", "click:left",
// "point:1,52", ...
std::string ScriptWord(const ScriptEvent& event);

}  // namespace qx415
