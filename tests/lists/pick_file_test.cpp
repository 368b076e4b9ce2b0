/*
 * Runs the file picker on a temporary tree that serves as drive C: and checks its windows, the
 * path it returns and what it gives back. Enter on a directory entry replaces the listing with
 * that directory's, Enter on a file returns its path, and Esc returns an empty string. Tests of
 * what is shown let the script run out, which leaves the picker's window open to be read. Others
 * compare the screen or the free heap before and after a whole walk. FileExists is tried on the
 * same tree.
 */
#include <qx415/lists/pick_file.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/dosinfo/heap_mark.h>
#include <qx415/lists/list_window.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/temp_tree.h"
#include "support/toolkit_test.h"

namespace qx415 {
namespace {

using testing::TempTree;
using testing::TestMachine;

// The picker as the file viewer runs it: frame at row 5, column 10, at
// most 17 rows; entries from column 12.
constexpr int16_t kTop = 5, kLeft = 10, kHeight = 17;
constexpr uint8_t kAttr = 0x71, kBarAttr = 0x17;

std::string Populate(TempTree& t) {
  t.File("autoexec.bat", "@echo off\r\n");
  t.File("config.sys", "files=20\r\n");
  t.Dir("docs");
  t.Dir("big");
  t.File("docs/readme.txt", "hello\r\n");
  t.File("docs/notes.doc", "notes\r\n");
  t.File("docs/a.b", "ab\r\n");
  // A directory whose name matches *.TXT, to catch a picker or FileExists that takes it for a
  // file.
  t.Dir("old.txt");
  t.Dir("empty");
  for (int i = 1; i <= 30; ++i) {
    char name[32];
    // The zero-padded number makes name order the same as number order, so F15 and F17 can be
    // predicted in the long listing.
    std::snprintf(name, sizeof name, "big/f%02d.txt", i);
    t.File(name, "");
  }
  return t.root();
}

// The tree is made before the machine whose drive C: it is.
struct WithTree {
  TempTree tree;
};

// Base classes are built in the order written, so the tree exists when Populate fills it for the
// machine's profile. As an ordinary member of this class it would be built too late.
class PickFileTest : protected WithTree, public testing::ToolkitTest {
 protected:
  explicit PickFileTest(const std::string& dir = "\\DOCS")
      : ToolkitTest(Profile::Vga().WithDrive(Populate(tree), dir)) {}

  std::string Pick(const std::string& script, const std::string& mask = "*.*") {
    m.Script(script);
    return PickFile(mask, kTop, kLeft, kHeight, kAttr, kAttr, 2, 0x07, 1, 0, kBarAttr);
  }

  // Runs the picker until the script is used up inside a listing.
  void PickUntilScriptEnds(const std::string& script, const std::string& mask = "*.*") {
    m.Script(script);
    // The exception skips the picker's own clean-up, so its window is still the top one
    // afterwards.
    EXPECT_THROW(PickFile(mask, kTop, kLeft, kHeight, kAttr, kAttr, 2, 0x07, 1, 0, kBarAttr), ScriptEnded);
  }

  // The entry texts shown in the open picker window, row by row.
  std::vector<std::string> Entries() const {
    const WindowRec& w = TopWindow();
    std::vector<std::string> out;
    for (int r = w.Top + 1; r < w.Top + w.Height - 1; ++r) {
      // Thirteen columns take an 8.3 name with a directory's backslash. Trailing blanks are cut,
      // so the entry for a.b reads as A, seven blanks and .B here although the picker keeps two
      // more.
      std::string s = m.Text(r, kLeft + 2, 13);
      out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
    }
    return out;
  }
};

TEST_F(PickFileTest, ListsFilesThenTheParentInAWindowThatFits) {
  PickUntilScriptEnds("");
  ASSERT_EQ(WinCount, 1);
  const WindowRec& w = TopWindow();
  EXPECT_EQ(w.Top, kTop);
  EXPECT_EQ(w.Left, kLeft);
  EXPECT_EQ(w.Height, 6);  // 4 entries and the frame
  EXPECT_EQ(w.Width, 16);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A       .B", "NOTES   .DOC", "README  .TXT", "..\\"}));
  EXPECT_EQ(m.Text(10, 10, 16), "╚══════════════╝");  // no " more "
  EXPECT_EQ(m.Attr(6, 11), kBarAttr);                 // bar on the first entry
  // Column 25 is the right border, 10 + 16 - 1, and the bar must stop short of it.
  EXPECT_EQ(m.Attr(6, 25), kAttr);
}

TEST_F(PickFileTest, ChoosingAFileGivesItsPathWithTheEntryBlanks) {
  // The padding of the entry stays in the returned path; FileExists accepts a name in that form.
  EXPECT_EQ(Pick("Down Down Enter"), "C:\\DOCS\\README  .TXT");
  EXPECT_EQ(WinCount, 0);
}

TEST_F(PickFileTest, TheParentEntryListsTheRootWithoutAParent) {
  PickUntilScriptEnds("End Enter");
  ASSERT_EQ(WinCount, 1);  // the DOCS window is closed
  // Six entries and two border rows. The root has no parent, so nothing follows the directories.
  EXPECT_EQ(TopWindow().Height, 8);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"AUTOEXEC.BAT", "CONFIG  .SYS", "BIG\\", "DOCS\\", "EMPTY\\",
                                                 "OLD.TXT\\"}));
}

