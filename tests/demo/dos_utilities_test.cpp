/*
 * Plays scripted keys into a test machine, calls ShowDosUtilities and reads the text screen it
 * leaves. A machine has to be started on a temporary directory tree first, because the page lists
 * that directory. When the script runs out at a prompt, ScriptEnded unwinds out of the call with
 * the page and its window still up, which is what lets the rows be checked. One test answers both
 * prompts instead, so that the call returns and the restored screen can be compared. Rows are
 * mostly given as interior rows of the 24 by 80 window, and helpers turn them into screen rows.
 */
#include "demo/dos_utilities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <qx415/dosinfo/dos_services.h>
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

constexpr uint8_t kPageAttr = 0x17;

// Interior row r of the page is screen row r + 1, interior column c
// screen column c + 1.
constexpr int ScreenRow(int interior_row) { return interior_row + 1; }

// Three digits keep name order equal to number order up to 999. The page pads the base name to
// eight characters, so file 1 appears as "F001    .TXT", 12 wide.
std::string FileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%03d.txt", i);
  return name;
}

// m is null until Start runs or the test assigns it, as the root directory test does, so neither a
// script nor a screen helper may be used before that.
class DosUtilitiesTest : public ::testing::Test {
 protected:
  DosUtilitiesTest() = default;

  // C:\WORK holds `files` ordinary files and one subdirectory.
  void Start(int files, Profile profile = Profile::Vga()) {
    tree.Dir("work");
    // With one file, row 7 must be exactly "F001    .TXT", so a page that listed this subdirectory
    // too would fail.
    tree.Dir("work/sub");
    for (int i = 1; i <= files; ++i) tree.File("work/" + FileName(i), "data");
    m = testing::StartedMachine(profile.WithDrive(tree.root(), "\\WORK"));
  }

  // Runs until the script is used up at a prompt.
  void RunUntilScriptEnds(const std::string& script) {
    m->Script(script);
    // A normal return fails here as well, so a script that answers both prompts needs a direct
    // call.
    EXPECT_THROW(ShowDosUtilities(), ScriptEnded);
  }

