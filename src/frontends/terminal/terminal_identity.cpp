#include "frontends/terminal/terminal_identity.h"

#include <vector>

namespace qx415 {

namespace {

// A terminal that says who it is by a variable. Every one of them shows
// the 256-colour palette.
struct KnownTerminal {
  const char* name;
  const char* variable;      // set by the terminal
  const char* value;         // the value it has, or null for any
  const char* version;       // the variable holding its version, or null for `variable`
  const char* direct_since;  // 24-bit colour from this version on ("" all), or null for none
  const char* shapes_since;  // DECSCUSR from this version on, before it none; null: as terminfo says
};

constexpr KnownTerminal kKnown[] = {
    // Patch 331 drew 24-bit colours as such, 252 took DECSCUSR.
    {"xterm", "XTERM_VERSION", nullptr, nullptr, "331", "252"},
    // VTE 0.36 (3600) brought 24-bit colour; before 0.39 (3900) it
    // printed the q of DECSCUSR.
    {"VTE", "VTE_VERSION", nullptr, nullptr, "3600", "3900"},
    {"Konsole", "KONSOLE_VERSION", nullptr, nullptr, "", nullptr},
    {"iTerm2", "TERM_PROGRAM", "iTerm.app", "TERM_PROGRAM_VERSION", "3", "3"},
    {"Terminal.app", "TERM_PROGRAM", "Apple_Terminal", "TERM_PROGRAM_VERSION", nullptr, nullptr},
    {"Visual Studio Code", "TERM_PROGRAM", "vscode", "TERM_PROGRAM_VERSION", "", nullptr},
    {"WezTerm", "TERM_PROGRAM", "WezTerm", "TERM_PROGRAM_VERSION", "", nullptr},
    {"Ghostty", "TERM_PROGRAM", "ghostty", "TERM_PROGRAM_VERSION", "", nullptr},
    {"mintty", "TERM_PROGRAM", "mintty", "TERM_PROGRAM_VERSION", "2", nullptr},
    {"Windows Terminal", "WT_SESSION", nullptr, nullptr, "", nullptr},
    {"kitty", "KITTY_WINDOW_ID", nullptr, nullptr, "", nullptr},
    {"Alacritty", "ALACRITTY_WINDOW_ID", nullptr, nullptr, "", nullptr},
    {"Alacritty", "ALACRITTY_SOCKET", nullptr, nullptr, "", nullptr},
    {"Alacritty", "ALACRITTY_LOG", nullptr, nullptr, "", nullptr},
    // mlterm 3.8.2 took DECSCUSR; it draws 24-bit colours from its palette.
    {"mlterm", "MLTERM", nullptr, nullptr, nullptr, "3.8.2"},
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

bool InsideMultiplexer(std::string_view term, const Environment& env) {
  return StartsWith(term, "screen") || StartsWith(term, "tmux") || Set(env("TMUX")) || Set(env("STY"));
}

// The numbers of a version: the first run of digits and dots in it.
std::vector<long> VersionParts(std::string_view v) {
  std::vector<long> parts;
  size_t i = 0;
  while (i < v.size() && !(v[i] >= '0' && v[i] <= '9')) ++i;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
    long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n < 100000000 ? n * 10 + (v[i] - '0') : n;
    parts.push_back(n);
    if (i + 1 < v.size() && v[i] == '.' && v[i + 1] >= '0' && v[i + 1] <= '9')
      ++i;
    else
      break;
  }
  return parts;
}

int Rank(ColourDepth d) {
  switch (d) {
    case ColourDepth::k8: return 0;
    case ColourDepth::kTheme16:
    case ColourDepth::k16: return 1;
    case ColourDepth::k256: return 2;
    case ColourDepth::kTrueColour: return 3;
  }
  return 0;
}

TerminalIdentity Recognised(const KnownTerminal& k, const Environment& env) {
  TerminalIdentity id;
  id.name = k.name;
  id.evidence = std::string(k.variable) + "=" + env(k.variable);
  const char* version_text = env(k.version ? k.version : k.variable);
  const std::string_view version = version_text ? version_text : "";
  const bool direct = k.direct_since && (*k.direct_since == '\0' || VersionAtLeast(version, k.direct_since));
  id.depth = direct ? ColourDepth::kTrueColour : ColourDepth::k256;
  // Without a version the entry's word stands.
  if (k.shapes_since && !VersionParts(version).empty())
    id.cursor = VersionAtLeast(version, k.shapes_since) ? TerminalIdentity::CursorShapes::kDecscusr
                                                        : TerminalIdentity::CursorShapes::kNone;
  return id;
}

}  // namespace

bool VersionAtLeast(std::string_view version, std::string_view since) {
  const std::vector<long> have = VersionParts(version), want = VersionParts(since);
  if (have.empty()) return false;
  return have >= want;
}

TerminalIdentity IdentifyTerminal(std::string_view term, const Environment& env) {
  TerminalIdentity id;
  if (InsideMultiplexer(term, env)) {
    id.multiplexer = true;
    return id;
  }
  for (const KnownTerminal& k : kKnown) {
    const char* value = env(k.variable);
    if (!Set(value) || (k.value && std::string_view(value) != k.value)) continue;
    return Recognised(k, env);
  }
  // rxvt-unicode names itself only in TERM; 9.19 took DECSCUSR, and the
  // older ones ignore it.
  if (StartsWith(term, "rxvt-unicode")) {
    id.name = "rxvt-unicode";
    id.evidence = "TERM=" + std::string(term);
    id.cursor = TerminalIdentity::CursorShapes::kDecscusr;
  }
  return id;
}

void ApplyCursorShapes(TermCaps& caps, const TerminalIdentity& identity) {
  switch (identity.cursor) {
    case TerminalIdentity::CursorShapes::kTerminfo: return;
    case TerminalIdentity::CursorShapes::kDecscusr:
      if (caps.ss.empty()) {
        caps.ss = "\x1b[%p1%d q";
        caps.se = "\x1b[0 q";
      }
      return;
    case TerminalIdentity::CursorShapes::kNone:
      caps.ss.clear();
      caps.se.clear();
      return;
  }
}

ColourDepth DeeperOf(ColourDepth a, ColourDepth b) { return Rank(b) > Rank(a) ? b : a; }

}  // namespace qx415
