/*
 * Drives ShowListFile with scripted keys along its whole path: a name field, a file picker when
 * the field is left empty, then the viewer or an error window. The fixture starts a machine in
 * C:\DOCS, and a test may add files to that directory up to the call. Tests that look inside a
 * window let the script run out, so that ScriptEnded leaves it on the screen. Tests of the
 * clean-up end with a closing key and compare cells, WinCount or MemAvail with their values from
 * before. A table of raw file bytes and expected list lines covers how text is split and decoded.
 */
#include "demo/list_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/entry/upper_case_input.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "frontends/scripted/scripted_frontend.h"
#include "machine/dos/dos_state.h"
#include "support/temp_tree.h"
#include "support/test_machine.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

using testing::TempTree;
using testing::TestMachine;

constexpr uint8_t kViewerAttr = 0x07, kViewerFrame = 0x1F, kViewerBar = 0x70;

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Characters 'a'.. and on, so that each part of a long line is known.
std::string Alphabet(size_t n) {
  std::string s;
  // The letters repeat after 26, so index 76 is 76 - 52 = 24, a Y. The second part of a split line
  // must therefore begin with Y, and a split one place off shows at once.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

class ListFileTest : public ::testing::Test {
 protected:
  ListFileTest() {
    tree.Dir("docs");
    tree.File("docs/readme.txt", "First line\r\nSecond line\r\n");
    tree.File("docs/notes.doc", "notes\r\n");
    m = testing::StartedMachine(Profile::Vga().WithDrive(tree.root(), "\\DOCS"));
  }

  void File(const std::string& name, const std::string& bytes) { tree.File("docs/" + name, bytes); }

  // Runs until the script is used up (in the viewer, the picker, the
  // field or a prompt).
  void RunUntilScriptEnds(const std::string& script) {
    m->Script(script);
    EXPECT_THROW(ShowListFile(), ScriptEnded);
  }

  // Viewer row r (1-based list row) without trailing blanks.
  std::string ViewerLine(int r) const {
    // List row 1 is screen row 2, under the title. A list line holds up to 76 characters, columns
    // 3 to 78, so reading 77 also catches one that runs a column too far.
    std::string s = m->Text(r + 1, 3, 77);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  TempTree tree;
  std::unique_ptr<TestMachine> m;
};

TEST_F(ListFileTest, ThePromptWindowAsksForAName) {
  RunUntilScriptEnds("\"readme.txt\"");
  ASSERT_EQ(WinCount, 1);
  const WindowRec& w = TopWindow();
  EXPECT_EQ(w.Top, 10);
  EXPECT_EQ(w.Left, 20);
  EXPECT_EQ(w.Height, 7);
  EXPECT_EQ(w.Width, 41);
  EXPECT_EQ(m->Attr(11, 21), 0x70);
  EXPECT_EQ(m->Attr(10, 20), 0x71);
  // The bottom frame is row 10 + 7 - 1 = 16. The window spans columns 20 to 60, so 27 characters
  // from column 27 leave seven columns on either side.
  EXPECT_EQ(m->Text(16, 27, 27), " Press Enter for Directory ");
  EXPECT_EQ(m->Attr(16, 27), 0x71);
  EXPECT_EQ(m->Text(12, 24, 33), "Enter a Text File Name to Display");
  EXPECT_EQ(m->Text(14, 30, 10), "README.TXT");  // typed letters become capitals
  EXPECT_EQ(m->Attr(14, 30), 0x1F);
  // The field is 20 wide, columns 30 to 49, and column 50 is back in the window's own colour.
  EXPECT_EQ(m->Attr(14, 49), 0x1F);
  EXPECT_EQ(m->Attr(14, 50), 0x70);
  EXPECT_FALSE(m->machine().Screen().IsCursorHidden());
}

TEST_F(ListFileTest, EscInTheFieldEndsQuietly) {
  const std::string screen = m->Cells();
  m->Script("\"abc\" Esc");
  ShowListFile();
  EXPECT_EQ(m->Cells(), screen);
  EXPECT_EQ(WinCount, 0);
  // UpperCaseInput is a global switch, so leaving by Esc must not leave it on for whatever reads
  // keys next.
  EXPECT_FALSE(UpperCaseInput);
  EXPECT_TRUE(m->machine().Screen().IsCursorHidden());
}

TEST_F(ListFileTest, ATypedNameIsShownWithItsFullPathAndTheFieldBlanks) {
  RunUntilScriptEnds("\"readme.txt\" Enter");
  ASSERT_EQ(WinCount, 1);
  EXPECT_EQ(m->Text(1, 3, 9), "LIST DEMO");
  // "C:\DOCS\README.TXT" and the field's ten trailing blanks: 28
  // characters ending two columns before the right edge.
  EXPECT_EQ(m->Text(1, 51, 28), "C:\\DOCS\\README.TXT          ");
  // Blanks just before the title show that it is no longer than 28 characters.
  EXPECT_EQ(m->Text(1, 49, 2), "  ");
  EXPECT_EQ(m->Text(25, 13, 56), kViewerHelp);
  for (int c : {1, 3, 51, 80}) EXPECT_EQ(m->Attr(1, c), kViewerFrame) << c;
  EXPECT_EQ(m->Attr(25, 13), kViewerFrame);
  EXPECT_EQ(ViewerLine(1), "First line");
  EXPECT_EQ(ViewerLine(2), "Second line");
  EXPECT_EQ(ViewerLine(3), "");  // no empty line after the last line end
  EXPECT_EQ(m->Attr(2, 2), kViewerBar);
  EXPECT_EQ(m->Attr(2, 79), kViewerBar);
  EXPECT_EQ(m->Attr(3, 2), kViewerAttr);
}

TEST_F(ListFileTest, EnterOrEscEndsTheViewingAndGivesEverythingBack) {
  const std::string screen = m->Cells();
  // Both viewings are measured against this one figure, so memory kept by either way of closing,
  // Enter or Esc, shows up.
  const int32_t free_before = MemAvail();
  m->Script("\"readme.txt\" Enter Down Enter");
  ShowListFile();
  EXPECT_EQ(m->Cells(), screen);
  EXPECT_EQ(MemAvail(), free_before);
  m->Script("\"readme.txt\" Enter Esc");
  ShowListFile();
  EXPECT_EQ(MemAvail(), free_before);
  EXPECT_EQ(WinCount, 0);
}

TEST_F(ListFileTest, AnEmptyFieldOpensThePicker) {
  RunUntilScriptEnds("Enter");
  ASSERT_EQ(WinCount, 1);
  const WindowRec& w = TopWindow();
  EXPECT_EQ(w.Top, 5);
  EXPECT_EQ(w.Left, 10);
  EXPECT_EQ(w.Width, 16);
  EXPECT_EQ(w.Height, 5);  // NOTES.DOC, README.TXT and the parent
  EXPECT_EQ(m->Text(6, 12, 12), "NOTES   .DOC");
  // The bar starts on the first entry: row 6 has the bar colours and row 7 the plain ones.
  EXPECT_EQ(m->Attr(6, 11), 0x17);
  EXPECT_EQ(m->Attr(7, 11), 0x71);
}

TEST_F(ListFileTest, APickedNameIsShownWithTheEntryBlanks) {
  // The first Enter leaves the field empty and opens the picker, Down moves from NOTES.DOC to
  // README.TXT, and the last Enter takes it.
  RunUntilScriptEnds("Enter Down Enter");
  // The picker's form has the base name padded to eight: 8 + 12 = 20 characters from column 59,
  // ending at column 78 like a typed name. The next check shows that the blanks before the dot do
  // not stop the file from being opened.
  EXPECT_EQ(m->Text(1, 59, 20), "C:\\DOCS\\README  .TXT");
  EXPECT_EQ(ViewerLine(1), "First line");
}

TEST_F(ListFileTest, EscInThePickerEndsQuietly) {
  const std::string screen = m->Cells();
  m->Script("Enter Esc");
  ShowListFile();
  EXPECT_EQ(m->Cells(), screen);
  EXPECT_EQ(WinCount, 0);
}

TEST_F(ListFileTest, AMissingFileGivesTheErrorWindow) {
  RunUntilScriptEnds("\"nope.txt\" Enter");
  ASSERT_EQ(WinCount, 1);
  const WindowRec& w = TopWindow();
  EXPECT_EQ(w.Top, 10);
  EXPECT_EQ(w.Left, 20);
  EXPECT_EQ(w.Height, 5);
  EXPECT_EQ(w.Width, 40);
  EXPECT_EQ(m->Text(12, 23, 35), kFileNotFound);
  EXPECT_EQ(m->Attr(12, 21), 0x4F);
  EXPECT_EQ(m->Attr(10, 20), 0x4F);
  EXPECT_EQ(m->Text(25, 14, 53), "             Press any key to continue...            ");
}

TEST_F(ListFileTest, AfterTheErrorWindowAKeyBringsTheScreenBack) {
  const std::string screen = m->Cells();
  m->Script("\"nope.txt\" Enter Space");
  ShowListFile();
  // The first 24 rows at 80 cells of two bytes; the prompt has used row 25, so it is left out.
  EXPECT_EQ(m->Cells().substr(0, 24 * 160), screen.substr(0, 24 * 160));
  EXPECT_EQ(WinCount, 0);
}

TEST_F(ListFileTest, AFileThatCannotBeOpenedSaysSo) {
  // Use up DOS's file handles, so that the open after the existence test fails.
  uint16_t handle = 0;
  // Runs until an open fails. The limit of 100 ends the loop should the opens go on succeeding.
  for (int i = 0; i < 100 && m->machine().dos().OpenFile("C:\\DOCS\\NOTES.DOC", 0, handle) == 0; ++i) {
  }
  // One more try proves that the loop ended because the handles ran out and not because it reached
  // 100.
  ASSERT_NE(m->machine().dos().OpenFile("C:\\DOCS\\NOTES.DOC", 0, handle), 0);
  RunUntilScriptEnds("\"readme.txt\" Enter");
  EXPECT_EQ(m->Text(12, 22, 37), kFileUnreadable);
  EXPECT_EQ(m->Attr(12, 22), 0x4F);
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> shown;  // list rows from the top, then blank
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

// Lines are cut into pieces of 76 characters, at most two for each file line: 77 gives 76 + 1,
// while 200 gives 76 + 76 and drops 48. Ctrl-Z ends the text in the middle of a line, but "two"
// before it is kept. Bytes that are not valid UTF-8 are shown by the PC character set, so E9
// becomes Θ. Literals are broken before an "e" because a hex escape would otherwise take that
// letter in as another digit.
const LinesCase kLinesCases[] = {
    {"CrLfLines", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
    {"LfLines", "one\ntwo\nthree\n", {"one", "two", "three"}},
    {"LastLineWithoutAnEnd", "one\r\ntwo", {"one", "two"}},
    {"EmptyLinesInside", "one\r\n\r\nthree\r\n", {"one", "", "three"}},
    {"CtrlZEndsTheText", "one\r\ntwo\x1Agone\r\nlost\r\n", {"one", "two"}},
    {"ExactlySeventySixStaysOneLine", Repeat('x', 76) + "\r\nend\r\n", {Repeat('x', 76), "end"}},
    {"SeventySevenBecomesTwoLines",
     Alphabet(77) + "\r\nend\r\n",
     {Alphabet(76), Alphabet(77).substr(76), "end"}},
    {"TwoHundredShowsTheFirst152",
     Alphabet(200) + "\r\nend\r\n",
     {Alphabet(76), Alphabet(152).substr(76), "end"}},
    {"TabsAreNotExpanded", "a\tb\r\n", {"a\tb"}},
    {"Utf8ShowsItsLetters",
     "Caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9 Stra\xC3\x9F"
     "e\r\n",
     {"Café naïve résumé Straße"}},
    {"Latin1ShowsItsBytesAsThePcs",
     "Caf\xE9 na\xEFve r\xE9sum\xE9 Stra\xDF"
     "e\r\n",
     {"CafΘ na∩ve rΘsumΘ Stra▀e"}},
    // 77 characters, 154 bytes: two list lines by characters.
    {"Utf8LinesAreSplitByCharacters", Repeat('x', 75) + "\xC3\xA9\xC3\xA9\r\n", {Repeat('x', 75) + "é", "é"}},
};

class ListFileLines : public ListFileTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(ListFileLines, ShowsTheFileAsListLines) {
  File("text.txt", GetParam().bytes);
  RunUntilScriptEnds("\"text.txt\" Enter");
  const std::vector<std::string>& shown = GetParam().shown;
  for (size_t i = 0; i < shown.size(); ++i) {
    std::string want;
    // Goes byte by byte, so the UTF-8 sequences in the table pass through unchanged. A tab is
    // expected as ○, the PC character set's sign for code 9.
    for (unsigned char c : shown[i]) want += c == '\t' ? "○" : std::string(1, static_cast<char>(c));
    EXPECT_EQ(ViewerLine(static_cast<int>(i + 1)), want) << "list row " << i + 1;
  }
  // The row after the last expected one must be blank, which catches an extra line and, in the
  // Ctrl-Z case, text from behind the mark.
  EXPECT_EQ(ViewerLine(static_cast<int>(shown.size() + 1)), "");
  // The ordinary help line is expected even where 48 characters of a line were dropped.
  EXPECT_EQ(m->Text(25, 13, 56), kViewerHelp);
}

INSTANTIATE_TEST_SUITE_P(Files, ListFileLines, ::testing::ValuesIn(kLinesCases));

TEST_F(ListFileTest, AnEmptyFileShowsOneEmptyLine) {
  File("empty.txt", "");
  // Down and End have nowhere to go in a list of one line.
  RunUntilScriptEnds("\"empty.txt\" Enter Down End");
  EXPECT_EQ(ViewerLine(1), "");
  EXPECT_EQ(m->Attr(2, 2), kViewerBar);  // the bar stays on the one line
  EXPECT_EQ(m->Attr(3, 2), kViewerAttr);
}

TEST_F(ListFileTest, AFileOfMoreThanTwoThousandLinesKeepsTheFirstAndSaysSo) {
  std::string text;
  for (int i = 1; i <= 2100; ++i) text += "line " + std::to_string(i) + "\r\n";
  File("long.txt", text);
  RunUntilScriptEnds("\"long.txt\" Enter End");
  EXPECT_EQ(m->Text(25, 12, 58), kViewerCutShort);  // 1 + 40 - 29
  EXPECT_EQ(ViewerLine(23), "line 2000");
  EXPECT_EQ(ViewerLine(1), "line 1978");
  EXPECT_EQ(m->Attr(24, 2), kViewerBar);
}

TEST_F(ListFileTest, EveryLineOfALongFileIsGivenBack) {
  std::string text;
  // Each 100 letters make two list lines, 76 and 24, so giving memory back is tested with split
  // lines and with a file that runs past the 2000 line limit.
  for (int i = 1; i <= 2100; ++i) text += Alphabet(100) + "\r\n";
  File("long.txt", text);
  const int32_t free_before = MemAvail();
  m->Script("\"long.txt\" Enter End Esc");
  ShowListFile();
  EXPECT_EQ(MemAvail(), free_before);
}

TEST_F(ListFileTest, TheViewerScrollsThroughALongFile) {
  std::string text;
  for (int i = 1; i <= 50; ++i) text += "line " + std::to_string(i) + "\r\n";
  File("fifty.txt", text);
  RunUntilScriptEnds("\"fifty.txt\" Enter PgDn PgDn Down");
  // 23 lines a page: PgDn to line 23 on the bottom row, PgDn shows 24-46,
  // Down scrolls one line.
  EXPECT_EQ(ViewerLine(1), "line 25");
  EXPECT_EQ(ViewerLine(23), "line 47");
  // The bar was already on the bottom row, so Down scrolled the list under it.
  EXPECT_EQ(m->Attr(24, 2), kViewerBar);
}

// A large file takes a while: while it is read a window says so (seen
// here at the DOS reads), and it is gone, with everything it took, when
// the viewer shows the file. A small file is read without it.
TEST_F(ListFileTest, ALargeFileIsReadUnderANoticeThatLeavesNothingBehind) {
  // The two sizes sit on either side of the limit: kLongReadBytes itself brings the notice, one
  // byte less does not.
  const struct {
    const char* name;
    off_t size;
    bool notice;
  } cases[] = {{"large.dat", off_t{kLongReadBytes}, true}, {"small.dat", off_t{kLongReadBytes} - 1, false}};
  for (const auto& c : cases) {
    File(c.name, "");
    // truncate lengthens the empty file with zero bytes, so its size is set without writing the
    // contents.
    ASSERT_EQ(truncate(tree.Path(std::string("docs/") + c.name).c_str(), c.size), 0);
    const std::string screen = m->Cells();
    const int32_t free_before = MemAvail();
    int reads = 0, noticed = 0;
    bool last_noticed = false;
    m->machine().on_interrupt = [&](uint8_t number, const Registers& r) {
      // Interrupt 21h with AH = 3Fh is the DOS call that reads from a file; other interrupts are
      // not counted.
      if (number != 0x21 || r.ah() != 0x3F) return;
      ++reads;
      // Overwritten at each read, so after the run it tells whether the notice was still up at the
      // last one.
      last_noticed = m->Text(13, 25, 30) == kReadingFile;
      noticed += last_noticed;
    };
    // The word screen calls on_screen while the viewer is open, and Esc then closes it so that the
    // call returns.
    m->Script(std::string("\"") + c.name + "\" Enter screen Esc");
    std::string viewer_title;
    m->frontend().on_screen = [&](Machine&) { viewer_title = m->Text(1, 3, 9); };
    ShowListFile();
    // The callback holds references to variables of this pass of the loop, so it must be gone
    // before they are.
    m->machine().on_interrupt = nullptr;
    EXPECT_EQ(viewer_title, "LIST DEMO") << c.name;
    // The first megabyte's look at the encoding comes before the notice.
    EXPECT_GT(reads, 0) << c.name;
    EXPECT_EQ(noticed > 0, c.notice) << c.name;
    // The notice has to stay up until the reading is over, not just appear at some point.
    EXPECT_EQ(last_noticed, c.notice) << c.name;
    EXPECT_EQ(m->Cells(), screen) << c.name;
    EXPECT_EQ(MemAvail(), free_before) << c.name;
    EXPECT_EQ(WinCount, 0) << c.name;
  }
}

}  // namespace
}  // namespace qx415