  std::string Interior(int interior_row) const {
    // Screen columns 2 to 79 are the 78 inside the frame. On a blank row find_last_not_of gives
    // npos, npos + 1 wraps to 0 and the result is "".
    std::string s = m->Text(ScreenRow(interior_row), 2, 78);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  // rfind with position 0 compares at the start of the row alone, and the topmost match wins. Rows
  // count from 1, so 0 can stand for "not found".
  int RowStarting(const std::string& text) const {
    for (int r = 1; r <= 22; ++r)
      if (Interior(r).rfind(text, 0) == 0) return r;
    return 0;
  }

  // Declared before m, so the machine is destroyed first and the directory behind its drive
  // outlives it.
  TempTree tree;
  std::unique_ptr<TestMachine> m;
};

TEST_F(DosUtilitiesTest, TheExplanationFillsRowsFourToNine) {
  Start(1);
  RunUntilScriptEnds("F1 Down");  // keys without a character do not end the prompt
  const WindowRec& w = TopWindow();
  EXPECT_EQ(WinCount, 1);
  EXPECT_EQ(w.Height, 24);
  EXPECT_EQ(w.Width, 80);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(Interior(r), "");
  EXPECT_EQ(Interior(4), "      The following is a sampling of the DOS functions available");
  EXPECT_EQ(Interior(5), "      in QX415.  For a better understanding of how to use the");
  EXPECT_EQ(Interior(6), "      information returned by these functions consult any of the");
  EXPECT_EQ(Interior(7), "      reference books on DOS interrupts.  You must have a good");
  EXPECT_EQ(Interior(8), "      understanding of DOS interrupts to take full advantage of");
  EXPECT_EQ(Interior(9), "      these utilities.");
  EXPECT_EQ(Interior(10), "");
  EXPECT_EQ(m->Attr(1, 1), kPageAttr);  // the frame of blanks
  EXPECT_EQ(m->Attr(5, 10), kPageAttr);
  EXPECT_EQ(m->Attr(24, 80), kPageAttr);
  EXPECT_EQ(m->Text(25, 14, 53), "             Press any key to continue...            ");
}

TEST_F(DosUtilitiesTest, TheInformationPageHeadings) {
  Start(1);
  // Space answers the prompt under the explanation, and the script then ends at the prompt under
  // this page.
  RunUntilScriptEnds("Space");
  EXPECT_EQ(Interior(1), " THE DEFAULT DRIVE IS C:");
  EXPECT_EQ(Interior(2), "");
  EXPECT_EQ(Interior(3), " THE CURRENT DIRECTORY PATH IS C:\\WORK\\");
  EXPECT_EQ(Interior(4), "");
  EXPECT_EQ(Interior(5), " FILES in THIS DIRECTORY ARE:");
  EXPECT_EQ(Interior(6), "");
  EXPECT_EQ(Interior(7), "F001    .TXT");
  EXPECT_EQ(Interior(8), "");
  EXPECT_EQ(Interior(9), " THE CURRENT DOS VERSION IS 6.22");
}

struct ListCase {
  const char* name;
  int files;
  const char* first_row;   // interior row 7
  const char* second_row;  // interior row 8
  int version_row;
};

// GoogleTest picks this overload up for failure messages; without it, it would print the bytes of
// the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// Names start on row 7. Six files fill that row and put the version on row 10, and a seventh goes
// to row 8 with the version still on row 10, so a full last row costs one more empty row. With no
// files the version moves up to row 9.
const ListCase kListCases[] = {
    {"SixFilesFillOneRowAndLeaveTwoEmptyRows", 6,
     "F001    .TXT F002    .TXT F003    .TXT F004    .TXT F005    .TXT F006    .TXT", "", 10},
    {"SevenFilesWrapAndLeaveOneEmptyRow", 7,
     "F001    .TXT F002    .TXT F003    .TXT F004    .TXT F005    .TXT F006    .TXT", "F007    .TXT", 10},
    {"NoFilesLeaveThreeEmptyRows", 0, "", "", 9},
};

class DosUtilitiesList : public DosUtilitiesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(DosUtilitiesList, NamesSixToARowThenTheVersion) {
  const ListCase& c = GetParam();
  Start(c.files);
  RunUntilScriptEnds("Space");
  EXPECT_EQ(Interior(7), c.first_row);
  EXPECT_EQ(Interior(8), c.second_row);
  for (int r = 9; r < c.version_row; ++r) EXPECT_EQ(Interior(r), "") << "row " << r;
  EXPECT_EQ(RowStarting(" THE CURRENT DOS VERSION IS "), c.version_row);
  EXPECT_EQ(RowStarting(" AVAILABLE MEMORY"), c.version_row + 4);
}

INSTANTIATE_TEST_SUITE_P(Files, DosUtilitiesList, ::testing::ValuesIn(kListCases));

TEST_F(DosUtilitiesTest, FiguresAreRightAlignedInColumns23To42) {
  Profile p;
  p.memory_kb = 512;
  Start(2, p);
  RunUntilScriptEnds("Space");
  const int row = RowStarting(" CURRENT DISK SIZE");
  // A missing label gives row 0, and the checks below would then compare screen rows 1 to 4.
  ASSERT_GT(row, 0);
  // Screen column 24 is interior column 23, and 20 columns from there end at interior column 42.
  auto figure = [&](int r) { return m->Text(ScreenRow(r), 24, 20); };
  // An int32_t takes at most 11 characters with its sign, so 20 - digits.size() cannot wrap.
  auto padded = [](int32_t v) {
    const std::string digits = std::to_string(v);
    return std::string(20 - digits.size(), ' ') + digits;
  };
  EXPECT_EQ(m->Text(ScreenRow(row), 2, 22), " CURRENT DISK SIZE    ");
  // Asking the toolkit for the expected value pins the layout without fixing a disk size.
  EXPECT_EQ(figure(row), padded(DiskSize(0)));
  EXPECT_EQ(m->Text(ScreenRow(row + 1), 2, 22), " DISK SPACE AVAILABLE ");
  EXPECT_EQ(figure(row + 1), padded(DiskFree(0)));
  EXPECT_EQ(m->Text(ScreenRow(row + 2), 2, 22), " CONV MEMORY SIZE     ");
  // 512 KB is 512 * 1024 = 524288 bytes.
  EXPECT_EQ(figure(row + 2), "              524288");
  EXPECT_EQ(m->Text(ScreenRow(row + 3), 2, 22), " AVAILABLE MEMORY     ");
  EXPECT_EQ(figure(row + 3), padded(MemAvail()));
  for (int r = row; r < row + 4; ++r) EXPECT_EQ(m->Char(ScreenRow(r), 44), ' ') << "row " << r;
}

struct VersionCase {
  uint8_t major, minor;
  const char* shown;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << "DOS " << c.shown; }

class DosUtilitiesVersion : public DosUtilitiesTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DosUtilitiesVersion, MajorPointMinorWithoutLeadingZeros) {
  Profile p;
  p.dos_major = GetParam().major;
  p.dos_minor = GetParam().minor;
  Start(0, p);
  RunUntilScriptEnds("Space");
  // With no files the version stands on row 9. The minor number is printed as it is: 5 gives "3.5"
  // and not "3.05".
  EXPECT_EQ(Interior(9), std::string(" THE CURRENT DOS VERSION IS ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Versions, DosUtilitiesVersion,
                         ::testing::Values(VersionCase{3, 30, "3.30"}, VersionCase{5, 0, "5.0"},
                                           VersionCase{3, 5, "3.5"}, VersionCase{6, 22, "6.22"}));

TEST_F(DosUtilitiesTest, ALongListScrollsTheHeadingsAway) {
  Start(100);
  RunUntilScriptEnds("Space");
  // Headings 6 rows, names 17 rows (16 full, 4 names), a gap, version and
  // four figures, and the row the last line break leaves: 30 rows in 22.
  EXPECT_EQ(Interior(1).substr(0, 13), "F013    .TXT ");
  // 30 - 22 = 8 rows scroll away: six heading rows and two name rows with 12 names, so F013 leads.
  // The last name row moves from 7 + 16 = 23 to 15.
  EXPECT_EQ(Interior(15), "F097    .TXT F098    .TXT F099    .TXT F100    .TXT");
  EXPECT_EQ(Interior(16), "");
  EXPECT_EQ(RowStarting(" THE CURRENT DOS VERSION IS "), 17);
  EXPECT_EQ(RowStarting(" AVAILABLE MEMORY"), 21);
  EXPECT_EQ(Interior(22), "");
  EXPECT_EQ(RowStarting(" THE DEFAULT DRIVE"), 0);
}

TEST_F(DosUtilitiesTest, TheRootShowsOneBackslash) {
  tree.File("top.txt", "x");
  m = testing::StartedMachine(Profile::Vga().WithDrive(tree.root()));
  RunUntilScriptEnds("Space");
  EXPECT_EQ(Interior(3), " THE CURRENT DIRECTORY PATH IS C:\\");
  EXPECT_EQ(Interior(7), "TOP     .TXT");
}

TEST_F(DosUtilitiesTest, TwoKeysLaterTheScreenIsBack) {
  Start(3);
  const std::string screen = m->Cells();
  m->Script("Space Enter");
  ShowDosUtilities();
  // 24 rows of 80 cells, two bytes each. Row 25 holds the prompt line and is checked by itself
  // below.
  EXPECT_EQ(m->Cells().substr(0, 24 * 160), screen.substr(0, 24 * 160));
  EXPECT_EQ(WinCount, 0);
  EXPECT_EQ(m->Text(25, 14, 53), "Use arrow keys to change selection - Return to select");
}

TEST_F(DosUtilitiesTest, AnInvalidDefaultDriveShowsMinusOne) {
  Start(1);
  // Has to follow Start, which creates the machine whose drive is changed here.
  m->machine().dos().default_drive = 0;  // A:, which this machine does not have
  RunUntilScriptEnds("Space");
  const int row = RowStarting(" CURRENT DISK SIZE");
  ASSERT_GT(row, 0);
  EXPECT_EQ(m->Text(ScreenRow(row), 24, 20), "                  -1");
  EXPECT_EQ(m->Text(ScreenRow(row + 1), 24, 20), "                  -1");
}

}  // namespace
}  // namespace qx415
