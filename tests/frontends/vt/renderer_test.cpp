#include "frontends/vt/renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontends/terminal/terminfo.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

// xterm-256color's strings, as its terminfo entry gives them.
const std::string kSgr0 = "\x1b(B\x1b[m";
const std::string kClear = "\x1b[H\x1b[2J";
const std::string kCivis = "\x1b[?25l";
const std::string kCnorm = "\x1b[?12l\x1b[?25h";

TermCaps Caps(const char* term) {
  const std::optional<TermCaps> caps = LoadCaps(term);
  if (!caps) throw std::runtime_error(std::string("no terminfo entry for ") + term);
  return *caps;
}

ScreenFrame Frame(int rows, int cols, uint8_t attr = 0x07) {
  ScreenFrame f(rows, cols, Cell{' ', attr});
  f.cursor = CursorShape::kHidden;
  return f;
}

// Escape characters shown as \e so that a failure reads well.
std::string Shown(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return out;
}

class XtermRenderer : public ::testing::Test {
 protected:
  Renderer r{Caps("xterm-256color"), true};
};

TEST_F(XtermRenderer, FirstPresentationClearsAndDrawsEveryCell) {
  ScreenFrame f = Frame(1, 2);
  f.at(0, 0) = {'A', 0x1E};  // yellow on blue
  f.at(0, 1) = {'B', 0x1E};
  EXPECT_EQ(Shown(r.Render(f)), Shown(kSgr0 + kClear + "\x1b[1;1H\x1b[93m\x1b[44mAB" + kCivis));
}

TEST_F(XtermRenderer, SendsOnlyTheChangedCell) {
  ScreenFrame f = Frame(3, 4, 0x1E);
  r.Render(f);
  f.at(1, 2) = {'C', 0x4F};  // white on red
  EXPECT_EQ(Shown(r.Render(f)), Shown("\x1b[2;3H\x1b[97m\x1b[41mC"));
}

TEST_F(XtermRenderer, OneCursorMovePerRunOfChangedCells) {
  ScreenFrame f = Frame(2, 8);
  r.Render(f);
  f.at(0, 1).ch = 'x';
  f.at(0, 2).ch = 'x';
  f.at(0, 6).ch = 'y';
  f.at(1, 7).ch = 'z';
  EXPECT_EQ(Shown(r.Render(f)), Shown("\x1b[1;2Hxx\x1b[1;7Hy\x1b[2;8Hz"));
}

TEST_F(XtermRenderer, OneAttributeChangePerChange) {
  ScreenFrame f = Frame(1, 6);
  r.Render(f);
  for (int c = 0; c < 6; ++c) f.at(0, c) = {'m', static_cast<uint8_t>(c < 3 ? 0x17 : 0x71)};
  EXPECT_EQ(Shown(r.Render(f)), Shown("\x1b[1;1H\x1b[44mmmm\x1b[34m\x1b[47mmmm"));
}

TEST_F(XtermRenderer, UnchangedScreenSendsNothing) {
  ScreenFrame f = Frame(2, 2);
  r.Render(f);
  EXPECT_FALSE(r.Differs(f));
  EXPECT_EQ(r.Render(f), "");
  f.at(1, 1).attr = 0x70;
  EXPECT_TRUE(r.Differs(f));
}

TEST_F(XtermRenderer, CursorFollowsPositionAndShape) {
  ScreenFrame f = Frame(3, 5);
  r.Render(f);
  f.cursor = CursorShape::kBlock;
  f.cursor_row = 2;
  f.cursor_col = 4;
  EXPECT_EQ(Shown(r.Render(f)), Shown("\x1b[3;5H" + kCnorm + "\x1b[1 q"));
  f.cursor = CursorShape::kUnderline;
  EXPECT_EQ(Shown(r.Render(f)), Shown("\x1b[3;5H\x1b[3 q"));
  f.cursor_col = 0;
  EXPECT_EQ(Shown(r.Render(f)), Shown("\x1b[3;1H"));
  f.cursor = CursorShape::kHidden;
  EXPECT_EQ(Shown(r.Render(f)), Shown(kCivis));
}

TEST_F(XtermRenderer, CursorOffTheScreenIsHidden) {
  ScreenFrame f = Frame(2, 2);
  f.cursor = CursorShape::kUnderline;
  f.cursor_row = 2;  // the row below the last
  EXPECT_EQ(Shown(r.Render(f)), Shown(kSgr0 + kClear + "\x1b[1;1H\x1b[37m\x1b[40m  \x1b[2;1H  " + kCivis));
}

