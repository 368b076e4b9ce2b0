// The file viewer of the List / File Window demonstration over files no
// text viewer expects: binary bytes, NULs, huge files, odd line ends,
// FIFOs, devices, links that lead nowhere, and files that change between
// the existence test and the open. Each has one clear outcome, nothing
// blocks, and every window and line block is given back.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/list_file.h"
#include "frontends/scripted/scripted_frontend.h"
#include "machine/dos/dos_state.h"
#include "reliability/hostile_drive_fixture.h"
#include "support/open_watch.h"
#include "support/temp_tree.h"
#include "support/test_machine.h"
#include "support/watchdog.h"

namespace qx415 {
namespace {

using testing::OpenWatch;
using testing::TempTree;
using testing::TestMachine;
using testing::Watchdog;

constexpr uint8_t kViewerBar = 0x70, kViewerAttr = 0x07;
constexpr int kListWidth = 76;  // list columns 3 to 78

std::string Bytes(int from, int to) {
  std::string s;
  for (int b = from; b <= to; ++b) s += static_cast<char>(b);
  return s;
}

std::string Alphabet(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

// Script text that types `s` as it is.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Padded(std::string s) {
  s.resize(kListWidth, ' ');
  return s;
}

class ViewerTest : public testing::HostileDriveTest {
 protected:
  ViewerTest() {
    tree.Dir("docs/subdir");
    tree.File("docs/readme.txt", "read me\r\n");
  }

  void StartMachine() { StartOn("\\DOCS"); }

  // Runs the demonstration until the script is used up, under a watchdog:
  // a FIFO or device opened for real would block it.
  void Run(const std::string& script) {
    if (!m) StartMachine();
    m->Script(script);
    Watchdog guard("the file viewer");
    EXPECT_THROW(ShowListFile(), ScriptEnded);
  }

  // Runs the demonstration to its end; each "screen" in the script runs
  // the next of `checks` at that moment.
  void RunToEnd(const std::string& script, std::vector<std::function<void()>> checks) {
    if (!m) StartMachine();
    size_t next = 0;
    m->frontend().on_screen = [&](Machine&) {
      ASSERT_LT(next, checks.size()) << "more screens than checks";
      checks[next++]();
    };
    m->Script(script);
    {
      Watchdog guard("the file viewer");
      ShowListFile();
    }
    m->frontend().on_screen = nullptr;
    EXPECT_EQ(next, checks.size()) << "screens seen";
    ExpectAllGivenBack();
  }

  // The 76 list columns of list row r (screen row r + 1) as bytes.
  std::string ListRow(int r) const {
    std::string s;
    for (int c = 3; c < 3 + kListWidth; ++c) s += static_cast<char>(m->Char(r + 1, c));
    return s;
  }

  void ExpectViewerShows(const std::vector<std::string>& lines) {
    ASSERT_EQ(WinCount, 1);
    ASSERT_EQ(TopWindow().Height, 25);
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(ListRow(static_cast<int>(i + 1)), Padded(lines[i])) << "list row " << i + 1;
    EXPECT_EQ(ListRow(static_cast<int>(lines.size() + 1)), Padded("")) << "the row after them";
  }

  void ExpectErrorWindow(const std::string& message) {
    ASSERT_EQ(WinCount, 1);
    EXPECT_EQ(TopWindow().Height, 5);
    EXPECT_EQ(TopWindow().Width, 40);
    const int col = 22 + (38 - static_cast<int>(message.size())) / 2;
    EXPECT_EQ(m->Text(12, col, static_cast<int>(message.size())), message);
    EXPECT_EQ(m->Attr(12, 21), 0x4F);
  }

