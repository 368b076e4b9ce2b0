/*
 * Checks how PC text attributes become terminal colours and how the colour depth is picked.
 * VgaColour gives a PC colour's RGB value, NearestPaletteEntry the palette entry closest to it,
 * and ColourPen's results for a whole attribute agree with both. The inputs are literals, so no
 * terminfo entry has to be installed.
 */
#include "frontends/vt/colours.h"

#include <gtest/gtest.h>

#include <string>

namespace qx415 {
namespace {

// The nearest fixed entries worked out by hand: the cube's levels are
// 0, 95, 135, 175, 215 and 255 (entry 16 + 36 r + 6 g + b), the grey ramp
// 8, 18, ... 238 (entries 232-255).
struct PaletteCase {
  int pc;
  Rgb vga;
  int entry;
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << "PC colour " << c.pc; }
class VgaPalette : public ::testing::TestWithParam<PaletteCase> {};
TEST_P(VgaPalette, ValueAndNearestFixedEntry) {
  EXPECT_EQ(VgaColour(GetParam().pc), GetParam().vga);
  EXPECT_EQ(NearestPaletteEntry(GetParam().vga), GetParam().entry);
}
// Colour 6 is (170, 85, 0): the nearest levels 175, 95 and 0 are steps 3, 1 and 0, so 16 + 108 + 6
// = 130. Colour 8 is grey 85, nearer the ramp's 88 (entry 232 + 8 = 240) than the cube's 95.
INSTANTIATE_TEST_SUITE_P(AllSixteen, VgaPalette,
                         ::testing::Values(PaletteCase{0, 0x000000, 16}, PaletteCase{1, 0x0000AA, 19},
                                           PaletteCase{2, 0x00AA00, 34}, PaletteCase{3, 0x00AAAA, 37},
                                           PaletteCase{4, 0xAA0000, 124}, PaletteCase{5, 0xAA00AA, 127},
                                           PaletteCase{6, 0xAA5500, 130},
                                           PaletteCase{7, 0xAAAAAA, 248},  // grey 168 beats cube 175
                                           PaletteCase{8, 0x555555, 240}, PaletteCase{9, 0x5555FF, 63},
                                           PaletteCase{10, 0x55FF55, 83}, PaletteCase{11, 0x55FFFF, 87},
                                           PaletteCase{12, 0xFF5555, 203}, PaletteCase{13, 0xFF55FF, 207},
                                           PaletteCase{14, 0xFFFF55, 227}, PaletteCase{15, 0xFFFFFF, 231}));

TEST(ColourPen, EachDepthNumbersTheColoursItsWay) {
  // 0x9E splits into the blink bit 0x80, background 1 and foreground 14. PC and ANSI numbers swap
  // the red and blue bits, so 14 (1110) becomes 11 (1011); with 8 colours that is 3, plus bold for
  // the missing 8.
  const uint8_t attr = 0x9E;  // blinking yellow on blue
  const Pen eight = ColourPen(attr, ColourDepth::k8);
  EXPECT_EQ(eight.fg, 3);
  EXPECT_TRUE(eight.bold);
  EXPECT_EQ(ColourPen(attr, ColourDepth::k16).fg, 11);
  EXPECT_EQ(ColourPen(attr, ColourDepth::kTheme16).fg, 11);
  EXPECT_EQ(ColourPen(attr, ColourDepth::k256).fg, 227);
  EXPECT_EQ(ColourPen(attr, ColourDepth::k256).bg, 19);
  const Pen rgb = ColourPen(attr, ColourDepth::kTrueColour);
  EXPECT_EQ(rgb.fg, 0xFFFF55);
  EXPECT_EQ(rgb.bg, 0x0000AA);
  // Brightness is already in the RGB value, so bold is not needed.
  EXPECT_FALSE(rgb.bold);
  EXPECT_TRUE(rgb.blink);
}

TEST(ColourDepthNamed, TheNamesAndNothingElse) {
  EXPECT_EQ(ColourDepthNamed("theme"), ColourDepth::kTheme16);
  EXPECT_EQ(ColourDepthNamed("8"), ColourDepth::k8);
  EXPECT_EQ(ColourDepthNamed("16"), ColourDepth::k16);
  EXPECT_EQ(ColourDepthNamed("256"), ColourDepth::k256);
  EXPECT_EQ(ColourDepthNamed("truecolor"), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthNamed("24bit"), ColourDepth::kTrueColour);
  // auto is no depth but a request to detect one, so it gets nullopt like a misspelling; case and
  // trailing spaces count.
  for (const char* other : {"auto", "", "Theme", "256 ", "true"})
    EXPECT_EQ(ColourDepthNamed(other), std::nullopt) << other;
}

struct DetectCase {
  const char* what;
  int colors;
  bool direct;
  const char* term;
  const char* colorterm;
  ColourDepth depth;
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.what; }
class Detected : public ::testing::TestWithParam<DetectCase> {};
TEST_P(Detected, Depth) {
  const DetectCase& c = GetParam();
  TermCaps caps;
  caps.colors = c.colors;
  caps.direct_colour = c.direct;
  EXPECT_EQ(DetectedColourDepth(caps, c.term, c.colorterm), c.depth);
}
// COLORTERM lifts even an 8-colour xterm to 24 bits, but a value such as yes is ignored. Inside
// screen or tmux it is inherited from the outer terminal and says nothing of what the multiplexer
// passes on, so terminfo decides there: tmux with 256 colours gives k256, and kTrueColour once
// direct_colour is set.
INSTANTIATE_TEST_SUITE_P(
    Terminals, Detected,
    ::testing::Values(
        DetectCase{"COLORTERM=truecolor", 256, false, "xterm-256color", "truecolor",
                   ColourDepth::kTrueColour},
        DetectCase{"COLORTERM=24bit", 8, false, "xterm", "24bit", ColourDepth::kTrueColour},
        DetectCase{"terminfo RGB", 256, true, "xterm-direct", "", ColourDepth::kTrueColour},
        DetectCase{"256 colours", 256, false, "xterm-256color", "", ColourDepth::k256},
        DetectCase{"other COLORTERM", 256, false, "xterm-256color", "yes", ColourDepth::k256},
        DetectCase{"16 colours", 16, false, "xterm-16color", "", ColourDepth::k16},
        DetectCase{"8 colours", 8, false, "linux", "", ColourDepth::k8},
        DetectCase{"screen inherits COLORTERM", 8, false, "screen", "truecolor", ColourDepth::k8},
        DetectCase{"tmux inherits COLORTERM", 256, false, "tmux-256color", "truecolor", ColourDepth::k256},
        DetectCase{"tmux with Tc", 256, true, "tmux-256color", "", ColourDepth::kTrueColour}));

}  // namespace
}  // namespace qx415
