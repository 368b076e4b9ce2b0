// The directory picker over directories no DOS disk would hold: thousands
// of entries, host names that are no DOS names, FIFOs, devices and link
// loops beside the files, trees deeper than a DOS path reaches, and
// directories removed while they are shown.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/dosinfo/text_file.h>
#include <qx415/lists/pick_file.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/list_file.h"
#include "frontends/scripted/scripted_frontend.h"
#include "reliability/hostile_drive_fixture.h"
#include "support/open_watch.h"
#include "support/temp_tree.h"
#include "support/test_machine.h"
#include "support/watchdog.h"

namespace qx415 {
namespace {

using testing::Numbered;
using testing::OpenWatch;
using testing::Repeat;
using testing::TempTree;
using testing::TestMachine;
using testing::Watchdog;

// The picker as the file viewer runs it.
constexpr int16_t kTop = 5, kLeft = 10, kHeight = 17;
constexpr uint8_t kAttr = 0x71, kBarAttr = 0x17;

class PickerTest : public testing::HostileDriveTest {
 protected:
  PickerTest() { tree.Dir("docs"); }

  void Start(const std::string& dir = "\\DOCS") {
    StartOn(dir);
    screen_before = m->Cells();
  }

  // Runs the picker to its end under a watchdog; each "screen" in the
  // script runs the next of `checks` at that moment.
  std::string Pick(const std::string& script, std::vector<std::function<void()>> checks = {},
                   const std::string& mask = "*.*") {
    if (!m) Start();
    size_t next = 0;
    m->frontend().on_screen = [&](Machine&) {
      ASSERT_LT(next, checks.size()) << "more screens than checks";
      checks[next++]();
    };
    m->Script(script);
    std::string result;
    {
      Watchdog guard("the picker");
      result = PickFile(mask, kTop, kLeft, kHeight, kAttr, kAttr, 2, 0x07, 1, 0, kBarAttr);
    }
    m->frontend().on_screen = nullptr;
    EXPECT_EQ(next, checks.size()) << "screens seen";
    EXPECT_EQ(WinCount, 0);
    EXPECT_EQ(MemAvail(), free_before);
    EXPECT_EQ(m->Cells(), screen_before);
    EXPECT_TRUE(m->frontend().Empty()) << "keys left over";
    return result;
  }

  // The entry texts of the open picker window, row by row.
  std::vector<std::string> Entries() const {
    const WindowRec& w = TopWindow();
    std::vector<std::string> out;
    for (int r = w.Top + 1; r < w.Top + w.Height - 1; ++r) {
      std::string s = m->Text(r, kLeft + 2, 13);
      out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
    }
    return out;
  }

