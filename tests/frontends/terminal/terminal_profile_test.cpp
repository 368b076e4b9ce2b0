/*
 * Checks how a terminfo entry becomes a profile of adapter, video mode and mouse, how a working
 * directory becomes drive C, and how a setting, COLORTERM and the entry settle the colour depth.
 * The profile cases load entries by name and so need them installed, while the mouse and depth
 * cases fill a TermCaps by hand to vary one field. MapDriveC returns its complaint and
 * ColourDepthFor writes it to a string passed in; for both, empty text means that nothing was
 * wrong.
 */
#include "frontends/terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include <qx415/machine/drive_options.h>
#include "frontends/terminal/terminfo.h"

namespace qx415 {
namespace {

struct ProfileCase {
  const char* term;
  bool no_colour;
  Adapter adapter;
  uint8_t mode;
  bool mouse;
};

// xterm-256color comes twice, so the mark tells which of the two failed.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.term << (c.no_colour ? " NO_COLOR" : ""); }

class TerminalProfiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(TerminalProfiles, AdapterAndMouse) {
  const ProfileCase& c = GetParam();
  const std::optional<TermCaps> caps = LoadCaps(c.term);
  ASSERT_TRUE(caps) << c.term;
  const Profile p = ProfileForTerminal(*caps, c.term, c.no_colour);
  EXPECT_EQ(p.adapter, c.adapter);
  EXPECT_EQ(p.startup_mode, c.mode);
  EXPECT_EQ(p.mouse, c.mouse);
  EXPECT_EQ(p.mouse_driver, c.mouse);
}

// Colour and mouse are lost separately: NO_COLOR or xterm-mono leads to the MDA and mode 7 but
// leaves the mouse, while vt100 has neither.
INSTANTIATE_TEST_SUITE_P(Terms, TerminalProfiles,
                         ::testing::Values(ProfileCase{"xterm-256color", false, Adapter::kVga, 3, true},
                                           ProfileCase{"xterm-256color", true, Adapter::kMda, 7, true},
                                           ProfileCase{"xterm-mono", false, Adapter::kMda, 7, true},
                                           ProfileCase{"tmux-256color", false, Adapter::kVga, 3, true},
                                           ProfileCase{"rxvt", false, Adapter::kVga, 3, true},
                                           ProfileCase{"vt100", false, Adapter::kMda, 7, false},
                                           ProfileCase{"vt220", false, Adapter::kMda, 7, false}));

TEST(TerminalProfiles, MouseFromTermNameWithoutKmous) {
  TermCaps caps;  // no kmous
  EXPECT_TRUE(TerminalReportsMouse(caps, "screen.xterm-256color"));
  EXPECT_TRUE(TerminalReportsMouse(caps, "tmux"));
  EXPECT_FALSE(TerminalReportsMouse(caps, "vt100"));
  caps.kmous = true;
  EXPECT_TRUE(TerminalReportsMouse(caps, "vt100"));
}

}  // namespace
}  // namespace qx415

namespace qx415 {
namespace {

TEST(DriveC, HostRootWithTheWorkingDirectoryCurrent) {
  Profile p;
  EXPECT_EQ(MapDriveC(p, "/"), "");
  EXPECT_EQ(p.drive_root, "/");
  EXPECT_EQ(p.current_dir, "\\");
}

TEST(DriveC, StaysEmptyWhenTheWorkingDirectoryCannotServe) {
  for (const char* cwd : {"", "/no/such/directory/anywhere"}) {
    // A new Profile for each directory, so that an empty root is no leftover of the other.
    Profile p;
    EXPECT_NE(MapDriveC(p, cwd), "") << cwd;
    EXPECT_EQ(p.drive_root, "") << cwd;
  }
}

}  // namespace
}  // namespace qx415

namespace qx415 {
namespace {

TEST(ColourDepthFor, TheSettingWinsOverTheTerminal) {
  TermCaps caps;
  caps.colors = 256;
  // The old text shows that a call without a problem clears the string.
  std::string problem = "left from before";
  EXPECT_EQ(ColourDepthFor(caps, "xterm-256color", "truecolor", nullptr, problem), ColourDepth::kTrueColour);
  EXPECT_EQ(problem, "");
  // An empty setting and auto count as unset, so COLORTERM's truecolor still beats the entry's
  // 256.
  EXPECT_EQ(ColourDepthFor(caps, "xterm-256color", "truecolor", "", problem), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFor(caps, "xterm-256color", "truecolor", "auto", problem), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFor(caps, "xterm-256color", "truecolor", "theme", problem), ColourDepth::kTheme16);
  EXPECT_EQ(ColourDepthFor(caps, "xterm-256color", nullptr, "truecolor", problem), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFor(caps, "xterm-256color", nullptr, "8", problem), ColourDepth::k8);
  EXPECT_EQ(problem, "");
}

TEST(ColourDepthFor, ASettingThatNamesNoDepthIsReportedAndLeftAside) {
  TermCaps caps;
  caps.colors = 256;
  std::string problem;
  // Case matters, so THEME is not theme, and with no COLORTERM the entry's 256 colours decide.
  EXPECT_EQ(ColourDepthFor(caps, "xterm-256color", nullptr, "THEME", problem), ColourDepth::k256);
  EXPECT_EQ(problem,
            "QX415_COLORS=THEME is none of auto, theme, 8, 16, 256, truecolor: the terminal's depth is used");
}

}  // namespace
}  // namespace qx415
