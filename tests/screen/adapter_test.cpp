/*
 * Checks the number reported for the video adapter and the scan lines set for each cursor shape,
 * on emulated machines built from profiles. Each test creates its machine first and then runs
 * ConsoleStartup, because the calls under test take no machine argument and depend on the mode
 * found at startup. Results are read back from the return value, the BIOS data area or the
 * machine's screen state.
 */
#include <qx415/screen/adapter.h>

#include <gtest/gtest.h>

#include <string>

#include <qx415/screen/console.h>
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TestMachine;

struct AdapterCase {
  const char* name;
  Adapter adapter;
  uint8_t mode;
  int16_t video_type;
};
// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// raw bytes.
void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }

class VideoTypeTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(VideoTypeTest, NamesTheAdapterDrivingTheScreen) {
  const AdapterCase c = GetParam();
  TestMachine m(Profile::Vga().WithAdapter(c.adapter).WithMode(c.mode));
  ConsoleStartup();
  EXPECT_EQ(VideoType(), c.video_type);
}

// An EGA counts as 2 only when the mode suits its monitor: colour in mode 3, mono in mode 7.
// Otherwise the result is that of a plain adapter in that mode, 1 for mode 3 and 0 for mode 7. A
// VGA gives 4 in both.
INSTANTIATE_TEST_SUITE_P(Profiles, VideoTypeTest,
                         ::testing::Values(AdapterCase{"VgaMode3", Adapter::kVga, 3, 4},
                                           AdapterCase{"VgaMode7", Adapter::kVga, 7, 4},
                                           AdapterCase{"McgaMode3", Adapter::kMcga, 3, 3},
                                           AdapterCase{"EgaColourMode3", Adapter::kEgaColor, 3, 2},
                                           // A colour EGA while a monochrome adapter drives the screen.
                                           AdapterCase{"EgaColourMode7", Adapter::kEgaColor, 7, 0},
                                           AdapterCase{"EgaMonoMode7", Adapter::kEgaMono, 7, 2},
                                           AdapterCase{"EgaMonoMode3", Adapter::kEgaMono, 3, 1},
                                           AdapterCase{"CgaMode3", Adapter::kCga, 3, 1},
                                           AdapterCase{"CgaMode7", Adapter::kCga, 7, 0},
                                           AdapterCase{"MdaMode7", Adapter::kMda, 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Cursor shapes ---------------------------------------------------------------

enum class Shape { kNormal, kBlock, kHidden };

struct CursorCase {
  const char* name;
  Profile profile;
  Shape shape;
  // First and last scan line. A start of 0x20 has bit 5 set, which turns the cursor off.
  uint8_t start, end;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorShapeTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorShapeTest, SetsTheScanLinesForTheStartupMode) {
  const CursorCase c = GetParam();
  TestMachine m(c.profile);
  ConsoleStartup();
  switch (c.shape) {
    case Shape::kNormal: CursorNormal(); break;
    case Shape::kBlock: CursorBlock(); break;
    case Shape::kHidden: CursorHidden(); break;
  }
  // The BIOS keeps the shape as one word with the end line in the low byte, hence the start at
  // 0x61 and the end at 0x60.
  EXPECT_EQ(m.machine().Bda(0x61), c.start);  // the BIOS's copy of the shape
  EXPECT_EQ(m.machine().Bda(0x60), c.end);
}

// A block is four scan lines high in both kinds of mode, 4 to 7 or 9 to 12, and the normal cursor
// is the lowest two of them. The hidden shape is the same for both.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CursorShapeTest,
    ::testing::Values(CursorCase{"ColourNormal", Profile::Vga(), Shape::kNormal, 6, 7},
                      CursorCase{"ColourBlock", Profile::Vga(), Shape::kBlock, 4, 7},
                      CursorCase{"ColourHidden", Profile::Vga(), Shape::kHidden, 0x20, 0},
                      CursorCase{"MonoNormal", Profile::Mono(), Shape::kNormal, 0x0B, 0x0C},
                      CursorCase{"MonoBlock", Profile::Mono(), Shape::kBlock, 0x09, 0x0C},
                      CursorCase{"MonoHidden", Profile::Mono(), Shape::kHidden, 0x20, 0},
                      // Mode 3 with 50 rows starts as mode 259, which is still colour.
                      CursorCase{"TallNormal", Profile::Vga().WithRows(50), Shape::kNormal, 6, 7},
                      CursorCase{"TallBlock", Profile::Vga().WithRows(50), Shape::kBlock, 4, 7},
                      // A colour adapter showing mode 7 is monochrome to the toolkit.
                      CursorCase{"VgaMode7Normal", Profile::Vga().WithMode(7), Shape::kNormal, 0x0B, 0x0C}),
    [](const auto& info) { return std::string(info.param.name); });

// The hide bit must not survive: the start line has to be written anew, not merged with the old
// 0x20.
TEST(CursorShape, NormalAfterHiddenGivesTheUnderlineBack) {
  for (const Profile& p : {Profile::Vga(), Profile::Mono()}) {
    // A new machine for each profile keeps the first one's mode and cursor out of the second pass.
    TestMachine m(p);
    ConsoleStartup();
    CursorHidden();
    EXPECT_TRUE(m.machine().Screen().IsCursorHidden());
    CursorNormal();
    const ScreenInfo s = m.machine().Screen();
    EXPECT_FALSE(s.IsCursorHidden());
    EXPECT_EQ(s.cursor_start, p.startup_mode == 7 ? 0x0B : 6);
    EXPECT_EQ(s.cursor_end, p.startup_mode == 7 ? 0x0C : 7);
  }
}

}  // namespace
}  // namespace qx415
