// Terminfo's parameterised strings: our evaluator against bytes written
// out by hand, and against curses' own tiparm() for every string of a few
// common terminfo entries and for each operator of the language.

#include "frontends/vt/term_params.h"

#include <curses.h>
#include <term.h>

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace qx415 {
namespace {

using Params = std::array<int, 9>;

std::string Ours(const std::string& cap, const Params& p) { return StripPadding(ExpandParameters(cap, p)); }

std::string Curses(const std::string& cap, const Params& p) {
  // tiparm() is variadic and can't tell how many arguments it was given, so all nine go in. Its
  // result lies in a buffer that curses reuses, hence the copy into a string before the next call.
  const char* s = tiparm(cap.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  return s ? StripPadding(s) : std::string();
}

struct HandCase {
  const char* what;
  std::string cap;
  // May hold fewer than nine values: a case lists only the parameters its string uses.
  std::vector<int> params;
  std::string bytes;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in HandCase's namespace;
// without it a failure would dump the struct's raw bytes.
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.what; }

class ByHand : public ::testing::TestWithParam<HandCase> {};
TEST_P(ByHand, GivesTheseBytes) {
  const HandCase& c = GetParam();
  EXPECT_EQ(testing::Quoted(StripPadding(ExpandParameters(c.cap, c.params))), testing::Quoted(c.bytes));
}
INSTANTIATE_TEST_SUITE_P(
    Strings, ByHand,
    ::testing::Values(
        HandCase{"vt100 cup, 1-based, padding gone", "\x1b[%i%p1%d;%p2%dH$<5>", {4, 9}, "\x1b[5;10H"},
        HandCase{"xterm-256color setaf, low",
                 "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
                 {3},
                 "\x1b[33m"},
        HandCase{"xterm-256color setaf, bright",
                 "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
                 {12},
                 "\x1b[94m"},
        HandCase{"xterm-256color setab, palette",
                 "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
                 {248},
                 "\x1b[48;5;248m"},
        HandCase{"screen setaf", "\x1b[3%p1%dm", {5}, "\x1b[35m"},
        HandCase{"xterm initc: thousandths to two hex digits",
                 "\x1b]4;%p1%d;rgb:%p2%{255}%*%{1000}%/%2.2X/%p3%{255}%*%{1000}%/%2.2X/%p4%{255}%*%{1000}%/"
                 "%2.2X\x1b\\",
                 {4, 1000, 0, 667},
                 "\x1b]4;4;rgb:FF/00/AA\x1b\\"},
        HandCase{"linux initc: lower-case hex with zeros",
                 "\x1b]P%p1%x%p2%{255}%*%{1000}%/%02x%p3%{255}%*%{1000}%/%02x%p4%{255}%*%{1000}%/%02x",
                 {11, 1000, 500, 0},
                 "\x1b]Pbff7f00"},
        HandCase{"sgr with bold and the line-drawing set",
                 "%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;%?"
                 "%p7%t;8%;m",
                 {0, 0, 1, 0, 0, 1, 0, 0, 1},
                 "\x1b(0\x1b[0;1;7m"},
        HandCase{"percent sign and a NUL character kept out",
                 "%%%p1%c%p2%c",
                 {0, 'A'},
                 "%\x80"
                 "A"},
        HandCase{"else-if chain, middle branch", "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;", {2}, "two"},
        HandCase{"nested condition in the untaken branch", "%?%p1%t%?%p2%tA%eB%;%eC%;!", {0, 1}, "C!"},
        HandCase{"division by zero is zero", "%p1%{0}%/%d", {7}, "0"},
        HandCase{"variables", "%p1%Pa%p2%PZ%gZ%ga%-%d", {3, 10}, "7"},
        HandCase{
            "termcap style: conversions take the parameters in turn", "\x1b[%i%d;%dH", {2, 3}, "\x1b[3;4H"},
        HandCase{"left-justified only after a colon", "[%p1%:-4d][%p1%p2%-%d]", {7, 2}, "[7   ][5]"}));

// Every string capability (and xterm's extensions) of each entry, with
// parameters that exercise the branches: none set, the low colours, the
// bright ones, the palette, rows and columns, and sgr's flags in turns.
class TerminfoEntry : public ::testing::TestWithParam<const char*> {};
TEST_P(TerminfoEntry, EveryStringAsCursesExpandsIt) {
  int err = 0;
  ASSERT_EQ(setupterm(GetParam(), -1, &err), OK) << "no terminfo entry for " << GetParam();
  std::vector<const char*> names;
  for (int i = 0; strnames[i] != nullptr; ++i) names.push_back(strnames[i]);
  for (const char* ext : {"Ss", "Se", "XM", "Cs", "Cr", "Ms", "Smulx", "Setulc", "xm"}) names.push_back(ext);
  const Params sets[] = {
      {},
      {1, 2, 3, 4, 5, 6, 7, 8, 9},
      {7, 15, 0, 1000, 500, 0, 0, 0, 0},
      {12, 8, 16, 231, 255, 0, 0, 0, 0},
      {23, 79, 24, 80, 0, 0, 0, 0, 0},
      {1, 0, 1, 0, 1, 0, 1, 0, 1},
      {0, 1, 0, 1, 0, 1, 0, 1, 0},
      {255, 1000, 999, 3, 2, 1, 1, 1, 1},
  };
  // Parameters that are strings, and the variables curses keeps from one
  // call to the next, are outside what the evaluator is for; so is u6, a
  // termcap-style pattern for reading the terminal's answer, to which
  // curses gives its parameters in an order of its own.
  const std::regex outside("%p[1-9]%[sl]|%[Pg][A-Z]");
  int compared = 0;
  for (const char* name : names) {
    const char* raw = tigetstr(name);
    if (raw == nullptr || raw == reinterpret_cast<char*>(-1)) continue;
    const std::string cap = raw;
    if (cap.find('%') == std::string::npos || std::regex_search(cap, outside) || std::string(name) == "u6")
      continue;
    for (const Params& p : sets) {
      EXPECT_EQ(testing::Quoted(Ours(cap, p)), testing::Quoted(Curses(cap, p)))
          << GetParam() << " " << name << " = " << testing::Quoted(cap) << " with " << p[0] << "," << p[1]
          << ",...";
    }
    ++compared;
  }
  EXPECT_GE(compared, 3) << GetParam();
  del_curterm(cur_term);
}
INSTANTIATE_TEST_SUITE_P(Entries, TerminfoEntry,
                         ::testing::Values("xterm-256color", "screen", "tmux-256color", "linux", "rxvt",
                                           "vt100"));

// Each operator, on its own and in odd company, as curses evaluates it.
class Operator : public ::testing::TestWithParam<const char*> {};
TEST_P(Operator, AsCursesEvaluatesIt) {
  const Params sets[] = {{}, {7, 3}, {-9, 4}, {3, 7}, {100, 0}, {65, 66}};
  for (const Params& p : sets) {
    EXPECT_EQ(testing::Quoted(Ours(GetParam(), p)), testing::Quoted(Curses(GetParam(), p)))
        << GetParam() << " with " << p[0] << "," << p[1];
  }
}
INSTANTIATE_TEST_SUITE_P(
    Language, Operator,
    ::testing::Values("%p1%p2%+%d", "%p1%p2%-%d", "%p1%p2%*%d", "%p1%p2%/%d", "%p1%p2%m%d", "%p1%p2%&%d",
                      "%p1%p2%|%d", "%p1%p2%^%d", "%p1%p2%=%d", "%p1%p2%<%d", "%p1%p2%>%d", "%p1%p2%A%d",
                      "%p1%p2%O%d", "%p1%!%d", "%p1%~%d", "%{42}%d%{0}%d", "%'x'%c%'%'%d", "%p1%c%p2%c",
                      "%i%p1%d;%p2%d", "%p1%o %p1%x %p1%X %p1%#x %p1%#o", "%p1%3d|%p1%03d|%p1%-3d|%p1%:-3d|",
                      "%p1%5.3d|%p1% d|%p1%2.2X", "%p2%Pb%gb%gb%*%d%gc%d", "%?%p1%t1%e%?%p2%t2%e3%;%;",
                      "%?%p1%p2%<%tless%e%p1%p2%>%tmore%esame%;", "%d;%d", "%?%p1%tonly-then%;.", "%%%p1%d%%",
                      "%p1%p2%p1%p2%+%*%-%d", "x%", "%e%;%t%?%d", "%p9%p8%d%d"));

}  // namespace
}  // namespace qx415