  // After the error window's key: no window, no handle, no line block.
  void ExpectAllGivenBack() {
    EXPECT_EQ(WinCount, 0);
    EXPECT_EQ(m->machine().dos().OpenFileCount(), 0u);
    EXPECT_EQ(MemAvail(), free_before);
  }
};

// ---------------------------------------------------------------- contents

struct ContentCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> shown;  // list rows, then a blank row
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

const ContentCase kContentCases[] = {
    {"EmptyFileIsOneEmptyLine", "", {""}},
    {"NulBytesAreCharactersOfTheLine",
     std::string("a\0b\0\0c\r\n\0\0\0\r\nend", 16),
     {std::string("a\0b\0\0c", 6), std::string(3, '\0'), "end"}},
    {"OnlyNulsAreOneLongLine", std::string(1000, '\0'), {std::string(76, '\0'), std::string(76, '\0')}},
    // Every byte but the line ends and Ctrl-Z, high ones first: one line
    // of 253 characters, of which 152 show.
    {"BinaryWithoutLineEnds",
     Bytes(0x80, 0xFF) + Bytes(0x00, 0x09) + Bytes(0x0B, 0x0C) + Bytes(0x0E, 0x19) + Bytes(0x1B, 0x7F),
     {Bytes(0x80, 0xCB), Bytes(0xCC, 0xFF) + Bytes(0x00, 0x09) + Bytes(0x0B, 0x0C) + Bytes(0x0E, 0x19)}},
    // All 256 byte values in order: a line feed, a lone carriage return,
    // then Ctrl-Z ends the data.
    {"BinaryEndsAtItsCtrlZ",
     Bytes(0x00, 0xFF) + Bytes(0x00, 0xFF),
     {Bytes(0x00, 0x09), Bytes(0x0B, 0x0C), Bytes(0x0E, 0x19)}},
    {"CarriageReturnsOnly", "one\rtwo\rthree\r", {"one", "two", "three"}},
    {"CarriageReturnsWithoutAFinalOne", "one\rtwo", {"one", "two"}},
    {"CarriageReturnBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
};

class ViewerContent : public ViewerTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ViewerContent, ShowsTheBytesAsGlyphs) {
  tree.File("docs/odd.dat", GetParam().bytes);
  Run("\"odd.dat\" Enter");
  ExpectViewerShows(GetParam().shown);
  EXPECT_EQ(m->Text(25, 13, 56), kViewerHelp);
  EXPECT_EQ(m->Attr(2, 2), kViewerBar);
}

INSTANTIATE_TEST_SUITE_P(Files, ViewerContent, ::testing::ValuesIn(kContentCases));

TEST_F(ViewerTest, CellsHoldTheFileBytesAndShowAsCodePage437) {
  tree.File("docs/glyphs.dat", "\x01\x03\x10\xB0\xDB\xE1\r\n");
  Run("\"glyphs.dat\" Enter");
  EXPECT_EQ(m->Text(2, 3, 6), "☺♥►░█ß");
}

TEST_F(ViewerTest, ThreeCarriageReturnsAreThreeLinesToMoveOver) {
  tree.File("docs/cr.txt", "\r\r\r");
  Run("\"cr.txt\" Enter End Down");
  // Three empty lines: End puts the bar on the third, Down goes no further.
  EXPECT_EQ(m->Attr(4, 2), kViewerBar);
  EXPECT_EQ(m->Attr(3, 2), kViewerAttr);
  EXPECT_EQ(m->Attr(5, 2), kViewerAttr);
}

TEST_F(ViewerTest, AFileRemovedAfterItWasOpenedIsStillShownWhole) {
  tree.File("docs/gone.txt", "first\r\nsecond\r\n");
  StartMachine();
  m->machine().on_interrupt = [&](uint8_t number, const Registers& r) {
    if (number == 0x21 && r.ah() == 0x3F) unlink(tree.Path("docs/gone.txt").c_str());
  };
  Run("\"gone.txt\" Enter");
  m->machine().on_interrupt = nullptr;
  ExpectViewerShows({"first", "second"});
}

// ------------------------------------------------------- what is refused

struct RefusedCase {
  const char* name;
  const char* typed;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefusedCases[] = {
    {"Fifo", "pipe", kFileNotFound},
    {"LinkToAFifo", "pipelink", kFileNotFound},
    {"LinkToDevZero", "zero.dev", kFileNotFound},
    {"LinkToDevNull", "null.dev", kFileNotFound},
    {"LinkLoop", "loop", kFileNotFound},
    {"LinkToNothing", "dangling", kFileNotFound},
    {"Directory", "subdir", kFileNotFound},
    {"DosDeviceCon", "con", kFileNotFound},
    {"DosDeviceNul", "nul", kFileNotFound},
    // The host name is no DOS name: the file goes by its alias.
    {"HostNameWithABlank", "my notes.txt", kFileNotFound},
    {"AnotherDrive", "d:readme.txt", kFileNotFound},
    {"TwoSeparatorsInARow", "\\\\docs\\\\readme.txt", kFileNotFound},
    {"AboveTheRoot", "..\\..\\..\\readme.txt", kFileNotFound},
    // The existence test takes wildcards, the open does not.
    {"Wildcards", "*.txt", kFileUnreadable},
};

class ViewerRefuses : public ViewerTest, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  ViewerRefuses() {
    tree.Fifo("docs/pipe");
    tree.Symlink("docs/pipelink", "pipe");
    tree.Symlink("docs/zero.dev", "/dev/zero");
    tree.Symlink("docs/null.dev", "/dev/null");
    tree.Symlink("docs/loop", "loop");
    tree.Symlink("docs/dangling", "nowhere");
    tree.File("docs/my notes.txt", "notes\r\n");
  }
};

TEST_P(ViewerRefuses, WithAMessageAndWithoutOpeningIt) {
  OpenWatch watch;
  watch.Add(tree.Path("docs/pipe"));
  RunToEnd(Quoted(GetParam().typed) + " Enter screen Space",
           {[&] { ExpectErrorWindow(GetParam().message); }});
  EXPECT_TRUE(watch.Opened().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, ViewerRefuses, ::testing::ValuesIn(kRefusedCases));

TEST_F(ViewerTest, TheOpenWatchSeesAFifoBeingOpened) {
  tree.Fifo("docs/pipe");
  OpenWatch watch;
  watch.Add(tree.Path("docs/pipe"));
  const int fd = open(tree.Path("docs/pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(watch.Opened(), std::vector<std::string>{tree.Path("docs/pipe")});
}

// The aliased file itself opens under its alias.
TEST_F(ViewerTest, AHostNameWithABlankOpensUnderItsAlias) {
  tree.File("docs/my notes.txt", "notes\r\n");
  Run("\"mynote~1.txt\" Enter");
  ExpectViewerShows({"notes"});
  EXPECT_EQ(m->Text(1, 51, 28), "C:\\DOCS\\MYNOTE~1.TXT        ");
}

// ------------------------------------- changes between the test and the open

// What the file becomes just before the viewer opens it.
struct RaceCase {
  const char* name;
  std::function<void(TempTree&)> change;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

const RaceCase kRaceCases[] = {
    {"Removed", [](TempTree& t) { unlink(t.Path("docs/race.txt").c_str()); }},
    {"ReplacedByAFifo",
     [](TempTree& t) {
       unlink(t.Path("docs/race.txt").c_str());
       t.Fifo("docs/race.txt");
     }},
    {"ReplacedByADirectory",
     [](TempTree& t) {
       unlink(t.Path("docs/race.txt").c_str());
       t.Dir("docs/race.txt");
     }},
    {"ReplacedByALinkToDevZero",
     [](TempTree& t) {
       unlink(t.Path("docs/race.txt").c_str());
       t.Symlink("docs/race.txt", "/dev/zero");
     }},
};

class ViewerRace : public ViewerTest, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(ViewerRace, BetweenTheExistenceTestAndTheOpenGivesTheReadError) {
  tree.File("docs/race.txt", "was here\r\n");
  StartMachine();
  bool changed = false;
  m->machine().on_interrupt = [&](uint8_t number, const Registers& r) {
    if (number != 0x21 || r.ah() != 0x3D || changed) return;
    GetParam().change(tree);
    changed = true;
  };
  RunToEnd("\"race.txt\" Enter screen Space", {[&] { ExpectErrorWindow(kFileUnreadable); }});
  m->machine().on_interrupt = nullptr;
  EXPECT_TRUE(changed);
}

INSTANTIATE_TEST_SUITE_P(Changes, ViewerRace, ::testing::ValuesIn(kRaceCases));

TEST_F(ViewerTest, AFifoThatTakesAFileNameBeforeTheOpenIsNeverOpened) {
  tree.File("docs/race.txt", "was here\r\n");
  StartMachine();
  OpenWatch watch;
  m->machine().on_interrupt = [&](uint8_t number, const Registers& r) {
    if (number != 0x21 || r.ah() != 0x3D) return;
    if (unlink(tree.Path("docs/race.txt").c_str()) != 0) return;
    tree.Fifo("docs/race.txt");
    watch.Add(tree.Path("docs/race.txt"));
  };
  Run("\"race.txt\" Enter");
  m->machine().on_interrupt = nullptr;
  ExpectErrorWindow(kFileUnreadable);
  EXPECT_TRUE(watch.Opened().empty());
}

// A read that fails half way: the kernel refuses to read this process's
// memory at address 0, though the file is an ordinary one.
TEST_F(ViewerTest, AFileWhoseReadFailsIsNotShownInPart) {
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
  tree.Symlink("docs/mem.dat", "/proc/self/mem");
  RunToEnd("\"mem.dat\" Enter screen Space", {[&] { ExpectErrorWindow(kFileUnreadable); }});
}

// ------------------------------------------------------------- huge files

// Made once for the suite: 10 MB without a line end, and 100 000 lines.
class ViewerHugeFiles : public ViewerTest {
 protected:
  static constexpr size_t kTenMegabytes = 10u << 20;
  static constexpr int kManyLines = 100000;

  static void SetUpTestSuite() {
    huge = new TempTree;
    huge->Dir("docs");
    huge->File("docs/oneline.txt", Alphabet(kTenMegabytes));
    std::string text;
    for (int i = 1; i <= kManyLines; ++i) text += "line " + std::to_string(i) + "\r\n";
    huge->File("docs/lines.txt", text);
  }
  static void TearDownTestSuite() {
    delete huge;
    huge = nullptr;
  }

  ViewerHugeFiles() {
    m = testing::StartedMachine(Profile::Vga().WithDrive(huge->root(), "\\DOCS"));
    free_before = MemAvail();
  }

  static TempTree* huge;
};

TempTree* ViewerHugeFiles::huge = nullptr;

TEST_F(ViewerHugeFiles, TenMegabytesWithoutALineEndShowTheFirst152Characters) {
  // One line: its first 255 characters are read, 76 + 76 of them show,
  // the rest of the line (the whole file) is skipped.
  RunToEnd("\"oneline.txt\" Enter End screen Esc", {[&] {
             ExpectViewerShows({Alphabet(76), Alphabet(152).substr(76)});
             EXPECT_EQ(m->Text(25, 13, 56), kViewerHelp);
             EXPECT_EQ(m->Attr(3, 2), kViewerBar);  // End: the second and last line
           }});
}

TEST_F(ViewerHugeFiles, AHundredThousandLinesShowTheFirst2000AndSaySo) {
  RunToEnd("\"lines.txt\" Enter screen End Down screen Enter",
           {[&] {
              for (int i = 1; i <= 23; ++i) EXPECT_EQ(ListRow(i), Padded("line " + std::to_string(i)));
              EXPECT_EQ(m->Text(25, 12, 58), kViewerCutShort);
            },
            [&] {
              EXPECT_EQ(ListRow(1), Padded("line 1978"));
              EXPECT_EQ(ListRow(23), Padded("line 2000"));
              EXPECT_EQ(m->Attr(24, 2), kViewerBar);
            }});
}

}  // namespace
}  // namespace qx415