  std::string screen_before;
};

// ------------------------------------------------------ 3000 entries

class PickerThousands : public PickerTest {};

TEST_F(PickerThousands, KeepsTheFirst2000AndSaysSo) {
  tree.Dir("docs/sub");
  for (int i = 1; i <= 3000; ++i) tree.File(Numbered("docs/f%04d.txt", i));
  const std::string picked =
      Pick("screen End screen Enter", {[&] {
                                         ASSERT_EQ(WinCount, 1);
                                         EXPECT_EQ(TopWindow().Height, kHeight);
                                         EXPECT_EQ(m->Text(21, 12, 12), kCutShortTitle);
                                         EXPECT_EQ(Entries().front(), "F0001   .TXT");
                                         EXPECT_EQ(Entries().back(), "F0015   .TXT");
                                       },
                                       [&] {
                                         // The files fill the table: no directory shows.
                                         EXPECT_EQ(Entries().back(), "F2000   .TXT");
                                         EXPECT_EQ(Entries().front(), "F1986   .TXT");
                                       }});
  EXPECT_EQ(picked, "C:\\DOCS\\F2000   .TXT");
}

// Every host name needs an alias; aliases keep the numbers they were
// given in host-name order, and the list shows them in DOS-name order:
// LONGNA~1-9, LONGN~10-99, LONG~100-999, then LON~1000 on.
TEST_F(PickerThousands, AliasesOfLongNamesShowAndOpenTheirFiles) {
  for (int i = 1; i <= 3000; ++i)
    tree.File(Numbered("docs/long name %04d.txt", i), Numbered("file %d\r\n", i));
  Start();
  m->Script("Enter screen End screen Enter screen Esc");
  std::vector<std::function<void()>> checks = {[&] {
                                                 ASSERT_EQ(WinCount, 1);
                                                 EXPECT_EQ(m->Text(21, 12, 12), kCutShortTitle);
                                                 EXPECT_EQ(Entries()[0], "LONGNA~1.TXT");
                                                 EXPECT_EQ(Entries()[8], "LONGNA~9.TXT");
                                                 EXPECT_EQ(Entries()[9], "LONGN~10.TXT");
                                               },
                                               [&] { EXPECT_EQ(Entries().back(), "LON~2000.TXT"); },
                                               [&] {
                                                 ASSERT_EQ(WinCount, 1);
                                                 EXPECT_EQ(m->Text(2, 3, 10), "file 2000 ");
                                                 EXPECT_EQ(m->Text(1, 59, 20), "C:\\DOCS\\LON~2000.TXT");
                                               }};
  size_t next = 0;
  m->frontend().on_screen = [&](Machine&) {
    ASSERT_LT(next, checks.size());
    checks[next++]();
  };
  {
    Watchdog guard("the viewer over 3000 aliases");
    ShowListFile();
  }
  m->frontend().on_screen = nullptr;
  EXPECT_EQ(next, checks.size());
  EXPECT_EQ(MemAvail(), free_before);
}

// Two crowds of names whose aliases meet once the numbers grow: LONGNA~n
// and LONGNB~n both shorten to LONGN~n from 10 on, so the second crowd
// goes on after the numbers the first has taken.
TEST_F(PickerThousands, CrowdsWhoseAliasesMeetTakeTheNextFreeNumbers) {
  for (int i = 1; i <= 12; ++i) tree.File(Numbered("docs/longna %02d.txt", i), Numbered("a%d", i));
  for (int i = 1; i <= 11; ++i) tree.File(Numbered("docs/longnb %02d.txt", i), Numbered("b%d", i));
  Start();
  std::vector<std::string> names;
  SearchRec s;
  for (FindFirst("*.*", AttrArchive, s); DosError == 0; FindNext(s)) names.push_back(s.Name);
  std::vector<std::string> want;
  for (int i = 1; i <= 9; ++i) want.push_back(Numbered("LONGNA~%d.TXT", i));
  for (int i = 1; i <= 9; ++i) want.push_back(Numbered("LONGNB~%d.TXT", i));
  for (int i = 10; i <= 14; ++i) want.push_back(Numbered("LONGN~%d.TXT", i));
  EXPECT_EQ(names, want);
  // LONGN~10 to ~12 are the first crowd's, ~13 and ~14 the second's.
  const struct {
    const char* alias;
    const char* content;
  } owners[] = {{"LONGN~12.TXT", "a12"}, {"LONGN~13.TXT", "b10"}, {"LONGN~14.TXT", "b11"}};
  for (const auto& o : owners) {
    TextFile f;
    Assign(f, o.alias);
    Reset(f);
    std::string line;
    ReadLn(f, line);
    Close(f);
    EXPECT_EQ(line, o.content) << o.alias;
  }
}

// --------------------------------------------------------- odd host names

// Names in UTF-8 whose letters code page 437 has keep them (in capitals);
// the others get aliases.
TEST_F(PickerTest, NamesWithBlanksOtherUtf8AndControlCharactersGetAliases) {
  tree.File("docs/my notes.txt", "notes\r\n");
  tree.File("docs/caf\xC3\xA9.txt");
  tree.File(
      "docs/\x01"
      "ctl.txt");
  tree.File("docs/new\nline.txt");
  tree.File("docs/tab\there");
  tree.File("docs/\xE6\x97\xA5\xE6\x9C\xAC.txt");  // two CJK characters
  tree.File("docs/a\\b.txt");                      // DOS's own separator, and a wildcard
  tree.File("docs/what?.txt");
  tree.Dir(
      "docs/donn\xC3\xA9"
      "es");
  const std::string picked = Pick(
      "screen Down Down Down Enter", {[&] {
        EXPECT_EQ(TopWindow().Height, 12);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"AB~1    .TXT", "CAFÉ    .TXT", "CTL~1   .TXT",
                                                       "MYNOTE~1.TXT", "NEWLIN~1.TXT", "TABHER~1",
                                                       "WHAT~1  .TXT", "~1      .TXT", "..\\", "DONNÉES\\"}));
      }});
  EXPECT_EQ(picked, "C:\\DOCS\\MYNOTE~1.TXT");
  EXPECT_TRUE(FileExists(picked));
}

