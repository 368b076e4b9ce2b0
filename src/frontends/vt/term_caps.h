#pragma once
// The terminal capabilities the renderer draws with, as plain strings
// with terminfo's parameter language, so that drawing needs no curses
// state: the terminal front end reads them from terminfo, and a built-in
// set describes xterm for those that have no terminfo.

#include <array>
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
  bool direct_colour = false;  // terminfo's RGB or Tc: 24-bit colour
  bool rgb_setaf = false;      // terminfo's RGB: setaf and setab take 24-bit values from 8 up
  // acs[c] is what the terminal prints for VT100 line-drawing character c
  // while in the alternate character set; 0 where it has none.
  std::array<char, 128> acs{};

  bool HasColour() const { return colors >= 8 && !setaf.empty() && !setab.empty(); }
  friend bool operator==(const TermCaps&, const TermCaps&) = default;
};

// xterm-256color's capabilities as its terminfo entry (ncurses 6.4) gives
// them, padding removed.
TermCaps Xterm256ColorCaps();

// The acs table of a terminfo acsc string (pairs of a line-drawing
// character and what the terminal prints for it).
std::array<char, 128> AcsTable(const std::string& acsc);

}  // namespace qx415
