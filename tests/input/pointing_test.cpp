// GetKey with the mouse pointing: the pointer's cell as the driver has it,
// moves and clicks apart from the keys, no repeat of a held button; and
// with pointing off, the three-argument GetKey is the key reader of old.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/input/mouse.h>
#include <qx415/windows/stack.h>
#include "input/pointer_steps.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

using testing::PointerSteps;

// In microseconds: the pause that follows a button when pointing is off. Here it serves as a bound
// that reads with pointing on must stay under.
constexpr uint64_t kButtonPauseUs = 200'000;

// One GetKey(Ch, Ext, Pointer) as text: "key 78/00 at 5,20" (Ch and Ext in
// hex, then the pointer's cell), "moved 5,21 in 0", "clicked 5,20 to 5,22
// in 1" (the press cell, the release cell, the window).
std::string Read() {
  char ch = 'z', ext = 'z';
  PointerRec p;
  // A value that is no event in these tests, so a GetKey that leaves Event alone on a key is
  // caught by the check below.
  p.Event = 99;
  GetKey(ch, ext, p);
  char text[80];
  // A key and a pointer event exclude each other in one result. Breaking that returns a text no
  // test expects, so each test that uses Read checks the rule as well.
  if ((ch != 0 || ext != 0) && p.Event != kPointerNone) return "a key and a pointer event together";
  if (p.Event == kPointerMoved)
    std::snprintf(text, sizeof text, "moved %d,%d in %d", p.Row, p.Col, p.Window);
  else if (p.Event == kPointerClicked)
    std::snprintf(text, sizeof text, "clicked %d,%d to %d,%d in %d", p.PressRow, p.PressCol, p.Row, p.Col,
                  p.Window);
  else
    std::snprintf(text, sizeof text, "key %02X/%02X at %d,%d", static_cast<uint8_t>(ch),
                  static_cast<uint8_t>(ext), p.Row, p.Col);
  return text;
}

// GetKey(Ch, Ext) as text: "78/00".
std::string ReadKey() {
  char ch = 'z', ext = 'z';
  GetKey(ch, ext);
  char text[8];
  std::snprintf(text, sizeof text, "%02X/%02X", static_cast<uint8_t>(ch), static_cast<uint8_t>(ext));
  return text;
}

class Pointing : public testing::ToolkitTest {
 protected:
  explicit Pointing(Profile profile = Profile::Vga().WithMouse()) : ToolkitTest(profile) {
    // Set once the base is built, since InitWindows turns pointing off. A test that calls
    // InitWindows again has to set it again.
    MousePointing = true;
  }
  uint64_t Now() { return m.machine().Now(); }
};

// Cells in the record count from 1, the driver's from 0, so column 80 is driver column 79. The
// point at 30,90 lies off the screen and is held at 25,80.
TEST_F(Pointing, ThePointerStaysWhereTheDriverHasItAndMovesAreEvents) {
  m.Script("point:5,20 \"x\" point:5,21 point:5,21 point:6,21 point:30,90");
  EXPECT_EQ(Read(), "key 78/00 at 5,20") << "the first read only finds the pointer";
  EXPECT_EQ(Read(), "moved 5,21 in 0");
  EXPECT_EQ(Read(), "moved 6,21 in 0") << "a point on the same cell is no move";
  EXPECT_EQ(Read(), "moved 25,80 in 0") << "the driver keeps the pointer on the screen";
  EXPECT_EQ(m.machine().MouseX() / 8, 79) << "never sent home";
}

// The last step moves and releases at once, and the click takes the place of a "moved 6,24" event.
// The following read already has the pointer at 6,24, so the move is not reported late either.
TEST_F(Pointing, AClickGivesWhereTheButtonWentDownAndCameUp) {
  OpenWindow(3, 3, 10, 30, 0x70, 0x70, 1, 0, 0, 0);
  PointerSteps steps(m.machine(), {{5, 20, 0}, {5, 20, 1}, {5, 22, 1}, {6, 24, 0}});
  m.Script("\"x\"");
  EXPECT_EQ(Read(), "moved 5,22 in 1") << "pressing alone gives nothing";
  EXPECT_EQ(Read(), "clicked 5,20 to 6,24 in 1");
  EXPECT_EQ(Read(), "key 78/00 at 6,24");
}