// ------------------------------------------- what is no file or directory

TEST_F(PickerTest, FifosDevicesAndBrokenLinksAreLeftOutAndNeverOpened) {
  tree.File("docs/a.txt", "a\r\n");
  tree.File("docs/.hidden");
  tree.Symlink("docs/link.txt", "a.txt");
  tree.Dir("docs/subdir");
  tree.Symlink("docs/dirlink", "subdir");
  tree.Fifo("docs/pipe");
  tree.Symlink("docs/pipelink", "pipe");
  tree.Symlink("docs/zero", "/dev/zero");
  tree.Symlink("docs/null", "/dev/null");
  tree.Symlink("docs/loop", "loop");
  tree.Symlink("docs/dangling", "nowhere");
  OpenWatch watch;
  watch.Add(tree.Path("docs/pipe"));
  Pick("screen Esc", {[&] {
         EXPECT_EQ(Entries(), (std::vector<std::string>{"A       .TXT", "LINK    .TXT", "..\\", "DIRLINK\\",
                                                        "SUBDIR\\"}));
       }});
  EXPECT_TRUE(watch.Opened().empty());
}

// A root holding nothing the searches return is a root that holds nothing.
TEST_F(PickerTest, ARootOfFifosAndDeviceLinksCannotBeListed) {
  std::filesystem::remove(tree.Path("docs"));
  tree.Fifo("pipe");
  tree.Symlink("zero", "/dev/zero");
  tree.Symlink("loop", "loop");
  Start("\\");
  OpenWatch watch;
  watch.Add(tree.Path("pipe"));
  EXPECT_EQ(Pick(""), "");
  EXPECT_TRUE(watch.Opened().empty());
}

// ------------------------------------------------ deeper than DOS reaches

// "up" leads back to its own directory: C:\DOCS\UP\UP\... Each level adds
// three characters; 19 levels make the longest directory that fits
// (C:\DOCS\ and 57 more = 65), the 20th would need 68 of the 67.
class PickerLinkLoop : public PickerTest {
 protected:
  PickerLinkLoop() {
    tree.File("docs/a.txt", "a\r\n");
    tree.Symlink("docs/up", ".");
  }
  static constexpr const char* kIntoUp = "Down Down Enter ";  // A.TXT, ..\, UP\ .
};

TEST_F(PickerLinkLoop, GoesAsDeepAsADirectoryFitsAndPicksThere) {
  const std::string picked =
      Pick(Repeat(kIntoUp, 19) + "screen Enter", {[&] {
             EXPECT_EQ(Entries(), (std::vector<std::string>{"A       .TXT", "..\\", "UP\\"}));
           }});
  EXPECT_EQ(picked, "C:\\DOCS" + Repeat("\\UP", 19) + "\\A       .TXT");
  EXPECT_TRUE(FileExists(picked));
}

TEST_F(PickerLinkLoop, ADirectoryTooDeepForDosEndsThePicker) { EXPECT_EQ(Pick(Repeat(kIntoUp, 20)), ""); }

TEST_F(PickerLinkLoop, TheParentEntryComesBackUpFromTheDeepest) {
  const std::string picked = Pick(Repeat(kIntoUp, 19) + "Down Enter Enter");
  EXPECT_EQ(picked, "C:\\DOCS" + Repeat("\\UP", 18) + "\\A       .TXT");
}

