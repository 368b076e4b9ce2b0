/*
 * Copies terminfo capabilities into a TermCaps through the curses library's current terminal, a
 * global that setupterm() sets. That call must therefore have succeeded before anything is read.
 */
#include "frontends/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include "frontends/vt/term_params.h"

namespace qx415 {

namespace {

std::string Str(const char* name) {
  char* s = tigetstr(name);
  // tigetstr() gives null for a capability the entry lacks and -1 for a name that is not a string
  // capability; both become an empty string.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return StripPadding(s);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

TermCaps CapsOfCurrentTerminal() {
  TermCaps c;
  c.cup = Str("cup");
  c.clear = Str("clear");
  c.sgr0 = Str("sgr0");
  c.setaf = Str("setaf");
  c.setab = Str("setab");
  c.bold = Str("bold");
  c.blink = Str("blink");
  c.rev = Str("rev");
  c.smul = Str("smul");
  c.smacs = Str("smacs");
  c.rmacs = Str("rmacs");
  c.enacs = Str("enacs");
  c.smcup = Str("smcup");
  c.rmcup = Str("rmcup");
  c.smkx = Str("smkx");
  c.rmkx = Str("rmkx");
  c.smam = Str("smam");
  c.rmam = Str("rmam");
  c.civis = Str("civis");
  c.cnorm = Str("cnorm");
  c.cvvis = Str("cvvis");
  c.ss = Str("Ss");
  c.se = Str("Se");
  c.csr = Str("csr");
  c.ind = Str("ind");
  c.ri = Str("ri");
  c.bel = Str("bel");
  if (c.bel.empty()) c.bel.push_back('\a');
  c.colors = tigetnum("colors");
  // tigetnum() answers an absent number with a negative value.
  if (c.colors < 0) c.colors = 0;
  c.am = Flag("am");
  c.xenl = Flag("xenl");
  c.kmous = !Str("kmous").empty();
  // RGB may be a flag, a number or a string (bits per colour); Tc is tmux's flag.
  c.rgb_setaf = Flag("RGB") || tigetnum("RGB") > 0 || !Str("RGB").empty();
  c.direct_colour = c.rgb_setaf || Flag("Tc");
  const std::string acsc = Str("acsc");
  // Without smacs there is no way to switch to the line-drawing set, so its table is left
  // unfilled.
  if (!c.smacs.empty()) c.acs = AcsTable(acsc);
  return c;
}

std::optional<TermCaps> LoadCaps(const char* term) {
  int err = 0;
  // Passing &err makes setupterm() return on failure; with a null pointer it would print a message
  // and exit.
  if (setupterm(term, -1, &err) != OK) return std::nullopt;
  TermCaps caps = CapsOfCurrentTerminal();
  // Frees the entry, which must come after the reading above.
  del_curterm(cur_term);
  return caps;
}

}  // namespace qx415