TEST_F(PickFileTest, WalkingUpAndDownAgainEndsInTheChosenFile) {
  // End and Enter go up to the root, three Downs reach DOCS there, and after Enter one more Down
  // reaches NOTES.
  EXPECT_EQ(Pick("End Enter Down Down Down Enter Down Enter"), "C:\\DOCS\\NOTES   .DOC");
}

TEST_F(PickFileTest, ADirectoryThatMatchesTheMaskShowsOnceAmongTheDirectories) {
  PickUntilScriptEnds("", "C:\\*.TXT");
  // The mask picks files only. No file in the root matches it, but all four directories are still
  // listed.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"BIG\\", "DOCS\\", "EMPTY\\", "OLD.TXT\\"}));
}

TEST_F(PickFileTest, TheMaskStaysForEveryDirectory) {
  PickUntilScriptEnds("Down Enter", "C:\\*.TXT");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"README  .TXT", "..\\"}));
}

// Thirty files and the parent make 31 entries for 17 - 2 = 15 interior rows. The six characters of
// the mark are centred on a width of 16, so they start at 10 + (16 - 6) / 2 = 15.
TEST_F(PickFileTest, MoreEntriesThanFitGiveTheFullHeightAndMore) {
  PickUntilScriptEnds("", "C:\\BIG\\*.*");
  const WindowRec& w = TopWindow();
  EXPECT_EQ(w.Height, kHeight);
  EXPECT_EQ(m.Text(21, 15, 6), " more ");  // centred on the bottom border
  const std::vector<std::string> shown = Entries();
  ASSERT_EQ(shown.size(), 15u);
  EXPECT_EQ(shown.front(), "F01     .TXT");
  EXPECT_EQ(shown.back(), "F15     .TXT");
}

TEST_F(PickFileTest, TheLongListScrollsToTheParentAtTheEnd) {
  PickUntilScriptEnds("End", "C:\\BIG\\*.*");
  const std::vector<std::string> shown = Entries();
  // The last 15 of 31 entries start at number 31 - 15 + 1 = 17.
  EXPECT_EQ(shown.front(), "F17     .TXT");
  EXPECT_EQ(shown.back(), "..\\");
  EXPECT_EQ(m.Attr(20, 11), kBarAttr);
}

TEST_F(PickFileTest, EscGivesNothingAndLeavesScreenAndHeapAsTheyWere) {
  const std::string screen = m.Cells();
  // Taken before the first listing, so a window or list kept from any of the three directories
  // visited would lower the later figure.
  const int32_t free_before = MemAvail();
  EXPECT_EQ(Pick("End Enter Down Down Enter Esc"), "");  // root, then BIG, then Esc
  EXPECT_EQ(m.Cells(), screen);
  EXPECT_EQ(MemAvail(), free_before);
  EXPECT_EQ(WinCount, 0);
}

TEST_F(PickFileTest, EveryListingIsGivenBackAfterAChoice) {
  const int32_t free_before = MemAvail();
  EXPECT_EQ(Pick("End Enter Down Down Down Enter Enter"), "C:\\DOCS\\A       .B  ");
  EXPECT_EQ(MemAvail(), free_before);
}

TEST_F(PickFileTest, ADirectoryThatCannotBeListedGivesNothingAtOnce) {
  const std::string screen = m.Cells();
  // The empty script would throw ScriptEnded if the picker asked for a key.
  EXPECT_EQ(Pick("", "C:\\NOWHERE\\*.*"), "");  // no key is read
  EXPECT_EQ(m.Cells(), screen);
}