// A real chain of directories: C:\DOCS\LEVEL01\ ... \LEVEL07\ is 64
// characters, LEVEL08 would make it 72.
class PickerDeepTree : public PickerTest {
 protected:
  PickerDeepTree() {
    std::string dir = "docs";
    for (int i = 1; i <= 9; ++i) {
      dir += Numbered("/level%02d", i);
      tree.Dir(dir);
      tree.File(dir + "/f.txt", Numbered("level %d\r\n", i));
    }
  }
  // DOCS holds only LEVEL01; each level holds F.TXT, the parent and the next.
  static std::string DownTo(int level) { return "Down Enter " + Repeat("Down Down Enter ", level - 1); }
};

TEST_F(PickerDeepTree, PicksAFileAtTheDeepestLevelThatFits) {
  const std::string picked =
      Pick(DownTo(7) + "screen Enter", {[&] {
             EXPECT_EQ(Entries(), (std::vector<std::string>{"F       .TXT", "..\\", "LEVEL08\\"}));
           }});
  EXPECT_EQ(picked,
            "C:\\DOCS\\LEVEL01\\LEVEL02\\LEVEL03\\LEVEL04\\LEVEL05\\LEVEL06\\LEVEL07\\F   "
            "    .TXT");
}

TEST_F(PickerDeepTree, ALevelBeyondTheLimitEndsThePicker) { EXPECT_EQ(Pick(DownTo(8)), ""); }

// A directory of exactly 67 characters whose subdirectory has a 12-letter
// name: directory and entry make 80, one past the longest path, so the
// backslash would be cut off and the directory taken for a file.
TEST_F(PickerTest, ASubdirectoryPastTheLongestPathIsNoFile) {
  std::string host_dir, dos_dir = "C:\\";
  for (int i = 1; i <= 5; ++i) {
    host_dir += Numbered("dirname%d.ab/", i);
    dos_dir += Numbered("DIRNAME%d.AB\\", i);
  }
  host_dir += "end";
  dos_dir += "END\\";
  ASSERT_EQ(dos_dir.size(), 67u);
  tree.Dir(host_dir + "/lastname.dir");
  tree.File(host_dir + "/x.txt");
  Start("\\");
  const std::string picked =
      Pick("screen Down Down Enter", {[&] {
             EXPECT_EQ(Entries(), (std::vector<std::string>{"X       .TXT", "..\\", "LASTNAME.DIR\\"}));
           }},
           dos_dir + "*.*");
  EXPECT_EQ(picked, "");
}

// -------------------------------------------------- removed while shown

TEST_F(PickerTest, ASubdirectoryRemovedWhileShownEndsThePickerWhenChosen) {
  tree.File("docs/readme.txt");
  tree.Dir("docs/sub/deeper");
  const std::string picked = Pick("screen Down Down Enter", {[&] {
                                    ASSERT_EQ(Entries().back(), "SUB\\");
                                    std::filesystem::remove_all(tree.Path("docs/sub"));
                                  }});
  EXPECT_EQ(picked, "");
}

TEST_F(PickerTest, TheDirectoryShownRemovedUnderItStillLeadsBackUp) {
  tree.File("docs/readme.txt");
  tree.Dir("docs/sub");
  tree.File("docs/sub/inside.txt");
  const std::string picked = Pick("Down Down Enter screen Down Enter Enter", {[&] {
                                    ASSERT_EQ(Entries().front(), "INSIDE  .TXT");
                                    std::filesystem::remove_all(tree.Path("docs/sub"));
                                  }});
  EXPECT_EQ(picked, "C:\\DOCS\\README  .TXT");
}

TEST_F(PickerTest, AFileRemovedWhileShownIsNotFoundWhenChosen) {
  tree.File("docs/readme.txt");
  tree.File("docs/gone.txt");
  const std::string picked = Pick("screen Enter", {[&] {
                                    ASSERT_EQ(Entries().front(), "GONE    .TXT");
                                    std::filesystem::remove(tree.Path("docs/gone.txt"));
                                  }});
  EXPECT_EQ(picked, "C:\\DOCS\\GONE    .TXT");
  EXPECT_FALSE(FileExists(picked));
}

}  // namespace
}  // namespace qx415
