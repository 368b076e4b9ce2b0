#include <qx415/windows/stack.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <qx415/entry/upper_case_input.h>
#include <qx415/input/mouse.h>
#include <qx415/menus/linking.h>
#include "windows/windows_fixture.h"

namespace qx415 {
namespace {

using testing::TestMachine;
using testing::WindowsTest;

// Block sizes as the heap hands them out: rounded up to 8 bytes.
constexpr int32_t kRecordBlock = 24;  // ten 16-bit fields

// --- InitWindows -------------------------------------------------------------------

struct InitCase {
  const char* name;
  bool driver, mouse;
};
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class InitWindowsTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitWindowsTest, GivesTheToolkitItsStartValues) {
  const InitCase c = GetParam();
  Profile p;
  p.mouse_driver = c.driver;
  p.mouse = c.mouse;
  TestMachine m(p);
  ConsoleStartup();
  ZoomDelay = 123;
  PopOpen = BarActive = UpperCaseInput = true;
  PopStep = 5;
  PopJump = 3;
  DirectOutput = false;
  SnowWait = true;
  MousePresent = !c.mouse;
  MouseDeadZoneX = 7;
  MousePointing = true;
  InitWindows();
  EXPECT_EQ(WinCount, 0);
  EXPECT_EQ(ZoomDelay, 500);
  EXPECT_FALSE(PopOpen);
  EXPECT_FALSE(BarActive);
  EXPECT_EQ(PopStep, 0);
  EXPECT_EQ(PopJump, 0);
  EXPECT_FALSE(UpperCaseInput);
  EXPECT_TRUE(DirectOutput);
  EXPECT_FALSE(SnowWait);
  EXPECT_EQ(MousePresent, c.mouse);
  EXPECT_EQ(MouseDeadZoneX, c.mouse ? 1 : 0);
  EXPECT_FALSE(MousePointing) << "a program turns pointing on after InitWindows";
}

INSTANTIATE_TEST_SUITE_P(Mice, InitWindowsTest,
                         ::testing::Values(InitCase{"NoDriver", false, false},
                                           InitCase{"DriverWithoutMouse", true, false},
                                           InitCase{"Mouse", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InitWindowsSnow, TurnsTheCgaSnowWaitOff) {
  TestMachine m(Profile::Vga().WithAdapter(Adapter::kCga));
  ConsoleStartup();
  InitWindows();
  EXPECT_FALSE(SnowWait);
}

TEST(WindowZero, DescribesTheConsoleAsItWas) {
  TestMachine m;
  ConsoleStartup();
  // The arguments are left, top, right and bottom. Window 0 takes these edges as they are, so its
  // Height and Width do not mean what they mean in the record of an opened window.
  SetTextWindow(5, 3, 60, 20);
  SetCursor(7, 9);
  ConsoleAttr = 0x1E;
  InitWindows();
  const WindowRec& w0 = *WinRecs[0];
  EXPECT_EQ(w0.Top, 3);
  EXPECT_EQ(w0.Left, 5);
  EXPECT_EQ(w0.Height, 20);  // the bottom row, not a count
  EXPECT_EQ(w0.Width, 60);   // the right column
  EXPECT_EQ(w0.WinAttr, 0x1E);
  EXPECT_EQ(w0.CursorX, 7);
  EXPECT_EQ(w0.CursorY, 9);
}

TEST(WindowZero, WholeScreenIsOneTwentyFiveOneEighty) {
  TestMachine m;
  ConsoleStartup();
  InitWindows();
  // With no window open, TopWindow gives the record of window 0.
  const WindowRec& w0 = TopWindow();
  EXPECT_EQ(w0.Top, 1);
  EXPECT_EQ(w0.Height, 25);
  EXPECT_EQ(w0.Left, 1);
  EXPECT_EQ(w0.Width, 80);
  // The DOS prompt left the cursor at the start of row 2.
  EXPECT_EQ(w0.CursorX, 1);
  EXPECT_EQ(w0.CursorY, 2);
}

// --- Opening and closing -------------------------------------------------------------

struct BoxCase {
  int16_t top, left, height, width, frame_style, shadow_style, zoom;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.height << "x" << c.width << " at " << c.top << "," << c.left << " frame " << c.frame_style
      << " shadow " << c.shadow_style << (c.zoom ? " zoomed" : "");
}

class OpenCloseTest : public WindowsTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(OpenCloseTest, CloseRestoresEveryCellTheWindowAndTheCursor) {
  const BoxCase c = GetParam();
  // The cursor is moved off its start position, so finding it at 33,17 after the close shows that
  // it was brought back and not just reset.
  SetCursor(33, 17);
  const std::string before = m.Cells();
  const int32_t avail = MemAvail();
  OpenWindow(c.top, c.left, c.height, c.width, 0x1F, 0x1E, c.frame_style, 0x08, c.shadow_style, c.zoom);
  EXPECT_EQ(WinCount, 1);
  // Without this check, an open that drew nothing would pass the comparison after the close.
  EXPECT_NE(m.Cells(), before);
  ConsoleAttr = 0x4F;  // a caller changes the attribute inside the window
  ConsoleWrite("text inside");
  CloseWindow();
  EXPECT_EQ(WinCount, 0);
  EXPECT_EQ(m.Cells(), before);
  ExpectTextWindow(1, 1, 80, 25);
  EXPECT_EQ(ConsoleAttr, 0x07);
  EXPECT_EQ(WindowCursor(), std::make_pair(33, 17));
  EXPECT_EQ(MemAvail(), avail);
}

// Some boxes put the shadow right at the screen's edge: left 3 with an odd style shades columns
// 1-2, and left 9 with width 70 and an even style shades columns 79-80. The full-screen box has
// shadow style 0, as there is no room around it.
INSTANTIATE_TEST_SUITE_P(Boxes, OpenCloseTest,
                         ::testing::Values(BoxCase{5, 20, 11, 40, 2, 0, 0}, BoxCase{5, 20, 11, 40, 2, 1, 0},
                                           BoxCase{5, 20, 11, 40, 1, 2, 0}, BoxCase{3, 10, 6, 12, 5, 3, 0},
                                           BoxCase{3, 10, 6, 12, 6, 4, 1}, BoxCase{10, 30, 3, 3, 7, 5, 0},
                                           BoxCase{10, 30, 4, 5, 8, 6, 1}, BoxCase{2, 3, 20, 70, 9, 7, 0},
                                           BoxCase{2, 9, 20, 70, 10, 8, 1}, BoxCase{12, 40, 8, 30, 16, 9, 0},
                                           BoxCase{12, 3, 8, 30, 0, 10, 0}, BoxCase{12, 40, 8, 30, 3, 11, 0},
                                           BoxCase{1, 1, 25, 80, 4, 0, 1}));

TEST_F(WindowsTest, OpenFillsTheRecordAndMakesTheInteriorTheTextWindow) {
  OpenWindow(5, 20, 10, 40, 0x1F, 0x1E, 2, 0x08, 1, 0);
  const WindowRec& w = TopWindow();
  EXPECT_EQ(&w, WinRecs[1]);
  EXPECT_EQ(w.Top, 5);
  EXPECT_EQ(w.Left, 20);
  EXPECT_EQ(w.Height, 10);
  EXPECT_EQ(w.Width, 40);
  EXPECT_EQ(w.WinAttr, 0x1F);
  EXPECT_EQ(w.FrameAttr, 0x1E);
  EXPECT_EQ(w.FrameStyle, 2);
  EXPECT_EQ(w.ShadowStyle, 1);
  // The window covers rows 5-14 and columns 20-59, and the frame takes one cell on each side,
  // which leaves columns 21-58 and rows 6-13.
  ExpectTextWindow(21, 6, 58, 13);
  EXPECT_EQ(ConsoleAttr, 0x1F);
  // ScreenCursor gives the row first, while WindowCursor gives the column first. Row 6, column 21
  // is the top left cell of the interior.
  EXPECT_EQ(ScreenCursor(), std::make_pair(6, 21));
  // The record was taken from the heap before the save buffer.
  EXPECT_LT(m.machine().AddressOf(WinRecs[1]).Linear(), SaveBufs[1].Linear());
}

// Window 1 at rows 5-14, columns 20-59, its shadow to the right (style 2):
// columns 60-61 from row 6 to 15, and row 15 from column 22. Window 2 over
// it at rows 8-13, columns 10-29, its shadow to the left (style 1):
// columns 8-9 from row 9 to 14, and row 14 from column 8 to 27.
struct CellCase {
  int row, col;
  int16_t window;
  friend void PrintTo(const CellCase& c, std::ostream* os) { *os << c.row << "," << c.col; }
};

class WindowAtTest : public WindowsTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(WindowAtTest, IsTheHighestWindowWhoseBoxOrShadowCoversTheCell) {
  OpenWindow(5, 20, 10, 40, 0x1F, 0x1F, 1, 0x08, 2, 0);
  OpenWindow(8, 10, 6, 20, 0x2F, 0x2F, 1, 0x08, 1, 0);
  const CellCase& c = GetParam();
  EXPECT_EQ(WindowAt(static_cast<int16_t>(c.row), static_cast<int16_t>(c.col)), c.window);
}

INSTANTIATE_TEST_SUITE_P(Cells, WindowAtTest,
                         ::testing::Values(CellCase{5, 20, 1}, CellCase{14, 59, 1}, CellCase{8, 10, 2},
                                           CellCase{10, 25, 2}, CellCase{10, 35, 1}, CellCase{5, 60, 0},
                                           CellCase{6, 60, 1}, CellCase{15, 61, 1}, CellCase{15, 21, 0},
                                           CellCase{15, 22, 1}, CellCase{14, 8, 2}, CellCase{9, 8, 2},
                                           CellCase{8, 8, 0}, CellCase{14, 28, 1}, CellCase{14, 27, 2},
                                           CellCase{16, 30, 0}, CellCase{1, 1, 0}));

TEST_F(WindowsTest, WindowAtFindsNoShadowForStyleZero) {
  OpenWindow(5, 20, 10, 40, 0x1F, 0x1F, 1, 0x08, 0, 0);
  EXPECT_EQ(WindowAt(6, 60), 0);
  EXPECT_EQ(WindowAt(15, 22), 0);
  EXPECT_EQ(WindowAt(14, 59), 1);
}

TEST_F(WindowsTest, FullScreenWindowLeavesRows2To24AndColumns2To79) {
  OpenWindow(1, 1, 25, 80, 0x70, 0x70, 1, 0, 0, 0);
  ExpectTextWindow(2, 2, 79, 24);
  EXPECT_EQ(ScreenCursor(), std::make_pair(2, 2));
}

TEST_F(WindowsTest, ThreeWindowsCloseStepByStep) {
  const std::string s0 = m.Cells();
  OpenWindow(2, 2, 10, 30, 0x1F, 0x1E, 1, 0x08, 2, 0);
  // The cursor is moved before the next window opens, since its position at that moment is what
  // closing that next window must bring back.
  SetCursor(4, 3);
  const std::string s1 = m.Cells();
  // This window overlaps the first one, so its save buffer holds part of that window, and closing
  // out of order would put back the wrong cells.
  OpenWindow(6, 20, 10, 40, 0x2F, 0x2E, 2, 0x08, 1, 0);
  SetCursor(10, 5);
  const std::string s2 = m.Cells();
  OpenWindow(9, 10, 12, 50, 0x3F, 0x3E, 3, 0x08, 4, 0);
  // Changing the attribute here shows that the 2Fh found after the close comes from the second
  // window's record and not from the current value.
  ConsoleAttr = 0x5A;
  EXPECT_EQ(WinCount, 3);

  CloseWindow();
  EXPECT_EQ(m.Cells(), s2);
  ExpectTextWindow(21, 7, 58, 14);
  EXPECT_EQ(ConsoleAttr, 0x2F);
  EXPECT_EQ(WindowCursor(), std::make_pair(10, 5));

  CloseWindow();
  EXPECT_EQ(m.Cells(), s1);
  ExpectTextWindow(3, 3, 30, 10);
  EXPECT_EQ(ConsoleAttr, 0x1F);
  EXPECT_EQ(WindowCursor(), std::make_pair(4, 3));

  CloseWindow();
  EXPECT_EQ(m.Cells(), s0);
  ExpectTextWindow(1, 1, 80, 25);
  EXPECT_EQ(WinCount, 0);
}

TEST(LastWindowClose, GivesTheWholeScreenWhateverWindowZeroHolds) {
  TestMachine m;
  ConsoleStartup();
  SetTextWindow(5, 3, 60, 20);
  SetCursor(2, 2);
  InitWindows();
  OpenWindow(8, 10, 5, 20, 0x1F, 0x1F, 1, 0, 0, 0);
  CloseWindow();
  // The text window is now the whole screen, although window 0 recorded 5,3 to 60,20. The cursor
  // still gets the column and row 2,2 from before the open.
  const TextWindowRec w = TextWindow();
  EXPECT_EQ(w.Left, 1);
  EXPECT_EQ(w.Top, 1);
  EXPECT_EQ(w.Right, 80);
  EXPECT_EQ(w.Bottom, 25);
  EXPECT_EQ(CursorCol(), 2);
  EXPECT_EQ(CursorRow(), 2);
}

// --- Save buffers --------------------------------------------------------------------

class SaveBufferTest : public WindowsTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(SaveBufferTest, TenByFortyTakes800BytesFlatOr924WithAShadow) {
  const int16_t style = GetParam();
  // Flat is 10 * 40 * 2 = 800 bytes. A style other than 0 saves one more row and two more columns,
  // 11 * 42 * 2 = 924, and that includes style 11, which draws no shadow.
  const uint16_t want = style == 0 ? 800 : 924;
  EXPECT_EQ(SaveBufferSize(10, 40, style), want);
  const int32_t avail = MemAvail();
  OpenWindow(5, 20, 10, 40, 0x1F, 0x1E, 1, 0x08, style, 0);
  // The heap rounds the buffer up to a multiple of 8: 924 becomes 931 / 8 * 8 = 928, so a shadowed
  // window takes 952 bytes in all, and 800 stays 800.
  EXPECT_EQ(avail - MemAvail(), kRecordBlock + (want + 7) / 8 * 8);
  CloseWindow();
  EXPECT_EQ(MemAvail(), avail);
}

// Range leaves out its end value, so the styles run from 0 to 11.
INSTANTIATE_TEST_SUITE_P(ShadowStyles, SaveBufferTest, ::testing::Range<int16_t>(0, 12));

TEST(SaveBufferSizeTest, HugeBoxesWrapToSixteenBits) {
  // 32767 x 32767 x 2 = 2 mod 65536; 32769 x 32768 x 2 = 0 mod 65536.
  EXPECT_EQ(SaveBufferSize(32767, 32767, 0), 2);
  // The shadow turns the sides into 32768 and 32769; their product doubled is 65536 * 32769, whose
  // low 16 bits are 0.
  EXPECT_EQ(SaveBufferSize(32767, 32767, 1), 0);
  EXPECT_EQ(SaveBufferSize(-32768, -32768, 0), 0);
}

TEST_F(WindowsTest, NegativeShadowStyleGetsABufferForTheWidenedAreaItSaves) {
  // A hole of exactly record + flat buffer, with a block right after it:
  // a flat-sized buffer there would be overrun by the widened save.
  Machine& pc = m.machine();
  const FarPtr hole = pc.HeapGet(kRecordBlock + 800);
  const FarPtr after = pc.HeapGet(128);
  // The fill marks the block behind the hole, so a single byte written past the hole's end shows
  // up in the loop below.
  for (uint32_t i = 0; i < 128; ++i) pc.memory().SetAt(after.Linear() + i, 0x5A);
  // Freeing the first block makes the hole. The widened buffer of 928 bytes is larger than its
  // 824, so it has to be placed elsewhere.
  pc.HeapFree(hole, kRecordBlock + 800);
  const std::string before = m.Cells();
  EXPECT_EQ(SaveBufferSize(10, 40, -1), 924);
  OpenWindow(5, 20, 10, 40, 0x1F, 0x1E, 1, 0x08, -1, 0);
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(pc.memory().At(after.Linear() + i), 0x5A) << i;
  CloseWindow();
  EXPECT_EQ(m.Cells(), before);
}

// --- Contract breaches end the program -------------------------------------------------

TEST_F(WindowsTest, TwentyFirstWindowEndsTheProgramWithError201) {
  for (int i = 0; i < 20; ++i) OpenWindow(2, 2, 5, 10, 0x1F, 0x1F, 1, 0, 0, 0);
  EXPECT_EQ(WinCount, 20);
  // Copied to show that the refused window is turned down before it has drawn anything.
  const std::string before = m.Cells();
  ::testing::internal::CaptureStderr();
  // If nothing is thrown, the code stays -1 and the comparison with 201 fails.
  int code = -1;
  try {
    OpenWindow(2, 2, 5, 10, 0x1F, 0x1F, 1, 0, 0, 0);
  } catch (const ProgramHalted& h) {
    code = h.code;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 201);
  EXPECT_NE(err.find("201"), std::string::npos) << err;
  EXPECT_NE(err.find("window"), std::string::npos) << err;
  EXPECT_EQ(m.Cells(), before);
}

// Closing below window 0 ends with the same error number as opening too many windows.
TEST_F(WindowsTest, CloseWithNoWindowOpenEndsTheProgramWithError201) {
  ::testing::internal::CaptureStderr();
  int code = -1;
  try {
    CloseWindow();
  } catch (const ProgramHalted& h) {
    code = h.code;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 201);
  EXPECT_NE(err.find("201"), std::string::npos) << err;
}

TEST(WindowHeapOverflow, EndsTheProgramWithError203AndTheHandlersStillRun) {
  Profile p;
  p.memory_kb = 113;  // one KiB of heap above the program
  TestMachine m(p);
  ConsoleStartup();
  InitWindows();
  OpenWindow(5, 20, 10, 40, 0x1F, 0x1E, 1, 0, 0, 0);
  ::testing::internal::CaptureStderr();
  int code = -1;
  try {
    // Window 0 and the first window take 24 + 24 + 800 = 848 of the 1024 bytes. The 176 left are
    // enough for a second record but not for another 800-byte buffer.
    OpenWindow(7, 22, 10, 40, 0x1F, 0x1E, 1, 0, 0, 0);
  } catch (const ProgramHalted& h) {
    code = h.code;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 203);
  EXPECT_NE(err.find("heap overflow"), std::string::npos) << err;
  EXPECT_EQ(m.machine().exit_proc(), nullptr);  // ExitWindows ran and handed on
}

// --- Program end ----------------------------------------------------------------------

std::vector<int32_t> avail_seen_by_earlier_handler;
// The handler is a plain function without arguments, so the fixture passes it the next handler,
// and gets its reading back, through variables at namespace scope.
ExitProc before_earlier = nullptr;

void EarlierHandler() {
  avail_seen_by_earlier_handler.push_back(Machine::Current().heap().MemAvail());
  // Puts back the handler that was installed before this one, so the chain goes on from there.
  Machine::Current().set_exit_proc(before_earlier);
}

class ExitWindowsTest : public ::testing::Test {
 protected:
  // The order matters. EarlierHandler goes in before InitWindows, which installs ExitWindows ahead
  // of it, and the heap is read between the two, so the figure includes nothing the window stack
  // takes. The vector is cleared because it outlives a single test.
  ExitWindowsTest() {
    avail_seen_by_earlier_handler.clear();
    ConsoleStartup();
    before_earlier = m.machine().exit_proc();
    m.machine().set_exit_proc(EarlierHandler);
    avail_before_init = m.machine().heap().MemAvail();
    InitWindows();
  }
  TestMachine m;
  int32_t avail_before_init = 0;
};

TEST_F(ExitWindowsTest, IsInstalledAheadOfTheHandlerBeforeIt) {
  EXPECT_EQ(m.machine().exit_proc(), &ExitWindows);
  EXPECT_THROW(m.machine().Halt(0), ProgramHalted);
  // Window 0's record was given back before the earlier handler ran.
  EXPECT_EQ(avail_seen_by_earlier_handler, std::vector<int32_t>{avail_before_init});
  EXPECT_EQ(m.machine().exit_proc(), nullptr);
}

TEST_F(ExitWindowsTest, FreesOnlyTheTopRecordAndLeavesTheScreen) {
  OpenWindow(5, 20, 10, 40, 0x1F, 0x1E, 1, 0x08, 0, 0);
  const std::string screen = m.Cells();
  EXPECT_THROW(m.machine().Halt(0), ProgramHalted);
  // Window 0's record and the save buffer stay taken.
  EXPECT_EQ(avail_seen_by_earlier_handler, std::vector<int32_t>{avail_before_init - kRecordBlock - 800});
  EXPECT_EQ(m.Cells(), screen);
}

}  // namespace
}  // namespace qx415