TEST_F(PickFileTest, AnEmptySubdirectoryShowsItsParent) {
  PickUntilScriptEnds("", "C:\\EMPTY\\*.*");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"..\\"}));
}

class PickFileSmallRoot : public ::testing::Test {
 protected:
  // tree is declared before m, because m's profile needs its root. The toolkit is not started
  // here, so that each test can add its files first.
  PickFileSmallRoot() : m(Profile::Vga().WithDrive(tree.root())) {}
  TempTree tree;
  TestMachine m;
};

TEST_F(PickFileSmallRoot, ARootWithNothingMatchingSaysSoAndChoosesNothing) {
  // The root is not empty, so it can be listed, but nothing in it fits the mask and a root has no
  // parent entry to offer.
  tree.File("letter.doc", "");
  testing::StartToolkit();
  const std::string screen = m.Cells();
  m.Script("Down Enter");
  EXPECT_EQ(PickFile("*.TXT", kTop, kLeft, kHeight, kAttr, kAttr, 2, 0x07, 1, 0, kBarAttr), "");
  EXPECT_EQ(m.Cells(), screen);
  m.Script("");
  EXPECT_THROW(PickFile("*.TXT", kTop, kLeft, kHeight, kAttr, kAttr, 2, 0x07, 1, 0, kBarAttr), ScriptEnded);
  // One row for the message and two for the frame.
  EXPECT_EQ(TopWindow().Height, 3);
  EXPECT_EQ(m.Text(kTop + 1, kLeft + 2, 12), kEmptyListText);
}

TEST_F(PickFileSmallRoot, AnEmptyRootCannotBeListed) {
  testing::StartToolkit();
  // Unlike an empty subdirectory, which still has its parent to show, an empty root opens no
  // window at all.
  EXPECT_EQ(PickFile("*.*", kTop, kLeft, kHeight, kAttr, kAttr, 2, 0x07, 1, 0, kBarAttr), "");
  EXPECT_EQ(WinCount, 0);
}

TEST_F(PickFileSmallRoot, AListingPastTheTableKeepsTheFirstTwoThousand) {
  // Three files more than the table's 2000 slots; they and the directory added after them are left
  // out of the list.
  for (int i = 1; i <= 2003; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    tree.File(name, "");
  }
  tree.Dir("sub");
  testing::StartToolkit();
  const int32_t free_before = MemAvail();
  m.Script("End");
  EXPECT_THROW(PickFile("*.*", kTop, kLeft, kHeight, kAttr, kAttr, 2, 0x07, 1, 0, kBarAttr), ScriptEnded);
  EXPECT_EQ(m.Text(21, 12, 12), kCutShortTitle);  // 10 + 8 - 6
  EXPECT_EQ(m.Text(20, 12, 12), "F2000   .TXT");
  // The exception left the window open and the listing on the heap, so the test gives back both
  // itself before it compares the free memory.
  CloseWindow();
  Release(HeapMark);
  EXPECT_EQ(MemAvail(), free_before);
}

struct ExistsCase {
  const char* name;
  bool exists;
};

void PrintTo(const ExistsCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// The current directory is C:\DOCS, which is why a bare name and *.* find files there. Directories
// never count, not even one whose name looks like a file's.
const ExistsCase kExistsCases[] = {
    {"C:\\DOCS\\README.TXT", true},
    {"readme.txt", true},              // relative to C:\DOCS
    {"README.TXT          ", true},    // a field's trailing blanks
    {"C:\\DOCS\\README  .TXT", true},  // an entry's inner blanks
    {"*.*", true},
    {"C:\\DOCS\\MISSING.TXT", false},
    {"C:\\DOCS", false},  // a directory
    {"C:\\OLD.TXT", false},
    {"C:\\EMPTY\\*.*", false},
    {"C:\\NOWHERE\\README.TXT", false},
    {"", false},
};

class FileExistsCases : public PickFileTest, public ::testing::WithParamInterface<ExistsCase> {};

TEST_P(FileExistsCases, FindsOrdinaryFilesOnly) { EXPECT_EQ(FileExists(GetParam().name), GetParam().exists); }

INSTANTIATE_TEST_SUITE_P(Names, FileExistsCases, ::testing::ValuesIn(kExistsCases));

TEST_F(PickFileTest, FileExistsCountsReadOnlyFiles) {
  tree.File("docs/locked.txt", "x");
  // Mode 0444 takes away write permission, which must not hide the file from the search.
  tree.Chmod("docs/locked.txt", 0444);
  EXPECT_TRUE(FileExists("LOCKED.TXT"));
}

}  // namespace
}  // namespace qx415