TEST_F(XtermRenderer, SmallTerminalShowsTheSizeNeededUntilResized) {
  r.SetTerminalSize(11, 60);  // a row short of the least
  ScreenFrame f = Frame(25, 80);
  EXPECT_EQ(
      Shown(r.Render(f)),
      Shown(kSgr0 + kClear +
            "\x1b[1;1HQX415 needs a terminal of at least 40 x 12.\x1b[2;1HThis one is 60 x 11." + kCivis));
  EXPECT_FALSE(r.Differs(f));
  r.SetTerminalSize(30, 20);  // narrow: the sentences broken at blanks, the last column left alone
  EXPECT_EQ(Shown(r.Render(f)), Shown(kSgr0 + kClear +
                                      "\x1b[1;1HQX415 needs a\x1b[2;1Hterminal of at\x1b[3;1Hleast 40 x 12."
                                      "\x1b[4;1HThis one is 20 x\x1b[5;1H30." +
                                      kCivis));
  r.SetTerminalSize(30, 100);
  EXPECT_TRUE(r.Differs(f));
  const std::string redraw = r.Render(f);
  EXPECT_EQ(redraw.rfind(kSgr0 + kClear, 0), 0u);
  EXPECT_NE(redraw.find("\x1b[25;1H"), std::string::npos);
}

// Whatever the terminal shows next (a shell's prompt where there is no
// alternate screen) starts at column 1 of a fresh line below the screen,
// in the default colours.
TEST_F(XtermRenderer, FinishLeavesTheCursorOnAFreshLineBelowTheScreen) {
  EXPECT_EQ(r.Finish(), "") << "nothing shown: nothing to leave";
  r.SetTerminalSize(5, 10);
  ScreenFrame f = Frame(2, 3);
  r.Render(f);
  EXPECT_EQ(Shown(r.Finish()), Shown(kSgr0 + "\x1b[3;1H"));
  EXPECT_EQ(r.Render(f).rfind(kSgr0 + kClear, 0), 0u) << "drawn anew after";

  r.SetTerminalSize(2, 3);  // as tall as the screen: the terminal scrolls a line up
  r.Render(f);
  EXPECT_EQ(Shown(r.Finish()), Shown(kSgr0 + "\x1b[2;1H\r\n"));

  r.SetTerminalSize(10, 60);  // the notice's two lines
  r.Render(Frame(25, 80));
  EXPECT_EQ(Shown(r.Finish()), Shown("\x1b[3;1H"));
}

TEST_F(XtermRenderer, Utf8GlyphsForCodePage437) {
  ScreenFrame f = Frame(1, 4);
  f.at(0, 0).ch = 0xC9;
  f.at(0, 1).ch = 0xB0;
  f.at(0, 2).ch = 0x00;
  f.at(0, 3).ch = 0xFF;
  EXPECT_EQ(r.Render(f), kSgr0 + kClear + "\x1b[1;1H\x1b[37m\x1b[40m╔░  " + kCivis);
}

TEST(Renderer, EightColourTerminalShowsBrightAsBold) {
  Renderer r(Caps("xterm"), true);
  ScreenFrame f = Frame(1, 2);
  f.at(0, 0) = {'a', 0x0E};  // yellow: bold brown
  f.at(0, 1) = {'b', 0x06};  // brown: bold must go
  EXPECT_EQ(Shown(r.Render(f)), Shown(kSgr0 + kClear + "\x1b[1;1H\x1b[1m\x1b[33m\x1b[40ma" + kSgr0 +
                                      "\x1b[33m\x1b[40mb" + kCivis));
}

TEST(Renderer, MonochromeAttributes) {
  Renderer r(Caps("xterm-256color"), true);
  ScreenFrame f = Frame(1, 6);
  f.mono = true;
  const uint8_t attrs[6] = {0x07, 0x0F, 0x01, 0x70, 0x00, 0x87};
  const char chars[] = "niurhk";
  for (int c = 0; c < 6; ++c) f.at(0, c) = {static_cast<uint8_t>(chars[c]), attrs[c]};
  EXPECT_EQ(Shown(r.Render(f)), Shown(kSgr0 + kClear + "\x1b[1;1Hn\x1b[1mi" + kSgr0 + "\x1b[4mu" + kSgr0 +
                                      "\x1b[7mr" + kSgr0 + " \x1b[5mk" + kCivis));
}