// The press at 5,20 is in window 1 and the release at 20,50 in window 0. The movement is still
// reported; the click is dropped for good, as the next read gives the key.
TEST_F(Pointing, AButtonThatComesUpInAnotherWindowClicksNothing) {
  OpenWindow(3, 3, 10, 30, 0x70, 0x70, 1, 0, 0, 0);
  PointerSteps steps(m.machine(), {{5, 20, 0}, {5, 20, 1}, {20, 50, 0}});
  m.Script("\"x\"");
  EXPECT_EQ(Read(), "moved 20,50 in 0");
  EXPECT_EQ(Read(), "key 78/00 at 20,50");
}

// The read that returns the 'x' must not forget the press: when the button comes up later, the
// click still names 5,20 as the cell where it went down.
TEST_F(Pointing, AHeldLeftButtonGivesNothingUntilItComesUp) {
  PointerSteps steps(m.machine(), {{5, 20, 0}, {5, 20, 1}});
  m.Script("wait:1000 \"x\"");
  const uint64_t start = Now();
  EXPECT_EQ(Read(), "key 78/00 at 5,20");
  EXPECT_LT(Now() - start, 1'000'000 + kButtonPauseUs) << "no repeat and no pause";
  m.machine().MouseButtons(0);
  EXPECT_EQ(Read(), "clicked 5,20 to 5,20 in 0");
}

// Esc belongs to the change from up to down, not to the state. The second read waits through a
// second with the button still held and gives the 'x'.
TEST_F(Pointing, TheRightButtonIsEscOnceAsItGoesDownWithoutAPause) {
  PointerSteps steps(m.machine(), {{5, 20, 0}, {5, 20, 2}});
  m.Script("wait:1000 \"x\"");
  const uint64_t start = Now();
  EXPECT_EQ(Read(), "key 1B/00 at 5,20");
  EXPECT_LT(Now() - start, kButtonPauseUs);
  EXPECT_EQ(Read(), "key 78/00 at 5,20") << "held, it does not repeat";
}

// The right button joining the left cancels the click under way and gives no Esc. Going back from
// both to left alone does not start a new press, so the final release gives nothing.
TEST_F(Pointing, BothButtonsTogetherAreNeitherEscNorAClick) {
  PointerSteps steps(m.machine(), {{5, 20, 0}, {5, 20, 1}, {5, 20, 3}, {5, 20, 1}, {5, 20, 0}});
  m.Script("\"x\"");
  EXPECT_EQ(Read(), "key 78/00 at 5,20");
}

// Points and the left click are consumed and dropped while the read goes on to the next key; they
// are not kept for a later three-argument call.
TEST_F(Pointing, TheTwoArgumentGetKeySeesOnlyKeys) {
  m.Script("point:5,20 point:9,9 click:left F1 click:right \"x\"");
  EXPECT_EQ(ReadKey(), "00/3B");
  EXPECT_EQ(ReadKey(), "1B/00") << "the right button is a key";
  EXPECT_EQ(ReadKey(), "78/00");
}

TEST_F(Pointing, AnEventPutBackComesFirstAndOnlyOnce) {
  m.Script("point:5,20 \"x\" click:left \"y\" \"z\"");
  EXPECT_EQ(Read(), "key 78/00 at 5,20");
  EXPECT_EQ(Read(), "clicked 5,20 to 5,20 in 0");
  PointerRec kept;
  kept.Event = kPointerClicked;
  kept.Row = kept.PressRow = 7;
  kept.Col = kept.PressCol = 8;
  PutBackPointer(kept);
  // The count of driver reads is taken after the put back, so it must stand still over the next
  // Read. The read after that shows the driver's cell 5,20 again, not the 7,8 of the record.
  const uint32_t reads = m.machine().MouseReads();
  EXPECT_EQ(Read(), "clicked 7,8 to 7,8 in 0");
  EXPECT_EQ(m.machine().MouseReads(), reads) << "nothing was read for it";
  EXPECT_EQ(Read(), "key 79/00 at 5,20");
  PutBackPointer(kept);
  EXPECT_EQ(ReadKey(), "7A/00") << "dropped by GetKey(Ch, Ext)";
}

