// The console front end on a fake console with a virtual wall clock: what
// it writes (only the changed rectangles, the cursor), how it waits, how
// the console's input records reach the program, the size notice, and
// how Ctrl+C and closing the window end the program.

#include "frontends/console/console_frontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <qx415/input/getkey.h>
#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/machine/scan_codes.h>
#include <qx415/program/program_run.h>
#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include "support/toolkit_test.h"

namespace qx415 {

// gtest finds PrintTo through the type of its argument, and that lookup does not enter the unnamed
// namespace below, so the printers for types declared outside it have to stand here.
void PrintTo(const ConsoleRect& r, std::ostream* os) {
  *os << "{top " << r.top << ", left " << r.left << ", " << r.rows << " x " << r.cols << "}";
}
void PrintTo(const PcKey& k, std::ostream* os) { *os << "{" << int(k.ch) << ", " << int(k.scan) << "}"; }

namespace {

constexpr uint64_t kMs = 1000, kSecond = 1000000;

// Thrown by WaitInput when nothing is queued and no time-out is set, or when the next wake-up lies
// at or past time_up, so a wait for input that never comes is broken off instead of hanging the
// test.
struct TimeIsUp {};

// A console on a virtual clock: records come at set times, sleeping moves
// the clock on, and the cells written land in a picture of the window.
class FakeConsole : public ConsolePort {
 public:
  struct Sleep {
    uint64_t at, timeout;
  };
  struct Cursor {
    bool visible;
    int percent, row, col;
  };

  uint64_t now = 5 * kSecond;
  uint64_t time_up = 600 * kSecond;
  std::vector<ConsoleRect> rects;  // every rectangle written
  std::vector<Sleep> asked;        // every call of WaitInput
  std::vector<Cursor> cursors;     // every cursor set
  std::vector<std::string> tops;   // the first two rows after each write
  int beeps = 0;

  // The delay counts from the clock at the moment of the call. The queue is not sorted and only
  // its front is looked at, so records have to be queued in order of time: one due after 1 s but
  // queued behind one due after 2 s would arrive only with the latter.
  void SendAfter(uint64_t after, ConsoleEvent e) { input_.push_back({now + after, e}); }
  void NewsAfter(uint64_t after, ConsoleNews news) { news_.push_back({now + after, news}); }
  // The window takes this size now (the record that says so is sent apart).
  void SetSize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    cells_.assign(size_t(rows) * size_t(cols), ConsoleCell{});
  }

  void WriteCells(const std::vector<ConsoleCell>& cells, const ConsoleRect& r) override {
    EXPECT_EQ(cells.size(), size_t(r.rows) * size_t(r.cols));
    EXPECT_LE(r.top + r.rows, rows_);
    EXPECT_LE(r.left + r.cols, cols_);
    rects.push_back(r);
    // Both arrays run row by row, but cells has the rectangle's width and cells_ the window's. For
    // a 2 x 6 rectangle at top 9, left 19 in an 80-column window, cells[11] is the last cell and
    // goes to index 10 * 80 + 24 = 824.
    for (int row = 0; row < r.rows; ++row)
      for (int col = 0; col < r.cols; ++col)
        cells_[size_t(r.top + row) * size_t(cols_) + size_t(r.left + col)] =
            cells[size_t(row * r.cols + col)];
    tops.push_back(Row(0) + "|" + Row(1));
  }
  void SetCursor(bool visible, int percent, int row, int col) override {
    cursors.push_back({visible, percent, row, col});
  }
  void Size(int& rows, int& cols) override {
    rows = rows_;
    cols = cols_;
  }
  // Returns true only if a record can be read. News also ends the wait but gives false, so a
  // caller has to ask TakeNews after a false and not take it for a time-out. The clock jumps
  // straight to the earliest of time-out, record and news.
  bool WaitInput(uint64_t timeout_us) override {
    asked.push_back({now, timeout_us});
    if (Ready() || NewsReady()) return Ready();
    uint64_t wake = timeout_us == kNoTimeout ? kNever : now + timeout_us;
    if (!input_.empty()) wake = std::min(wake, input_.front().at);
    if (!news_.empty()) wake = std::min(wake, news_.front().at);
    if (wake == kNever || wake >= time_up) throw TimeIsUp{};
    now = std::max(now, wake);
    return Ready();
  }
  bool ReadInput(std::vector<ConsoleEvent>& out) override {
    out.clear();
    while (Ready()) {
      const ConsoleEvent& e = input_.front().e;
      // The window changes size only when its record is read, so Size gives the old measures until
      // then.
      if (e.kind == ConsoleEvent::Kind::kResize) SetSize(e.rows, e.cols);
      out.push_back(e);
      input_.pop_front();
    }
    return true;
  }
  ConsoleNews TakeNews() override {
    ConsoleNews news;
    while (NewsReady()) {
      news.interrupt |= news_.front().news.interrupt;
      news.closing |= news_.front().news.closing;
      news_.pop_front();
    }
    return news;
  }
  void Beep() override { ++beeps; }
  // Reading the clock does not move it. Within this class only WaitInput does, so work that never
  // waits has to advance now from outside, as WorkForever does.
  uint64_t WallNow() const override { return now; }

