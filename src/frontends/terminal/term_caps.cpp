/*
 * Copies a terminfo entry's capabilities into a TermCaps of plain strings. LoadCaps makes the
 * entry current, because the tiget calls read only the current terminal, and frees it after the
 * copy. Padding marks go both on reading and after Param fills in arguments.
 */
#include "frontends/terminal/term_caps.h"

#include <curses.h>
#include <term.h>

namespace qx415 {

namespace {

std::string Str(const char* name) {
  char* s = tigetstr(name);
  // tigetstr gives -1 for a name that is not a string capability and null for an absent one; both
  // become empty.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return StripPadding(s);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

std::string StripPadding(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const size_t close = s.find('>', i);
      if (close != std::string::npos) {
        // Resumes after the '>', so "a$<5>b" gives "ab"; an unclosed "$<" stays as text.
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string Param(const std::string& cap, int a, int b) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), a, b);
  return s ? StripPadding(s) : std::string();
}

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
  if (c.colors < 0) c.colors = 0;
  c.am = Flag("am");
  c.xenl = Flag("xenl");
  c.kmous = !Str("kmous").empty();
  const std::string acsc = Str("acsc");
  if (!c.smacs.empty()) {
    // acsc holds pairs, VT100 character first: "qx" sets acs['q'] to 'x'. An odd last byte is
    // dropped.
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
      const auto from = static_cast<unsigned char>(acsc[i]);
      if (from < c.acs.size()) c.acs[from] = acsc[i + 1];
    }
  }
  return c;
}

std::optional<TermCaps> LoadCaps(const char* term) {
  int err = 0;
  // With a non-null err, setupterm returns on failure instead of ending the process.
  if (setupterm(term, -1, &err) != OK) return std::nullopt;
  TermCaps caps = CapsOfCurrentTerminal();
  del_curterm(cur_term);
  return caps;
}

}  // namespace qx415
