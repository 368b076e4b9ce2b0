/*
 * Builds a fixed set of capability strings and the table that maps line-drawing characters to what
 * the terminal prints, with zero for characters the terminal lacks.
 */
#include "frontends/vt/term_caps.h"

namespace qx415 {

std::array<char, 128> AcsTable(const std::string& acsc) {
  std::array<char, 128> acs{};
  // An odd last character has no partner and is dropped; an empty string leaves the table all
  // zero.
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto from = static_cast<unsigned char>(acsc[i]);
    if (from < acs.size()) acs[from] = acsc[i + 1];
  }
  return acs;
}

TermCaps Xterm256ColorCaps() {
  TermCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.clear = "\x1b[H\x1b[2J";
  // Selects ASCII as rmacs does, so Renderer::SetPen records line drawing as off before sending
  // it.
  c.sgr0 = "\x1b(B\x1b[m";
  // Three ranges: 4 gives 34, 12 gives 94, 200 gives 38;5;200.
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  c.smul = "\x1b[4m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.smcup = "\x1b[?1049h\x1b[22;0;0t";
  c.rmcup = "\x1b[?1049l\x1b[23;0;0t";
  c.smkx = "\x1b[?1h\x1b=";
  c.rmkx = "\x1b[?1l\x1b>";
  c.smam = "\x1b[?7h";
  c.rmam = "\x1b[?7l";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.cvvis = "\x1b[?12;25h";
  c.ss = "\x1b[%p1%d q";
  c.se = "\x1b[2 q";
  c.csr = "\x1b[%i%p1%d;%p2%dr";
  // Scrolls only from the region's bottom line, where EmitScroll first puts the cursor.
  c.ind = "\n";
  c.ri = "\x1bM";
  c.bel = "\a";
  c.colors = 256;
  c.am = true;
  c.xenl = true;
  c.kmous = true;
  // No pair for h or 0, so FallbackGlyphs shows B0h as a colon and DBh as a reverse-video blank.
  c.acs = AcsTable("``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
  return c;
}

}  // namespace qx415
