// The DOS utilities page over current directories full of things that
// are no ordinary files, thousands of files, a path as long as DOS allows
// and a directory removed while the page is up: it lists what it can and
// opens nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/dos_utilities.h"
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
using testing::TempTree;
using testing::TestMachine;
using testing::Watchdog;

class DosPageTest : public testing::HostileDriveTest {
 protected:
  DosPageTest() { tree.Dir("work/sub"); }

  void Start(const std::string& dir = "\\WORK") { StartOn(dir); }

  // Shows the page: a key past the explanation, `before_figures` run at
  // that prompt, then `check` at the figures' prompt; a key closes it.
  void ShowPage(
      const std::function<void()>& check, const std::function<void()>& before_figures = [] {}) {
    if (!m) Start();
    int screens = 0;
    m->frontend().on_screen = [&](Machine&) {
      if (++screens == 1)
        before_figures();
      else
        check();
    };
    m->Script("screen Space screen Space");
    {
      Watchdog guard("the DOS page");
      ShowDosUtilities();
    }
    m->frontend().on_screen = nullptr;
    EXPECT_EQ(screens, 2);
    EXPECT_EQ(WinCount, 0);
    EXPECT_EQ(MemAvail(), free_before);
  }

  // Interior row r without its trailing blanks.
  std::string Interior(int r) const {
    std::string s = m->Text(r + 1, 2, 78);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(DosPageTest, ListsOnlyTheOrdinaryFilesAndOpensNothingElse) {
  tree.File("work/a.txt", "a");
  tree.File("work/ro.txt");
  tree.Chmod("work/ro.txt", 0444);
  tree.File("work/.hidden");
  tree.Symlink("work/link.txt", "a.txt");
  tree.Symlink("work/dirlink", "sub");
  tree.Fifo("work/pipe");
  tree.Symlink("work/zero", "/dev/zero");
  tree.Symlink("work/null", "/dev/null");
  tree.Symlink("work/loop", "loop");
  tree.Symlink("work/dangling", "nowhere");
  tree.File("work/my notes.txt");
  tree.File("work/caf\xC3\xA9.txt");
  tree.File(
      "work/\x01"
      "ctl.txt");
  tree.File("work/tab\there");
  OpenWatch watch;
  watch.Add(tree.Path("work/pipe"));
  ShowPage([&] {
    EXPECT_EQ(Interior(5), " FILES in THIS DIRECTORY ARE:");
    // Seven files in DOS-name order: six on a row, one on the next.
    EXPECT_EQ(Interior(7), "A       .TXT CAFÉ    .TXT CTL~1   .TXT LINK    .TXT MYNOTE~1.TXT RO      .TXT");
    EXPECT_EQ(Interior(8), "TABHER~1");
    EXPECT_EQ(Interior(9), "");
    EXPECT_EQ(Interior(10), " THE CURRENT DOS VERSION IS 6.22");
  });
  EXPECT_TRUE(watch.Opened().empty());
}

// 3000 names fill 500 rows exactly; the page scrolls and ends with the
// figures on the last rows, two empty rows above them.
TEST_F(DosPageTest, ThousandsOfFilesScrollAndTheFiguresEndAtTheBottom) {
  for (int i = 1; i <= 3000; ++i) tree.File(Numbered("work/f%04d.txt", i));
  ShowPage([&] {
    std::string last_row, row_before;
    for (int i = 2989; i <= 2994; ++i) row_before += Numbered("F%04d   .TXT ", i);
    for (int i = 2995; i <= 3000; ++i) last_row += Numbered("F%04d   .TXT ", i);
    last_row.pop_back();
    row_before.pop_back();
    EXPECT_EQ(Interior(13), row_before);
    EXPECT_EQ(Interior(14), last_row);
    EXPECT_EQ(Interior(15), "");
    EXPECT_EQ(Interior(16), "");
    EXPECT_EQ(Interior(17), " THE CURRENT DOS VERSION IS 6.22");
    EXPECT_EQ(Interior(18).substr(0, 22), " CURRENT DISK SIZE    ");
    EXPECT_EQ(Interior(21).substr(0, 22), " AVAILABLE MEMORY     ");
    EXPECT_EQ(Interior(22), "");
  });
}

TEST_F(DosPageTest, ACurrentDirectoryRemovedUnderThePageShowsNoNames) {
  tree.File("work/a.txt");
  ShowPage(
      [&] {
        EXPECT_EQ(Interior(3), " THE CURRENT DIRECTORY PATH IS C:\\WORK\\");
        EXPECT_EQ(Interior(7), "");
        EXPECT_EQ(Interior(8), "");
        EXPECT_EQ(Interior(9), " THE CURRENT DOS VERSION IS 6.22");
      },
      [&] { std::filesystem::remove_all(tree.Path("work")); });
}

// C:\ and 63 characters: the longest current directory DOS keeps. Its
// line wraps after 78 columns and pushes the rest of the page down a row.
TEST_F(DosPageTest, TheLongestCurrentDirectoryWrapsAndItsFilesShow) {
  std::string host_dir, dos_dir;
  for (int i = 1; i <= 5; ++i) {
    host_dir += Numbered("dirname%d.ab/", i);
    dos_dir += Numbered("\\DIRNAME%d.AB", i);
  }
  host_dir += "end";
  dos_dir += "\\END";
  ASSERT_EQ(dos_dir.size(), 64u);
  tree.Dir(host_dir);
  tree.File(host_dir + "/x.txt");
  Start(dos_dir);
  ShowPage([&] {
    const std::string line = " THE CURRENT DIRECTORY PATH IS C:" + dos_dir + "\\";
    ASSERT_EQ(line.size(), 98u);
    EXPECT_EQ(Interior(3), line.substr(0, 78));
    EXPECT_EQ(Interior(4), line.substr(78));
    EXPECT_EQ(Interior(6), " FILES in THIS DIRECTORY ARE:");
    EXPECT_EQ(Interior(8), "X       .TXT");
  });
}

}  // namespace
}  // namespace qx415