  // Row `row` (0-based) of the window's picture as text; characters
  // beyond ASCII as '#'.
  std::string Row(int row) const {
    std::string out;
    for (int col = 0; col < cols_; ++col) {
      const char16_t ch = cells_[size_t(row) * size_t(cols_) + size_t(col)].ch;
      out += ch < 0x80 ? static_cast<char>(ch) : '#';
    }
    return out;
  }
  ConsoleCell At(int row, int col) const { return cells_[size_t(row) * size_t(cols_) + size_t(col)]; }

 private:
  static constexpr uint64_t kNever = UINT64_MAX;
  struct Arrival {
    uint64_t at;
    ConsoleEvent e;
  };
  struct News {
    uint64_t at;
    ConsoleNews news;
  };
  bool Ready() const { return !input_.empty() && input_.front().at <= now; }
  bool NewsReady() const { return !news_.empty() && news_.front().at <= now; }
  std::deque<Arrival> input_;
  std::deque<News> news_;
  int rows_ = 25, cols_ = 80;
  std::vector<ConsoleCell> cells_ = std::vector<ConsoleCell>(25 * 80);
};

// The key code is that of the capital, so 'w' (119) gives 87, while the scan code stays 0x1E
// whatever the letter. That does not show in tests that read through GetKey, because its second
// code is 0 for a plain character.
ConsoleEvent Letter(char c) {
  const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return ConsoleEvent::Key(static_cast<uint16_t>(upper), 0x1E, static_cast<char16_t>(c));
}

ConsoleEvent Mouse(int col, int row, uint32_t buttons, uint32_t flags = 0, int wheel = 0) {
  ConsoleEvent e;
  e.kind = ConsoleEvent::Kind::kMouse;
  e.col = col;
  e.row = row;
  e.buttons = buttons;
  e.flags = flags;
  e.wheel = wheel;
  return e;
}

ConsoleEvent Resize(int rows, int cols) {
  ConsoleEvent e;
  e.kind = ConsoleEvent::Kind::kResize;
  e.rows = rows;
  e.cols = cols;
  return e;
}

class OnTheConsole : public ::testing::Test {
 protected:
  void Boot(bool mouse) {
    Profile profile = Profile::Vga();
    if (mouse) profile.WithMouse();
    machine_ = std::make_unique<Machine>(profile, &frontend_);
    frontend_.Start(*machine_);
    ResetProgramState();
    testing::StartToolkit();
  }
  Machine& machine() { return *machine_; }
  // A plain character comes back with ext 0, an extended key with ch 0 and its scan code in ext,
  // so Enter is {0x0D, 0} and the right arrow {0, scan::kRight}.
  static PcKey ReadKey() {
    char ch = 0, ext = 0;
    GetKey(ch, ext);
    return PcKey{static_cast<uint8_t>(ch), static_cast<uint8_t>(ext)};
  }