TEST(Renderer, LineDrawingSetOutsideUtf8) {
  Renderer r(Caps("xterm-256color"), false);
  ScreenFrame f = Frame(1, 3);
  f.at(0, 0).ch = 0xC9;  // double corner: the single one
  f.at(0, 1).ch = 0xCD;
  f.at(0, 2).ch = 'A';
  EXPECT_EQ(Shown(r.Render(f)),
            Shown("\x1b(B" + kSgr0 + kClear + "\x1b[1;1H\x1b[37m\x1b[40m\x1b(0lq\x1b(BA" + kCivis));
}

TEST(Renderer, AsciiWithoutLineDrawingSet) {
  TermCaps caps = Caps("xterm-256color");
  caps.acs = {};
  Renderer r(caps, false);
  ScreenFrame f = Frame(1, 4);
  f.at(0, 0).ch = 0xC9;
  f.at(0, 1).ch = 0xCD;
  f.at(0, 2).ch = 0xB3;
  f.at(0, 3).ch = 0xDB;
  const std::string out = r.Render(f);
  EXPECT_NE(out.find("+=|\x1b[7m "), std::string::npos) << Shown(out);  // the block a reverse blank
}

// Outside UTF-8 the light, medium and heavy hatch and the full block look
// different from each other: the line-drawing set's board, checkerboard
// and block where the terminal has them, ASCII otherwise.
struct ShadeCase {
  const char* term;
  std::string bytes;
};
void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.term; }
class ShadesOutsideUtf8 : public ::testing::TestWithParam<ShadeCase> {};
TEST_P(ShadesOutsideUtf8, FourLooks) {
  Renderer r(Caps(GetParam().term), false);
  ScreenFrame f = Frame(1, 4);
  f.at(0, 0).ch = 0xB0;
  f.at(0, 1).ch = 0xB1;
  f.at(0, 2).ch = 0xB2;
  f.at(0, 3).ch = 0xDB;
  EXPECT_EQ(Shown(r.Render(f)), Shown(GetParam().bytes));
}
INSTANTIATE_TEST_SUITE_P(Terminals, ShadesOutsideUtf8,
                         ::testing::Values(
                             // xterm has the checkerboard only: ':', checkerboard, '#', reverse blank.
                             ShadeCase{"xterm-256color",
                                       "\x1b(B" + kSgr0 + kClear +
                                           "\x1b[1;1H\x1b[37m\x1b[40m:\x1b(0a\x1b(B#\x1b[7m " + kCivis},
                             // The console has the board, the checkerboard and the block.
                             ShadeCase{"linux",
                                       "\x0f\x1b[m\x0f\x1b[H\x1b[J\x1b[1;1H\x1b[37m\x1b[40m\x0eha\x0f#\x0e"
                                       "0\x1b[?25l\x1b[?1c"}));

// The menu bar's hot letter (white on light grey), its other letters
// (black on light grey) and the desktop's hatch (light grey on blue), at
// each depth; the theme's colours are today's ANSI ones.
struct PaletteCase {
  const char* what;
  const char* term;
  ColourDepth depth;
  std::string colours;  // what follows the first cursor move, before the cursor goes
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.what; }
class PaletteBytes : public ::testing::TestWithParam<PaletteCase> {};
TEST_P(PaletteBytes, BarAndDesktop) {
  const PaletteCase& c = GetParam();
  Renderer r(Caps(c.term), true, c.depth);
  ScreenFrame f = Frame(1, 3);
  f.at(0, 0) = {'F', 0x7F};
  f.at(0, 1) = {'r', 0x70};
  f.at(0, 2) = {0xB0, 0x17};
  const std::string sgr0 = Caps(c.term).sgr0, clear = Caps(c.term).clear;
  EXPECT_EQ(Shown(r.Render(f)), Shown(sgr0 + clear + "\x1b[1;1H" + c.colours + kCivis));
}
INSTANTIATE_TEST_SUITE_P(
    Depths, PaletteBytes,
    ::testing::Values(
        PaletteCase{"24-bit: the VGA's values, both colours in one sequence", "xterm-256color",
                    ColourDepth::kTrueColour,
                    "\x1b[38;2;255;255;255;48;2;170;170;170mF\x1b[38;2;0;0;0mr"
                    "\x1b[38;2;170;170;170;48;2;0;0;170m░"},
        PaletteCase{"256: the fixed palette's nearest entries", "xterm-256color", ColourDepth::k256,
                    "\x1b[38;5;231m\x1b[48;5;248mF\x1b[38;5;16mr\x1b[38;5;248m\x1b[48;5;19m░"},
        PaletteCase{"the theme's 16", "xterm-256color", ColourDepth::kTheme16,
                    "\x1b[97m\x1b[47mF\x1b[30mr\x1b[37m\x1b[44m░"},
        // White on light grey would be bold light grey on light grey: the
        // hot letter is bold black (dark grey where bold is bright), and
        // underlined, as dark grey's own look is that.
        PaletteCase{"the theme's on 8 colours: bright as bold", "xterm", ColourDepth::kTheme16,
                    "\x1b[1m\x1b[4m\x1b[30m\x1b[47mF\x1b(B\x1b[m\x1b[30m\x1b[47mr\x1b[37m\x1b[44m░"},
        // xterm's white on its light grey has a contrast of 1.27: dark grey,
        // underlined.
        PaletteCase{"16 chosen where terminfo has 8: ECMA-48's bright colours", "xterm", ColourDepth::k16,
                    "\x1b[4m\x1b[90m\x1b[47mF\x1b(B\x1b[m\x1b[30m\x1b[47mr\x1b[37m\x1b[44m░"},
        PaletteCase{"256 chosen where terminfo has 8", "xterm", ColourDepth::k256,
                    "\x1b[38;5;231m\x1b[48;5;248mF\x1b[38;5;16mr\x1b[38;5;248m\x1b[48;5;19m░"}));

