#pragma once
// The terminfo capabilities the terminal front end draws with, read once
// into plain strings so that the renderer needs no curses state.

#include <array>
#include <optional>
#include <string>

namespace qx415 {

struct TermCaps {
  std::string cup, clear, sgr0, setaf, setab, bold, blink, rev, smul;
  std::string smacs, rmacs, enacs;
  std::string smcup, rmcup, smkx, rmkx, smam, rmam;
  std::string civis, cnorm, cvvis, ss, se;  // ss/se: DECSCUSR cursor shapes
  std::string csr, ind, ri;                 // scrolling region, scroll up and down a line
  std::string bel;
  int colors = 0;
  bool am = false, xenl = false;
  bool kmous = false;
  // acs[c] is what the terminal prints for VT100 line-drawing character c
  // while in the alternate character set; 0 where it has none.
  std::array<char, 128> acs{};

  bool HasColour() const { return colors >= 8 && !setaf.empty() && !setab.empty(); }
};

// The capabilities of the terminal that setupterm() chose last.
TermCaps CapsOfCurrentTerminal();
// Loads the terminfo entry `term` and reads its capabilities; nothing when
// the entry is unknown. Leaves no terminal current.
std::optional<TermCaps> LoadCaps(const char* term);

// A parametrised capability with its arguments filled in and terminfo's
// padding marks ($<..>) removed.
std::string Param(const std::string& cap, int a, int b = 0);
std::string StripPadding(const std::string& s);

}  // namespace qx415
