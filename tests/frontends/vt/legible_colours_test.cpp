// Eight and sixteen colours on the default palettes of xterm and VTE: no
// text in its background's colour, every pair of different PC colours
// legible, hot letters apart from the rest of their item.

#include "frontends/vt/legible_colours.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qx415 {
namespace {

// xterm's default colours (its XTerm-col.ad resources) and VTE's built-in
// ones (C0h per primary, 3Fh more when bright), in ANSI order.
constexpr std::array<Rgb, 16> kXterm = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                        0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr std::array<Rgb, 16> kVte = {0x000000, 0xC00000, 0x00C000, 0xC0C000, 0x0000C0, 0xC000C0,
                                      0x00C0C0, 0xC0C0C0, 0x3F3F3F, 0xFF3F3F, 0x3FFF3F, 0xFFFF3F,
                                      0x3F3FFF, 0xFF3FFF, 0x3FFFFF, 0xFFFFFF};

TEST(ContrastRatio, KnownPairs) {
  EXPECT_DOUBLE_EQ(ContrastRatio(0x000000, 0xFFFFFF), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(0x123456, 0x123456), 1.0);
  EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0xE5E5E5), 1.26, 0.01);  // xterm's white on its light grey
  EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0xAAAAAA), 2.32, 0.01);  // the VGA's
  EXPECT_DOUBLE_EQ(ContrastRatio(0x00FF00, 0x0000FF), ContrastRatio(0x0000FF, 0x00FF00));
}

TEST(ColourDistance, GreyIsNearerWhiteThanRedIs) {
  EXPECT_DOUBLE_EQ(ColourDistance(0x808080, 0x808080), 0.0);
  EXPECT_LT(ColourDistance(0xFFFFFF, 0x7F7F7F), ColourDistance(0xFFFFFF, 0xCD0000));
}

TEST(DefaultPalettes, AreTheTerminalsOwn) {
  EXPECT_EQ(XtermDefaultPalette(), kXterm);
  EXPECT_EQ(VteDefaultPalette(), kVte);
}

struct PaletteCase {
  const char* name;
  ColourDepth depth;
  const std::array<Rgb, 16>* palette;
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }
class OnPalette : public ::testing::TestWithParam<PaletteCase> {};

// Every foreground on every background that differs from it: never the
// background's own number, and a contrast at least the VGA's own or 1.5,
// whichever is less (bold at eight colours read as bright, as xterm shows
// it).
TEST_P(OnPalette, EveryPairOfDifferentColoursIsLegible) {
  const PaletteCase& c = GetParam();
  const bool eight = c.depth == ColourDepth::k8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      if (fg == bg) continue;
      const LegibleColour pen = LegibleForeground(fg, bg, c.depth);
      const int bg_number = AnsiColour(bg);
      EXPECT_NE(pen.fg, bg_number) << "PC " << fg << " on " << bg;
      ASSERT_LT(pen.fg, eight ? 8 : 16);
      const Rgb shown = (*c.palette)[size_t(eight && pen.bold ? pen.fg + 8 : pen.fg)];
      const double wanted = std::min(1.5, ContrastRatio(VgaColour(fg), VgaColour(bg)));
      EXPECT_GE(ContrastRatio(shown, (*c.palette)[size_t(bg_number)]), wanted) << "PC " << fg << " on " << bg;
      if (eight) {
        EXPECT_EQ(pen.bold, fg >= 8) << "bright stays bold: PC " << fg << " on " << bg;
      }
    }
  }
}

// The bar's and the pull-downs' hot letters (white on light grey) against
// their items' other letters (black) and a disabled item (dark grey).
TEST_P(OnPalette, HotLettersStandApart) {
  const ColourDepth depth = GetParam().depth;
  const LegibleColour hot = LegibleForeground(15, 7, depth), letters = LegibleForeground(0, 7, depth),
                      disabled = LegibleForeground(8, 7, depth);
  EXPECT_NE(hot, letters);
  EXPECT_NE(hot, disabled);
  EXPECT_FALSE(letters.underline);
}

INSTANTIATE_TEST_SUITE_P(Terminals, OnPalette,
                         ::testing::Values(PaletteCase{"XtermEight", ColourDepth::k8, &kXterm},
                                           PaletteCase{"VteEight", ColourDepth::k8, &kVte},
                                           PaletteCase{"XtermSixteen", ColourDepth::k16, &kXterm},
                                           PaletteCase{"VteSixteen", ColourDepth::k16, &kVte}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeptCase {
  const char* name;
  uint8_t attr;
  ColourDepth depth;
  LegibleColour pen;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
class Kept : public ::testing::TestWithParam<KeptCase> {};

// Pairs the palettes show well keep the ANSI colours the depth gives them,
// and one colour on itself (the PC's way of hiding text) is left hidden.
TEST_P(Kept, AsTheDepthGivesThem) {
  const KeptCase& c = GetParam();
  EXPECT_EQ(LegibleForeground(c.attr & 15, (c.attr >> 4) & 7, c.depth), c.pen);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Kept,
    ::testing::Values(KeptCase{"GreyOnBlue8", 0x17, ColourDepth::k8, {7, false, false}},
                      KeptCase{"WhiteOnRed8", 0x4F, ColourDepth::k8, {7, true, false}},
                      KeptCase{"YellowOnBlue8", 0x1E, ColourDepth::k8, {3, true, false}},
                      KeptCase{"BlackOnCyan16", 0x30, ColourDepth::k16, {0, false, false}},
                      KeptCase{"WhiteOnBlue16", 0x1F, ColourDepth::k16, {15, false, false}},
                      KeptCase{"HiddenGreyOnGrey8", 0x77, ColourDepth::k8, {7, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx415