// A terminfo entry with RGB (xterm-direct) takes 24-bit values in setaf
// and setab from 8 up: palette colours past 7 are sent as ECMA-48's.
TEST(Renderer, PaletteColoursOnADirectColourEntry) {
  TermCaps caps = Caps("xterm-256color");
  caps.colors = 0x1000000;
  caps.rgb_setaf = caps.direct_colour = true;
  caps.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m";
  caps.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m";
  ScreenFrame f = Frame(1, 1);
  f.at(0, 0) = {'T', 0x7F};  // white on light grey
  Renderer theme(caps, true, ColourDepth::kTheme16);
  EXPECT_EQ(Shown(theme.Render(f)), Shown(kSgr0 + kClear + "\x1b[1;1H\x1b[97m\x1b[47mT" + kCivis));
  Renderer palette(caps, true, ColourDepth::k256);
  EXPECT_EQ(Shown(palette.Render(f)),
            Shown(kSgr0 + kClear + "\x1b[1;1H\x1b[38;5;231m\x1b[48;5;248mT" + kCivis));
}

// Only what changes is sent, at 24 bits as elsewhere.
TEST(Renderer, TrueColourSendsOnlyTheColourThatChanged) {
  Renderer r(Caps("xterm-256color"), true, ColourDepth::kTrueColour);
  ScreenFrame f = Frame(1, 4, 0x17);
  r.Render(f);
  f.at(0, 1) = {'a', 0x1F};  // white on blue: the foreground changes
  f.at(0, 2) = {'b', 0x4F};  // white on red: the background
  EXPECT_EQ(Shown(r.Render(f)), Shown("\x1b[1;2H\x1b[38;2;255;255;255ma\x1b[48;2;170;0;0mb"));
}

struct ColourCase {
  int pc, ansi;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << "PC " << c.pc; }
class ColourNumbers : public ::testing::TestWithParam<ColourCase> {};
TEST_P(ColourNumbers, PcToAnsi) { EXPECT_EQ(AnsiColour(GetParam().pc), GetParam().ansi); }
INSTANTIATE_TEST_SUITE_P(AllSixteen, ColourNumbers,
                         ::testing::Values(ColourCase{0, 0}, ColourCase{1, 4}, ColourCase{2, 2},
                                           ColourCase{3, 6}, ColourCase{4, 1}, ColourCase{5, 5},
                                           ColourCase{6, 3}, ColourCase{7, 7}, ColourCase{8, 8},
                                           ColourCase{9, 12}, ColourCase{10, 10}, ColourCase{11, 14},
                                           ColourCase{12, 9}, ColourCase{13, 13}, ColourCase{14, 11},
                                           ColourCase{15, 15}));

TEST(ColourPen, BlinkBitAndBackground) {
  const Pen p = ColourPen(0x9E, ColourDepth::k16);
  EXPECT_EQ(p.fg, 11);
  EXPECT_EQ(p.bg, 4);
  EXPECT_TRUE(p.blink);
  EXPECT_FALSE(p.bold);
  const Pen eight = ColourPen(0x4C, ColourDepth::k8);  // light red on red: bold red on red would hide it
  EXPECT_EQ(eight.bg, 1);
  EXPECT_NE(eight.fg, eight.bg);
  EXPECT_TRUE(eight.bold);
}