  // Members are destroyed in reverse order, so the machine goes first, while the front end it
  // points to and the console behind that still exist. Keep this order.
  FakeConsole console_;
  ConsoleFrontEnd frontend_{console_};
  std::unique_ptr<Machine> machine_;
};

// A started machine on a console of its own, for a case that runs a
// program of its own to its end.
struct ConsoleRun {
  explicit ConsoleRun(const Profile& profile = Profile::Vga()) : machine(profile, &frontend) {
    frontend.Start(machine);
  }
  FakeConsole console;
  ConsoleFrontEnd frontend{console};
  Machine machine;
};

// A program that starts the toolkit and reads a key.
void ReadsAKey() {
  testing::StartToolkit();
  char ch = 0, ext = 0;
  GetKey(ch, ext);
}

class ConsoleIdleKeyReader : public OnTheConsole, public ::testing::WithParamInterface<bool> {};

// Ten seconds of waiting for a key: one sleep, with no time-out, and the
// machine's clock level with the wall clock afterwards.
TEST_P(ConsoleIdleKeyReader, SleepsWithoutATimeOutAndLeavesLevelWithTheClock) {
  Boot(GetParam());
  console_.SendAfter(1 * kSecond, Letter('w'));
  EXPECT_EQ(ReadKey().ch, 'w');  // the first wait presents the screen
  const uint64_t wall0 = console_.now, machine0 = machine().Now();
  console_.SendAfter(10 * kSecond, Letter('x'));
  console_.SendAfter(10 * kSecond, Letter('y'));
  EXPECT_EQ(ReadKey().ch, 'x');
  EXPECT_EQ(console_.now - wall0, 10 * kSecond);
  // WaitInput logs the clock before it sleeps. That the last call was made at wall0 shows that one
  // sleep covered all ten seconds; a second call would carry a later time.
  ASSERT_EQ(console_.asked.back().at, wall0);
  EXPECT_EQ(console_.asked.back().timeout, ConsolePort::kNoTimeout);
  const int64_t drift = int64_t(machine().Now() - machine0) - int64_t(console_.now - wall0);
  EXPECT_LE(std::abs(drift), int64_t(1 * kMs));
  EXPECT_EQ(ReadKey().ch, 'y');
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMouse, ConsoleIdleKeyReader, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mouse" : "NoMouse"; });

TEST_F(OnTheConsole, WritesTheWholeScreenFirstThenOnlyTheChangedRectangle) {
  console_.SendAfter(1 * kSecond, Letter('a'));
  console_.SendAfter(2 * kSecond, Letter('b'));
  Boot(false);
  ASSERT_EQ(console_.rects.size(), 1u);
  EXPECT_EQ(console_.rects.back(), (ConsoleRect{0, 0, 25, 80}));
  // Two box characters and six more make 8 cells from column 0, hence the 1 x 8 rectangle below.
  // PutStr counts rows and columns from 1, the console from 0.
  PutStr(1, 1, "\xC9\xCD Start", 0x1E);
  ReadKey();
  ASSERT_EQ(console_.rects.size(), 2u);
  EXPECT_EQ(console_.rects.back(), (ConsoleRect{0, 0, 1, 8}));
  EXPECT_EQ(console_.Row(0).substr(0, 8), "## Start");
  EXPECT_EQ(console_.At(0, 0), (ConsoleCell{u'\u2554', 0x1E}));  // box corner, yellow on blue
  EXPECT_EQ(console_.At(0, 1).ch, u'\u2550');
  const size_t before = console_.rects.size();
  // Both writes reach the console together at the next wait. They cover row 9, columns 19-20, and
  // row 10, column 24; the rows touch, so one rectangle spans columns 19-24 and is 6 wide.
  PutStr(10, 20, "Hi", 0x70);
  PutStr(11, 25, "!", 0x8F);  // blinking white: the console has no blink, so bright white
  ReadKey();
  ASSERT_EQ(console_.rects.size(), before + 1);
  EXPECT_EQ(console_.rects.back(), (ConsoleRect{9, 19, 2, 6}));
  EXPECT_EQ(console_.Row(9).substr(19, 2), "Hi");
  EXPECT_EQ(console_.At(10, 24), (ConsoleCell{u'!', 0x0F}));
}

TEST_F(OnTheConsole, PlacesAndShapesTheCursorAsTheBiosHasIt) {
  console_.SendAfter(1 * kSecond, Letter('a'));
  console_.SendAfter(2 * kSecond, Letter('b'));
  console_.SendAfter(3 * kSecond, Letter('c'));
  Boot(false);
  // The column comes first here, unlike in PutStr: column 10, row 5 becomes row 4, col 9 when
  // counted from 0.
  SetCursor(10, 5);
  CursorNormal();
  ReadKey();
  ASSERT_FALSE(console_.cursors.empty());
  EXPECT_TRUE(console_.cursors.back().visible);
  EXPECT_EQ(console_.cursors.back().row, 4);
  EXPECT_EQ(console_.cursors.back().col, 9);
  EXPECT_EQ(console_.cursors.back().percent, 25);
  CursorBlock();
  ReadKey();
  EXPECT_EQ(console_.cursors.back().percent, 100);
  const size_t rects = console_.rects.size();
  CursorHidden();
  ReadKey();
  EXPECT_FALSE(console_.cursors.back().visible);
  EXPECT_EQ(console_.rects.size(), rects) << "no cells written for the cursor alone";
}

TEST_F(OnTheConsole, TheMouseIsTheDriversMotionAndButtons) {
  console_.SendAfter(1 * kSecond, Mouse(10, 10, 0, kMouseMoved));  // only says where it is
  // The first position has nothing to be compared with, so it yields no key; this one lies 12 - 10
  // = 2 cells further on and yields one right arrow.
  console_.SendAfter(1 * kSecond, Mouse(12, 10, 0, kMouseMoved));  // two cells right
  console_.SendAfter(2 * kSecond, Mouse(12, 10, 0, kMouseWheeled, 120));
  console_.SendAfter(3 * kSecond, Mouse(12, 10, 1));  // left button down
  console_.SendAfter(3 * kSecond + 100 * kMs, Mouse(12, 10, 0));
  Boot(true);
  ASSERT_TRUE(MousePresent);
  EXPECT_EQ(ReadKey(), (PcKey{0, scan::kRight}));
  EXPECT_EQ(ReadKey(), (PcKey{0, scan::kUp}));
  EXPECT_EQ(ReadKey(), (PcKey{0x0D, 0}));
}

// A mouse that points: the driver's pointer stands on the cell the
// console's pointer is on, from the first record on.
TEST_F(OnTheConsole, APointingMouseIsPlacedOnItsCell) {
  ConsoleRun run(Profile::Vga().WithPointing());
  run.console.SendAfter(1 * kSecond, Mouse(12, 7, 0, kMouseMoved));
  run.console.SendAfter(2 * kSecond, Letter('z'));
  // Static, so that the lambda can store into them without a capture. buttons starts at -1, so the
  // 0 expected below has to come from MouseRead.
  static int16_t buttons, row, col;
  buttons = -1;
  RunProgram(run.machine, [] {
    ReadsAKey();
    MouseRead(buttons, row, col);
  });
  EXPECT_EQ(row, 7);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(buttons, 0);
}

TEST_F(OnTheConsole, ASmallWindowShowsTheNoticeAndKeysWaitUntilItIsLargeEnough) {
  console_.SetSize(20, 70);
  console_.SendAfter(1 * kSecond, Letter('k'));
  // No release follows this press, so finding no button down at the end means that the press was
  // dropped, not that it had ended.
  console_.SendAfter(1 * kSecond, Mouse(1, 1, 1));  // pointing at the notice: let go
  console_.SendAfter(5 * kSecond, Resize(25, 80));
  Boot(true);
  const uint64_t start = console_.now;
  PutStr(1, 1, "Program", 0x07);
  EXPECT_EQ(ReadKey(), (PcKey{'k', 0}));
  EXPECT_EQ(console_.now, start + 5 * kSecond) << "the key waited for the window";
  const bool noticed = std::any_of(console_.tops.begin(), console_.tops.end(), [](const std::string& t) {
    return t.starts_with("QX415 needs a console window of 80 x 25.") &&
           t.find("|This one is 70 x 20.") != std::string::npos;
  });
  EXPECT_TRUE(noticed);
  ASSERT_FALSE(console_.rects.empty());
  EXPECT_EQ(console_.rects.back(), (ConsoleRect{0, 0, 25, 80}));
  EXPECT_EQ(console_.Row(0).substr(0, 7), "Program");
  int16_t buttons = -1, row = 0, col = 0;
  MouseRead(buttons, row, col);
  EXPECT_EQ(buttons, 0) << "the click on the notice reached the program";
}

// Ctrl+C from the control handler or typed, and closing the window.
TEST_F(OnTheConsole, CtrlCAndClosingTheWindowEndTheProgram) {
  // 130 and 129 are 128 plus the signal number, the way shells report a program ended by SIGINT
  // (2) or SIGHUP (1). ReadsAKey is never given an ordinary key here, so it does not return by
  // itself.
  const struct {
    const char* name;
    std::optional<ConsoleNews> news;  // none: Ctrl+C typed
    int status;
  } cases[] = {{"interrupt", ConsoleNews{true, false}, 130},
               {"closing", ConsoleNews{false, true}, 129},
               {"ctrl_c_typed", std::nullopt, 130}};
  for (const auto& c : cases) {
    ConsoleRun run;
    if (c.news)
      run.console.NewsAfter(1 * kSecond, *c.news);
    else
      run.console.SendAfter(1 * kSecond, ConsoleEvent::Key('C', 0x2E, 0x03, console_state::kLeftCtrl));
    EXPECT_EQ(RunProgram(run.machine, ReadsAKey), c.status) << c.name;
  }
}

// Work without a poll: DOS calls that each take 100 us of the console's
// wall clock, as a large file's reads do.
uint64_t* g_wall = nullptr;
// The loop has no exit of its own, so the end has to come from within the call into the machine.
// g_wall must point to the running console's clock before this starts.
void WorkForever() {
  for (;;) {
    *g_wall += 100;
    Registers r;
    r.set_ah(0x30);  // the DOS version: any call will do
    Machine::Current().Interrupt(0x21, r);
  }
}

// While the program works for seconds without polling, Ctrl+Break from
// the control handler, and Ctrl+C typed behind two hundred keys, end it
// at once.
TEST_F(OnTheConsole, LongWorkStillEndsAtOnce) {
  const struct {
    const char* name;
    bool typed;
  } cases[] = {{"ctrl_break", false}, {"ctrl_c_behind_keys", true}};
  for (const auto& c : cases) {
    ConsoleRun run;
    FakeConsole& console = run.console;
    const uint64_t at = console.now + 1 * kSecond;
    if (c.typed) {
      // Nothing reads these keys, so the Ctrl+C has to be noticed while 200 others are still in
      // front of it.
      for (int i = 0; i < 200; ++i) console.SendAfter(1 * kSecond, ConsoleEvent::Key(' ', 0x39, ' ', 0));
      console.SendAfter(1 * kSecond, ConsoleEvent::Key('C', 0x2E, 0x03, console_state::kLeftCtrl));
    } else {
      console.NewsAfter(1 * kSecond, ConsoleNews{true, false});
    }
    g_wall = &console.now;
    EXPECT_EQ(RunProgram(run.machine, WorkForever), 130) << c.name;
    // 10 ms is 100 passes of the loop. The subtraction is unsigned, so a program that ended before
    // the break was due would give a huge number and fail as well.
    EXPECT_LE(console.now - at, 10 * kMs) << c.name;
  }
}

struct KeyCase {
  const char* name;
  ConsoleEvent record;
  std::optional<PcKey> key;  // none: nothing typed
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

using namespace console_state;

ConsoleEvent Up(ConsoleEvent e) {
  e.down = false;
  return e;
}

// Keys with a character keep it beside their scan code; the others have character 0. Shift, Alt
// and Ctrl can change the code itself: F1 is 0x3B, but 0x54 with Shift and 0x68 with Alt, and
// Ctrl+Left is 0x73 instead of 0x4B. Alt+X loses the character its record carries, whereas AltGr,
// which arrives as right Alt with left Ctrl, keeps it. Characters are translated from Unicode to
// the PC's set, so U+00E9 becomes 0x82, and one without a place there gives no key.
const KeyCase kKeyCases[] = {
    {"Letter", ConsoleEvent::Key('A', 0x1E, u'a'), PcKey{'a', 0x1E}},
    {"ShiftLetter", ConsoleEvent::Key('A', 0x1E, u'A', kShift), PcKey{'A', 0x1E}},
    {"CtrlLetter", ConsoleEvent::Key('A', 0x1E, 0x01, kLeftCtrl), PcKey{0x01, 0x1E}},
    {"Enter", ConsoleEvent::Key(vk::kReturn, 0x1C, u'\r'), PcKey{0x0D, 0x1C}},
    {"Esc", ConsoleEvent::Key(vk::kEscape, 0x01, 0x1B), PcKey{0x1B, 0x01}},
    {"Backspace", ConsoleEvent::Key(vk::kBack, 0x0E, 0x08), PcKey{0x08, 0x0E}},
    {"ShiftTab", ConsoleEvent::Key(vk::kTab, 0x0F, u'\t', kShift), PcKey{0, 0x0F}},
    {"F1", ConsoleEvent::Key(vk::kF1, 0x3B, 0), PcKey{0, 0x3B}},
    {"F10", ConsoleEvent::Key(vk::kF10, 0x44, 0), PcKey{0, 0x44}},
    {"ShiftF1", ConsoleEvent::Key(vk::kF1, 0x3B, 0, kShift), PcKey{0, 0x54}},
    {"AltF1", ConsoleEvent::Key(vk::kF1, 0x3B, 0, kLeftAlt), PcKey{0, 0x68}},
    {"AltX", ConsoleEvent::Key('X', 0x2D, u'x', kLeftAlt), PcKey{0, 0x2D}},
    {"AltGrAt", ConsoleEvent::Key('Q', 0x10, u'@', kRightAlt | kLeftCtrl), PcKey{'@', 0x10}},
    {"GreyUp", ConsoleEvent::Key(vk::kUp, 0x48, 0, kEnhanced), PcKey{0, 0x48}},
    {"KeypadUpWithoutNumLock", ConsoleEvent::Key(vk::kUp, 0x48, 0), PcKey{0, 0x48}},
    {"KeypadEightWithNumLock", ConsoleEvent::Key(0x68, 0x48, u'8', kNumLock), PcKey{'8', 0x48}},
    {"CtrlLeft", ConsoleEvent::Key(vk::kLeft, 0x4B, 0, kEnhanced | kRightCtrl), PcKey{0, 0x73}},
    {"CtrlRight", ConsoleEvent::Key(vk::kRight, 0x4D, 0, kEnhanced | kLeftCtrl), PcKey{0, 0x74}},
    {"GreyDelete", ConsoleEvent::Key(vk::kDelete, 0x53, 0, kEnhanced), PcKey{0, 0x53}},
    {"PgDn", ConsoleEvent::Key(vk::kNext, 0x51, 0, kEnhanced), PcKey{0, 0x51}},
    {"EAcute", ConsoleEvent::Key(0xDE, 0x28, u'\u00E9'), PcKey{0x82, 0x28}},
    {"EuroIsNoPcCharacter", ConsoleEvent::Key('E', 0x12, u'\u20AC', kRightAlt | kLeftCtrl), std::nullopt},
    {"Release", Up(ConsoleEvent::Key('A', 0x1E, u'a')), std::nullopt},
    {"ShiftAlone", ConsoleEvent::Key(vk::kShift, 0x2A, 0, kShift), std::nullopt},
    {"NumLockAlone", ConsoleEvent::Key(vk::kNumLock, 0x45, 0), std::nullopt},
};

class ConsoleKeys : public ::testing::TestWithParam<KeyCase> {};

// KeyFromConsole is called directly, without GetKey in between, so the scan code is compared for
// plain characters too. The ASSERT has to come before e is dereferenced, as an empty optional must
// not be read.
TEST_P(ConsoleKeys, GiveThePcsCodes) {
  const std::optional<InputEvent> e = KeyFromConsole(GetParam().record);
  if (!GetParam().key) {
    EXPECT_FALSE(e.has_value());
    return;
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, InputEvent::Kind::kKey);
  EXPECT_EQ(e->key, *GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Records, ConsoleKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl with another letter is an ordinary key, as Ctrl+A above gives 0x01; these two must come out
// as kBreak instead. Ctrl+Break arrives as the Pause key with Ctrl down.
TEST(ConsoleKeysBreak, CtrlCAndCtrlBreakAreBreaks) {
  for (const ConsoleEvent& e : {ConsoleEvent::Key('C', 0x2E, 0x03, kLeftCtrl),
                                ConsoleEvent::Key(vk::kPause, 0x46, 0, kRightCtrl | kEnhanced)}) {
    const auto got = KeyFromConsole(e);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->kind, InputEvent::Kind::kBreak);
  }
}

// The rectangles read top, left, rows, cols. Rows 0 and 1 share one that runs from the leftmost
// change, column 1, to the rightmost, column 8, so it is 8 wide and takes in unchanged cells
// between them. Rows 2 and 3 are unchanged and end the band, so the single cell in row 4 gets its
// own.
TEST(ChangedRects, OneRectanglePerBandOfChangedRows) {
  const int rows = 6, cols = 10;
  std::vector<ConsoleCell> before(rows * cols), after(rows * cols);
  auto change = [&](int r, int c) { after[size_t(r * cols + c)].ch = u'x'; };
  change(0, 3);
  change(1, 1);
  change(1, 8);  // rows 0-1: columns 1-8
  change(4, 0);  // row 4 alone, after an unchanged row
  EXPECT_EQ(ChangedRects(before, after, rows, cols), (std::vector<ConsoleRect>{{0, 1, 2, 8}, {4, 0, 1, 1}}));
  EXPECT_TRUE(ChangedRects(before, before, rows, cols).empty());
}

}  // namespace
}  // namespace qx415
