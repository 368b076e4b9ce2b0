// Which terminal the environment names, and what follows from it: the
// colour depth, DECSCUSR where terminfo has no Ss, nothing believed
// inside GNU screen or tmux.

#include "frontends/terminal/terminal_identity.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "frontends/terminal/terminal_profile.h"
#include "frontends/terminal/terminfo.h"

namespace qx415 {
namespace {

using Vars = std::map<std::string, std::string>;

// The lambda keeps a reference to the map and hands out pointers into its strings, so the map must
// outlive the Environment, which is why callers pass a named Vars or the case's own. A missing
// name gives null, as getenv does, while a variable set to nothing gives a pointer to an empty
// string, the difference that EmptyIsUnset needs.
Environment From(const Vars& vars) {
  return [&vars](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

using Shapes = TerminalIdentity::CursorShapes;

// An empty depth means that the identity says nothing about colours, which differs from k256, a
// claim of its own. Shapes::kTerminfo leaves the entry's cursor strings as they are, kDecscusr
// fills them in where the entry has none and kNone removes them, as the CursorShapes test below
// shows.
struct IdentityCase {
  const char* name;
  const char* term;
  Vars vars;
  const char* terminal;  // "" for none
  std::optional<ColourDepth> depth;
  Shapes cursor;
};
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }
class Identities : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(Identities, NameDepthAndCursorShapes) {
  const IdentityCase& c = GetParam();
  const TerminalIdentity id = IdentifyTerminal(c.term, From(c.vars));
  EXPECT_EQ(id.name, c.terminal);
  EXPECT_EQ(id.depth, c.depth);
  EXPECT_EQ(id.cursor, c.cursor);
}

constexpr auto kDirect = ColourDepth::kTrueColour;
constexpr auto k256 = ColourDepth::k256;

// The version numbers lie on either side of the steps. XTerm goes from kNone at 251 to DECSCUSR at
// 330 and to 24 bits at 379; VTE gains 24 bits between 3405 and 3803 and DECSCUSR between 3803 and
// 7600. An unknown version is not an old one: iTerm 2.1.4 gives kNone, but iTerm without a version
// leaves the shapes to terminfo. TMUX or STY overrules a TERM that names another terminal.
INSTANTIATE_TEST_SUITE_P(
    Environments, Identities,
    ::testing::Values(
        IdentityCase{"Nothing", "xterm", {}, "", std::nullopt, Shapes::kTerminfo},
        IdentityCase{
            "DebianXterm", "xterm", {{"XTERM_VERSION", "XTerm(379)"}}, "xterm", kDirect, Shapes::kDecscusr},
        IdentityCase{
            "OldXterm", "xterm", {{"XTERM_VERSION", "XTerm(330)"}}, "xterm", k256, Shapes::kDecscusr},
        IdentityCase{
            "AncientXterm", "xterm", {{"XTERM_VERSION", "XTerm(251)"}}, "xterm", k256, Shapes::kNone},
        IdentityCase{"Vte", "xterm-256color", {{"VTE_VERSION", "7600"}}, "VTE", kDirect, Shapes::kDecscusr},
        IdentityCase{"VteWithoutDecscusr", "xterm", {{"VTE_VERSION", "3803"}}, "VTE", kDirect, Shapes::kNone},
        IdentityCase{"VteWithout24Bits", "xterm", {{"VTE_VERSION", "3405"}}, "VTE", k256, Shapes::kNone},
        IdentityCase{"Konsole",
                     "xterm-256color",
                     {{"KONSOLE_VERSION", "230805"}},
                     "Konsole",
                     kDirect,
                     Shapes::kTerminfo},
        IdentityCase{"ITerm3",
                     "xterm-256color",
                     {{"TERM_PROGRAM", "iTerm.app"}, {"TERM_PROGRAM_VERSION", "3.4.19"}},
                     "iTerm2",
                     kDirect,
                     Shapes::kDecscusr},
        IdentityCase{"ITerm2",
                     "xterm-256color",
                     {{"TERM_PROGRAM", "iTerm.app"}, {"TERM_PROGRAM_VERSION", "2.1.4"}},
                     "iTerm2",
                     k256,
                     Shapes::kNone},
        IdentityCase{"ITermWithoutAVersion",
                     "xterm-256color",
                     {{"TERM_PROGRAM", "iTerm.app"}},
                     "iTerm2",
                     k256,
                     Shapes::kTerminfo},
        IdentityCase{"AppleTerminal",
                     "xterm-256color",
                     {{"TERM_PROGRAM", "Apple_Terminal"}, {"TERM_PROGRAM_VERSION", "453"}},
                     "Terminal.app",
                     k256,
                     Shapes::kTerminfo},
        IdentityCase{
            "AnotherProgram", "xterm", {{"TERM_PROGRAM", "something"}}, "", std::nullopt, Shapes::kTerminfo},
        IdentityCase{"WindowsTerminal",
                     "xterm-256color",
                     {{"WT_SESSION", "f00d"}},
                     "Windows Terminal",
                     kDirect,
                     Shapes::kTerminfo},
        IdentityCase{"Kitty", "xterm-kitty", {{"KITTY_WINDOW_ID", "1"}}, "kitty", kDirect, Shapes::kTerminfo},
        IdentityCase{"Alacritty",
                     "alacritty",
                     {{"ALACRITTY_SOCKET", "/run/a"}},
                     "Alacritty",
                     kDirect,
                     Shapes::kTerminfo},
        IdentityCase{"Mlterm", "mlterm", {{"MLTERM", "3.9.0"}}, "mlterm", k256, Shapes::kDecscusr},
        IdentityCase{
            "RxvtUnicode", "rxvt-unicode-256color", {}, "rxvt-unicode", std::nullopt, Shapes::kDecscusr},
        IdentityCase{"EmptyIsUnset", "xterm", {{"XTERM_VERSION", ""}}, "", std::nullopt, Shapes::kTerminfo},
        // Variables of the terminal that a multiplexer runs in.
        IdentityCase{
            "InsideScreen", "screen", {{"XTERM_VERSION", "XTerm(379)"}}, "", std::nullopt, Shapes::kTerminfo},
        IdentityCase{
            "InsideTmux", "tmux-256color", {{"VTE_VERSION", "7600"}}, "", std::nullopt, Shapes::kTerminfo},
        IdentityCase{"TmuxWithAnotherTerm",
                     "xterm-256color",
                     {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"VTE_VERSION", "7600"}},
                     "",
                     std::nullopt,
                     Shapes::kTerminfo},
        IdentityCase{"ScreenWithAnotherTerm",
                     "xterm",
                     {{"STY", "1.pts-0.host"}, {"MLTERM", "3.9.0"}},
                     "",
                     std::nullopt,
                     Shapes::kTerminfo}),
    [](const auto& info) { return std::string(info.param.name); });

// The mark comes from TERM alone here, as the environment is empty. Sharing the name Identities
// with the fixture is no clash, because the parameterised tests run as Environments/Identities.
TEST(Identities, MultiplexersAreMarked) {
  const Vars none;
  EXPECT_TRUE(IdentifyTerminal("screen.xterm-256color", From(none)).multiplexer);
  EXPECT_FALSE(IdentifyTerminal("xterm", From(none)).multiplexer);
}

TEST(VersionAtLeast, ComparesPartByPart) {
  EXPECT_TRUE(VersionAtLeast("XTerm(379)", "331"));
  EXPECT_FALSE(VersionAtLeast("XTerm(330)", "331"));
  // Parts compare as numbers: 10 is above 8 in the second part, where a comparison of text would
  // put 3.10.1 below 3.8.2.
  EXPECT_TRUE(VersionAtLeast("3.10.1", "3.8.2"));
  EXPECT_FALSE(VersionAtLeast("3.8.1", "3.8.2"));
  EXPECT_TRUE(VersionAtLeast("3.8.2", "3.8.2"));
  EXPECT_TRUE(VersionAtLeast("3.8", "3"));
  // Text without a digit has no version to compare and fails even the low bound 1.
  EXPECT_FALSE(VersionAtLeast("", "1"));
  EXPECT_FALSE(VersionAtLeast("none", "1"));
}

// Throws because the ASSERT macros need a function that returns void. GoogleTest reports the
// exception as a failure, and the message names the entry that is not installed.
TermCaps Caps(const char* term) {
  const std::optional<TermCaps> caps = LoadCaps(term);
  if (!caps) throw std::runtime_error(std::string("no terminfo entry for ") + term);
  return *caps;
}

// rxvt-unicode's entry has no Ss: DECSCUSR's strings are added; an old
// VTE's Ss is taken away; a terminal of its entry's word keeps it.
TEST(CursorShapes, AddedTakenAwayOrKept) {
  TermCaps rxvt = Caps("rxvt-unicode-256color");
  // Makes sure that there is something to add; with an Ss already in the entry the checks below
  // could pass without ApplyCursorShapes doing anything.
  ASSERT_TRUE(rxvt.ss.empty());
  const Vars none;
  ApplyCursorShapes(rxvt, IdentifyTerminal("rxvt-unicode-256color", From(none)));
  // %p1%d is terminfo's way to print the first parameter in decimal, so shape 3 comes out as ESC [
  // 3 space q. The 0 in se gives the terminal its default cursor back.
  EXPECT_EQ(rxvt.ss, "\x1b[%p1%d q");
  EXPECT_EQ(rxvt.se, "\x1b[0 q");

  TermCaps xterm = Caps("xterm");
  const TermCaps entry = xterm;
  ASSERT_FALSE(xterm.ss.empty());
  const Vars old_vte = {{"VTE_VERSION", "3803"}};
  ApplyCursorShapes(xterm, IdentifyTerminal("xterm", From(old_vte)));
  EXPECT_TRUE(xterm.ss.empty());
  EXPECT_TRUE(xterm.se.empty());

  // TERM=xterm with no variables identifies nothing, so the whole struct must come back equal, not
  // just ss and se.
  TermCaps kept = entry;
  ApplyCursorShapes(kept, IdentifyTerminal("xterm", From(none)));
  EXPECT_EQ(kept, entry);
}

// The depth drawn with: the entry's, COLORTERM's or the identity's,
// whichever is deepest, unless a setting names one.
TEST(ColourDepthFor, TheDeepestOfEntryAndIdentityUnlessSet) {
  const TermCaps xterm = Caps("xterm");
  std::string problem;
  const Vars debian = {{"XTERM_VERSION", "XTerm(379)"}};
  const TerminalIdentity id = IdentifyTerminal("xterm", From(debian));
  // The entry alone gives eight colours, as the call without an identity shows below, so true
  // colour must come from XTERM_VERSION here.
  EXPECT_EQ(ColourDepthFor(xterm, "xterm", nullptr, nullptr, problem, id), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFor(xterm, "xterm", nullptr, "8", problem, id), ColourDepth::k8);
  EXPECT_EQ(ColourDepthFor(xterm, "xterm", nullptr, nullptr, problem), ColourDepth::k8);
  const Vars mlterm = {{"MLTERM", "3.9.0"}};
  // The other way round: mlterm's identity says 256 colours and the entry says more, so an
  // identity may raise the depth but not lower it.
  EXPECT_EQ(ColourDepthFor(Caps("xterm-direct"), "xterm-direct", nullptr, "auto", problem,
                           IdentifyTerminal("xterm-direct", From(mlterm))),
            ColourDepth::kTrueColour)
      << "never less than the entry says";
}

}  // namespace
}  // namespace qx415