struct MonoCase {
  uint8_t attr;
  bool bold, underline, reverse, blink, hidden;
};
void PrintTo(const MonoCase& c, std::ostream* os) { *os << "attribute " << int(c.attr); }
class MonoAttributes : public ::testing::TestWithParam<MonoCase> {};
TEST_P(MonoAttributes, AsAMonochromeDisplay) {
  const MonoCase& c = GetParam();
  const Pen p = MonoPen(c.attr);
  EXPECT_EQ(p.fg, -1);
  EXPECT_EQ(p.bg, -1);
  EXPECT_EQ(p.bold, c.bold);
  EXPECT_EQ(p.underline, c.underline);
  EXPECT_EQ(p.reverse, c.reverse);
  EXPECT_EQ(p.blink, c.blink);
  EXPECT_EQ(p.hidden, c.hidden);
}
INSTANTIATE_TEST_SUITE_P(Attributes, MonoAttributes,
                         ::testing::Values(MonoCase{0x07, false, false, false, false, false},
                                           MonoCase{0x0F, true, false, false, false, false},
                                           MonoCase{0x01, false, true, false, false, false},
                                           MonoCase{0x09, true, true, false, false, false},
                                           MonoCase{0x70, false, false, true, false, false},
                                           MonoCase{0xF0, false, false, true, true, false},
                                           MonoCase{0x00, false, false, false, false, true},
                                           MonoCase{0x88, false, false, false, false, true},
                                           MonoCase{0x87, false, false, false, true, false},
                                           MonoCase{0x17, false, false, false, false, false}));

TEST(CaptureScreen, TakesCellsModeAndCursorFromTheMachine) {
  testing::TestMachine colour;
  const ScreenFrame f = CaptureScreen(colour.machine());
  EXPECT_EQ(f.rows, 25);
  EXPECT_EQ(f.cols, 80);
  EXPECT_FALSE(f.mono);
  EXPECT_EQ(f.at(0, 0), (Cell{'C', 0x07}));
  EXPECT_EQ(f.at(0, 3), (Cell{'>', 0x07}));
  EXPECT_EQ(f.cursor, CursorShape::kUnderline);
  EXPECT_EQ(f.cursor_row, 1);
  EXPECT_EQ(f.cursor_col, 0);

  testing::TestMachine mono(Profile::Mono());
  const ScreenFrame m = CaptureScreen(mono.machine());
  EXPECT_TRUE(m.mono);
  EXPECT_EQ(m.cursor, CursorShape::kUnderline);
}

// A list of six rows, 40 columns wide, that differ in every column, on a
// terminal exactly as big as the screen.
class ScrollingRenderer : public XtermRenderer {
 protected:
  static constexpr int kCols = 40;
  ScrollingRenderer() {
    r.SetTerminalSize(6, kCols);
    for (int row = 0; row < 6; ++row) SetRow(f, row, Line(row));
    r.Render(f);
  }
  static std::string Line(int n) {
    std::string text;
    for (int c = 0; c < kCols; ++c) text += static_cast<char>('A' + (n * 7 + c) % 26);
    return text;
  }
  static void SetRow(ScreenFrame& frame, int row, const std::string& text) {
    for (int c = 0; c < kCols; ++c) frame.at(row, c) = {static_cast<uint8_t>(text[size_t(c)]), 0x07};
  }
  ScreenFrame f = Frame(6, kCols);
  const std::string fresh = std::string(kCols, '*');
};

TEST_F(ScrollingRenderer, ListScrollingUpMovesTheRowsWithTheTerminal) {
  // Rows 2 to 5 (1-based) scroll up a line; row 5 gets a new line.
  ScreenFrame next = f;
  for (int row = 1; row < 4; ++row) SetRow(next, row, Line(row + 1));
  SetRow(next, 4, fresh);
  EXPECT_EQ(Shown(r.Render(next)),
            Shown(kSgr0 + "\x1b[2;5r\x1b[5;1H\n\x1b[1;6r" + "\x1b[5;1H\x1b[37m\x1b[40m" + fresh));
  EXPECT_FALSE(r.Differs(next));
}

