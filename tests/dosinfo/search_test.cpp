/*
 * Checks FindFirst and FindNext on a small host tree that serves as drive C: with \docs as the
 * current directory. FindFirst starts a search and fills a SearchRec, and FindNext moves the same
 * record on. Both report through the global DosError, which holds the result of the latest call
 * only, so it has to be read before the next search call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/machine/machine.h>
#include "support/temp_tree.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TempTree;
using testing::TestMachine;

class Search : public ::testing::Test {
 protected:
  // Populate runs while m is being initialised, so tree must stay declared before m; the other
  // order would fill a tree that is not yet constructed.
  Search() : m(Profile().WithDrive(Populate(tree), "\\docs")) {}

  static std::string Populate(TempTree& t) {
    t.Dir("docs/source");
    t.File("docs/readme.txt", "hello, world");
    t.File("docs/notes", "");
    t.File("docs/.profile");
    t.File("top.txt");
    t.Dir("empty");
    // Comes after the file is written, because writing would set a new time.
    t.Touch("docs/readme.txt", 2001, 2, 3, 4, 5, 6);
    return t.root();
  }

  // Collects names until a call fails and leaves that error in DosError for the caller; a failed
  // FindFirst gives an empty list.
  std::vector<std::string> Names(const std::string& path, uint8_t attr) {
    std::vector<std::string> out;
    SearchRec s;
    FindFirst(path, attr, s);
    while (DosError == 0) {
      out.push_back(s.Name);
      FindNext(s);
    }
    return out;
  }

  TempTree tree;
  TestMachine m;
};

// AttrDirectory adds directories to the ordinary files instead of replacing them. The entries "."
// and ".." appear in DOCS but not in the root, and .profile is not listed.
TEST_F(Search, FindsFilesThenEndsWithEighteen) {
  EXPECT_EQ(Names("*.*", AttrArchive), (std::vector<std::string>{"NOTES", "README.TXT"}));
  EXPECT_EQ(DosError, 18);
  EXPECT_EQ(Names("*.*", AttrDirectory),
            (std::vector<std::string>{".", "..", "NOTES", "README.TXT", "SOURCE"}));
  EXPECT_EQ(Names("C:\\*.*", AttrDirectory), (std::vector<std::string>{"DOCS", "EMPTY", "TOP.TXT"}));
}

TEST_F(Search, TheRecordHoldsAttributeTimeSizeAndName) {
  SearchRec s;
  FindFirst("readme.txt", AttrArchive, s);
  ASSERT_EQ(DosError, 0);
  EXPECT_EQ(s.Name, "README.TXT");
  EXPECT_EQ(s.Attr, AttrArchive);
  EXPECT_EQ(s.Size, 12);
  // DOS packs the date as years since 1980, month and day, and the time with seconds halved: 2001
  // gives 21 and 6 seconds give 3.
  const int32_t date = (21 << 9) | (2 << 5) | 3;
  const int32_t time = (4 << 11) | (5 << 5) | 3;
  EXPECT_EQ(s.Time, (date << 16) | time);
  FindNext(s);
  EXPECT_EQ(DosError, 18);
  EXPECT_EQ(s.Name, "README.TXT");  // no new entry
}

// 18 means that the directory exists but nothing matches, 3 that the path leads to no directory,
// and 2 that the name holds a bad character.
TEST_F(Search, ErrorCodesOfFailedSearches) {
  const struct {
    const char* path;
    uint8_t attr;
    int16_t error;
  } cases[] = {
      {"C:\\EMPTY\\*.*", AttrArchive, 18},  {"*.XYZ", AttrArchive, 18},
      {"C:\\NOPE\\*.*", AttrArchive, 3},    {"A:*.*", AttrArchive, 3},
      {"C:\\TOP.TXT\\*.*", AttrArchive, 3}, {"C:\\BAD|NAME", AttrArchive, 2},
      {"SOURCE", AttrArchive, 18},          {"SOURCE", AttrDirectory, 0},
  };
  for (const auto& c : cases) {
    SearchRec s;
    FindFirst(c.path, c.attr, s);
    EXPECT_EQ(DosError, c.error) << c.path;
  }
}

TEST_F(Search, OnlyTheFirstSeventyNineCharactersReachDos) {
  std::string path = "C:\\DOCS\\README.TXT";
  // Blanks fill the path to 79 characters, so the bar added below is the 80th; had it reached DOS,
  // the error would be 2.
  path += std::string(79 - path.size(), ' ');
  SearchRec s;
  FindFirst(path + "|", AttrArchive, s);  // the bad character is cut away
  EXPECT_EQ(DosError, 0);
}

TEST_F(Search, SearchingTakesNoHeapAndLeavesTheProgramsTransferArea) {
  Registers r;
  // Function 1Ah sets the transfer area to DS:DX, and 2Fh below returns it in ES:BX.
  r.set_ah(0x1A);
  r.ds = 0x3000;
  r.dx = 0x0040;
  m.machine().Interrupt(0x21, r);
  const int32_t free_before = MemAvail();
  EXPECT_EQ(Names("*.*", AttrDirectory).size(), 5u);
  EXPECT_EQ(MemAvail(), free_before);
  // Cleared so that ES and BX can only come from the call.
  r = Registers();
  r.set_ah(0x2F);
  m.machine().Interrupt(0x21, r);
  EXPECT_EQ(r.es, 0x3000);
  EXPECT_EQ(r.bx, 0x0040);
}

// Each record keeps its own place, so steps in one search do not move the other.
TEST_F(Search, TwoRecordsSearchSideBySide) {
  SearchRec files, dirs;
  FindFirst("*.*", AttrArchive, files);
  FindFirst("C:\\*.*", AttrDirectory, dirs);
  ASSERT_EQ(DosError, 0);
  EXPECT_EQ(files.Name, "NOTES");
  EXPECT_EQ(dirs.Name, "DOCS");
  FindNext(files);
  EXPECT_EQ(files.Name, "README.TXT");
  FindNext(dirs);
  EXPECT_EQ(dirs.Name, "EMPTY");
}

}  // namespace
}  // namespace qx415