// Two leftovers are set up on purpose, a left button held down and an event put back. Letting the
// button up after InitWindows would complete a click if the press had survived.
TEST_F(Pointing, InitialisationForgetsAPressAndAnEventPutBack) {
  PointerSteps steps(m.machine(), {{5, 20, 0}, {5, 20, 1}});
  m.Script("\"x\"");
  EXPECT_EQ(Read(), "key 78/00 at 5,20");
  PutBackPointer(PointerRec{kPointerClicked, 1, 1, 0, 1, 1});
  InitWindows();
  EXPECT_FALSE(MousePointing) << "a program turns it on after InitWindows";
  MousePointing = true;
  m.machine().MouseButtons(0);
  m.Script("\"y\"");
  // The driver's reset has put the pointer in the middle of the screen.
  EXPECT_EQ(Read(), "key 79/00 at 13,41") << "no click from the press before, nothing put back";
}

class PointingWithoutAMouse : public Pointing {
 protected:
  PointingWithoutAMouse() : Pointing(Profile::Vga()) {}
};

// MousePointing is on here too, but without a mouse the scripted point and click have no effect
// and the cell is given as 0,0.
TEST_F(PointingWithoutAMouse, ReadsTheKeyboardOnly) {
  m.Script("point:5,20 click:left \"x\"");
  EXPECT_EQ(Read(), "key 78/00 at 0,0");
  EXPECT_EQ(m.machine().MouseDriverCalls(), 1u) << "only the reset";
}

// With pointing off, GetKey(Ch, Ext, Pointer) gives what GetKey(Ch, Ext)
// gives, in the same machine time, and never a pointer event.
struct OffCase {
  const char* name;
  const char* script;
};
void PrintTo(const OffCase& c, std::ostream* os) { *os << c.name; }

class PointingOff : public ::testing::TestWithParam<OffCase> {};

// Each call builds a fresh machine and leaves pointing off, so two runs of one script can be
// compared. The clock goes into the text after each read, which makes a difference in pauses fail
// as surely as a different key.
std::vector<std::string> Reads(bool with_pointer, const char* script) {
  testing::TestMachine m(Profile::Vga().WithMouse());
  testing::StartToolkit();
  m.Script(script);
  std::vector<std::string> got;
  try {
    // Ends by the ScriptEnded exception once the script has run out; the reads gathered so far are
    // the result.
    for (;;) {
      char ch = 0, ext = 0;
      PointerRec p;
      p.Event = 99;
      if (with_pointer)
        GetKey(ch, ext, p);
      else
        GetKey(ch, ext);
      got.push_back(std::to_string(uint8_t(ch)) + "/" + std::to_string(uint8_t(ext)) + " at " +
                    std::to_string(m.machine().Now()) +
                    (with_pointer && p.Event != kPointerNone ? " with a pointer event" : ""));
    }
  } catch (const ScriptEnded&) {
  }
  return got;
}

TEST_P(PointingOff, TheReaderWithAPointerRecordIsTheKeyReader) {
  const std::vector<std::string> keys = Reads(false, GetParam().script);
  // Two empty lists would compare equal, so a script that gave no key at all has to fail here.
  EXPECT_FALSE(keys.empty());
  EXPECT_EQ(Reads(true, GetParam().script), keys);
}

// The cases cover input that gives nothing as well: move:left:1 is under the two cells an arrow
// needs, and point:14,41 is the home cell itself, row 13 and column 40 from 0.
INSTANTIATE_TEST_SUITE_P(Cases, PointingOff,
                         ::testing::Values(OffCase{"Keys", "\"a\" F1 Enter"},
                                           OffCase{"Pushes", "move:right:2 move:up:5 move:left:1 \"x\""},
                                           OffCase{"Buttons", "click:left click:right click:both \"x\""},
                                           OffCase{"Points", "point:1,52 click:left point:14,41 \"x\""}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qx415