TEST_F(ScrollingRenderer, ListScrollingDownMovesTheRowsWithTheTerminal) {
  ScreenFrame next = f;
  for (int row = 2; row < 6; ++row) SetRow(next, row, Line(row - 1));
  SetRow(next, 1, fresh);
  EXPECT_EQ(Shown(r.Render(next)),
            Shown(kSgr0 + "\x1b[2;6r\x1b[2;1H\x1bM\x1b[1;6r" + "\x1b[2;1H\x1b[37m\x1b[40m" + fresh));
}

TEST_F(ScrollingRenderer, TwoMovedRowsAreRedrawnInstead) {
  ScreenFrame next = f;
  SetRow(next, 1, Line(2));
  SetRow(next, 2, Line(3));
  SetRow(next, 3, fresh);
  EXPECT_EQ(Shown(r.Render(next)),
            Shown("\x1b[2;1H" + Line(2) + "\x1b[3;1H" + Line(3) + "\x1b[4;1H" + fresh));
}

// Rows that match rows further down only because they are alike (the
// plain desktop coming back under a closed pull-down) are not scrolled:
// redrawing the few cells that changed is cheaper.
TEST_F(ScrollingRenderer, AlikeRowsAreNotScrolledWhenFewCellsChanged) {
  ScreenFrame plain = Frame(6, kCols);
  for (int row = 0; row < 6; ++row) SetRow(plain, row, std::string(kCols, '.'));
  r.Render(plain);
  ScreenFrame popped = plain;
  for (int row = 0; row < 3; ++row) popped.at(row, 10) = {'#', 0x07};
  r.Render(popped);
  // Rows 1-3 come back alike rows 4-6, as if scrolled up three lines.
  const std::string out = r.Render(plain);
  EXPECT_EQ(Shown(out), Shown("\x1b[1;11H.\x1b[2;11H.\x1b[3;11H."));
}

TEST(Renderer, NoScrollingWithoutAScrollingRegionOrOnANarrowerScreen) {
  ScreenFrame f = Frame(6, 8);
  for (int row = 0; row < 6; ++row)
    for (int c = 0; c < 8; ++c) f.at(row, c) = {static_cast<uint8_t>('a' + row), 0x07};
  ScreenFrame next = f;  // every row but the last moves up a line
  for (int row = 0; row < 5; ++row)
    for (int c = 0; c < 8; ++c) next.at(row, c) = f.at(row + 1, c);
  for (const char* term : {"ansi", "xterm-256color"}) {
    Renderer r(Caps(term), true);
    r.SetTerminalSize(6, std::string(term) == "ansi" ? 8 : 9);  // xterm: one column wider than the screen
    r.Render(f);
    const std::string out = r.Render(next);
    EXPECT_EQ(out.find("r\x1b"), std::string::npos) << term << ": " << Shown(out);
    EXPECT_EQ(out.find('\n'), std::string::npos) << term;
    EXPECT_FALSE(r.Differs(next));
  }
}

// The front end looks at the screen often, without copying it: any cell,
// the cursor or its shape changing makes the screen differ.
TEST(ScreenMatches, SeesEveryKindOfChange) {
  testing::TestMachine tm;
  Machine& m = tm.machine();
  const ScreenFrame shown = CaptureScreen(m);
  EXPECT_TRUE(ScreenMatches(m, shown));
  m.memory().SetByte(kColorTextSegment, 2 * (24 * 80 + 79) + 1, 0x4F);  // the last cell's attribute
  EXPECT_FALSE(ScreenMatches(m, shown));
  EXPECT_TRUE(ScreenMatches(m, CaptureScreen(m)));
  const ScreenFrame before_cursor = CaptureScreen(m);
  m.SetBda(0x50, 7);  // cursor column
  EXPECT_FALSE(ScreenMatches(m, before_cursor));
  const ScreenFrame before_shape = CaptureScreen(m);
  m.SetBda(0x61, 0x20);  // cursor start line with the hidden bit
  EXPECT_FALSE(ScreenMatches(m, before_shape));
  EXPECT_TRUE(SameFrame(CaptureScreen(m), CaptureScreen(m)));
}

TEST_F(XtermRenderer, DiffersFromTheMachineAsFromAFrame) {
  testing::TestMachine tm;
  r.Render(CaptureScreen(tm.machine()));
  EXPECT_FALSE(r.Differs(tm.machine()));
  tm.machine().memory().SetByte(kColorTextSegment, 0, 'X');
  EXPECT_TRUE(r.Differs(tm.machine()));
  Renderer fresh(Caps("xterm-256color"), true);
  EXPECT_TRUE(fresh.Differs(tm.machine()));  // it has shown nothing yet
}

}  // namespace
}  // namespace qx415
