/*
 * Checks the queries for drive, directory, memory, DOS version, disk and heap, and the two
 * functions that expand and split paths. Most of these functions take no machine argument and
 * answer for the TestMachine alive at the time, so each test builds one from a Profile first;
 * FSplit is tested without one. Tests on the DosInfo fixture give the machine a temporary host
 * directory as drive C:, the others run without a drive.
 */
#include <qx415/dosinfo/dos_info.h>

#include <gtest/gtest.h>

#include <climits>

#include <qx415/dosinfo/dos_services.h>
#include "support/temp_tree.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TempTree;
using testing::TestMachine;

// The tree is a fixture member and the machines are locals of the tests, so the directory outlives
// each machine that uses it.
class DosInfo : public ::testing::Test {
 protected:
  DosInfo() {
    tree.Dir("work/src");
    tree.Dir("docs");
  }
  // Gives a profile with the tree as its drive and dir as the current directory; an empty dir
  // means the root.
  Profile At(const char* dir) { return Profile().WithDrive(tree.root(), dir); }

  TempTree tree;
};

// Host names in lower case come back in capitals. CurrentDir ends in a backslash, and the root has
// just the one.
TEST_F(DosInfo, DriveAndDirectoryAsDosReportsThem) {
  const struct {
    const char* dir;
    const char* current;
  } cases[] = {{"\\work\\src", "C:\\WORK\\SRC\\"}, {"\\WORK", "C:\\WORK\\"}, {"", "C:\\"}};
  for (const auto& c : cases) {
    TestMachine m(At(c.dir));
    EXPECT_EQ(DefaultDrive(), "C:") << c.dir;
    EXPECT_EQ(CurrentDir(), c.current) << c.dir;
  }
}

// Drive 0 is the current one, 1 is A: and 3 is C:. Unlike CurrentDir, GetDir adds no backslash
// after a directory, and a drive that is not there is given as its root.
TEST_F(DosInfo, GetDirNamesTheDriveEvenWhenDosCannotSay) {
  TestMachine m(At("\\work"));
  EXPECT_EQ(GetDir(0), "C:\\WORK");
  EXPECT_EQ(GetDir(3), "C:\\WORK");
  EXPECT_EQ(GetDir(1), "A:\\");
  EXPECT_EQ(GetDir(4), "D:\\");
}

TEST(DosInfoMachine, MemorySizeInBytes) {
  {
    // The block ends this machine before the next one is built.
    TestMachine m;
    EXPECT_EQ(MemorySize(), 640 * 1024);
  }
  Profile p;
  p.memory_kb = 512;
  TestMachine m(p);
  EXPECT_EQ(MemorySize(), 512 * 1024);
}

// The major number is in the low byte and the minor in the high one: 6.22 gives 0x1606, as 22 is
// 0x16.
TEST(DosInfoMachine, DosVersionKeepsMajorAndMinorApart) {
  const struct {
    uint8_t major, minor;
    uint16_t word;
  } cases[] = {{6, 22, 0x1606}, {5, 0, 0x0005}, {3, 30, 0x1E03}};
  for (const auto& c : cases) {
    Profile p;
    p.dos_major = c.major;
    p.dos_minor = c.minor;
    TestMachine m(p);
    EXPECT_EQ(DosVersion(), c.word);
    EXPECT_EQ(DosVersion() & 0xFF, c.major);
    EXPECT_EQ(DosVersion() >> 8, c.minor);
  }
}

TEST_F(DosInfo, DiskFiguresInBytesAndMinusOneForAnInvalidDrive) {
  TestMachine m(At(""));
  const int32_t size = DiskSize(0);
  const int32_t free = DiskFree(0);
  EXPECT_GT(size, 0);
  EXPECT_LE(size, INT32_MAX);
  // Sizes come in whole units of 32768 bytes. The host's real disk is behind them, so the test
  // checks limits and not fixed figures.
  EXPECT_EQ(size % 32768, 0);
  EXPECT_GE(free, 0);
  EXPECT_LE(free, size);
  EXPECT_EQ(DiskSize(3), size);
  EXPECT_EQ(DiskSize(1), -1);
  EXPECT_EQ(DiskFree(1), -1);
  EXPECT_EQ(DiskSize(4), -1);
}

// A machine without a drive still has a C:, so its size is 0 and not the -1 of an invalid drive.
TEST(DosInfoMachine, WithoutADriveTheDiskIsEmpty) {
  TestMachine m;
  EXPECT_EQ(DiskSize(0), 0);
  EXPECT_EQ(DiskFree(0), 0);
  EXPECT_EQ(CurrentDir(), "C:\\");
}

TEST(DosInfoMachine, FreeHeapAndMarkRelease) {
  TestMachine m;
  const int32_t start = MemAvail();
  EXPECT_EQ(start, m.machine().heap().MemAvail());
  FarPtr mark;
  Mark(mark);
  // 100 bytes take 104 and 76 take 80. Freeing the first leaves a hole of 104 below the second, so
  // MemAvail counts the hole, but the largest single block is only what lies above both.
  const FarPtr a = m.machine().HeapGet(100);
  m.machine().HeapGet(76);
  m.machine().HeapFree(a, 100);
  EXPECT_EQ(MemAvail(), start - 80);  // blocks go in eights
  EXPECT_EQ(MaxAvail(), start - 80 - 104);
  // Gives back everything taken since the mark, including the block that was never freed by
  // itself.
  Release(mark);
  EXPECT_EQ(MemAvail(), start);
  EXPECT_EQ(MaxAvail(), start);
}

struct ExpandCase {
  const char* path;
  const char* full;
};

// A relative path starts from C:\WORK, and ".." at the root stays there: src\..\..\..\f drops SRC,
// then WORK, then nothing, and gives C:\F. Three dots are an ordinary name, and blanks are kept.
TEST_F(DosInfo, PathExpansion) {
  TestMachine m(At("\\work"));
  const ExpandCase cases[] = {
      {"*.*", "C:\\WORK\\*.*"},
      {"C:\\WORK\\..\\", "C:\\"},
      {"readme.txt", "C:\\WORK\\README.TXT"},
      {"a:", "A:\\"},
      {"a:x.txt", "A:\\X.TXT"},
      {"C:\\WORK\\SRC\\", "C:\\WORK\\SRC\\"},
      {"C:\\..\\", "C:\\"},
      {"C:\\..\\..\\X", "C:\\X"},
      {"", "C:\\WORK\\"},
      {"c:", "C:\\WORK\\"},
      {"\\x\\.\\y", "C:\\X\\Y"},
      {"..\\x", "C:\\X"},
      {"src\\..\\..\\..\\f", "C:\\F"},
      {"C:\\WORK\\.", "C:\\WORK"},
      {"C:\\.", "C:\\"},
      {".", "C:\\WORK"},
      {"..", "C:\\"},
      {"...\\x", "C:\\WORK\\...\\X"},
      {"C:\\DOCS\\README  .TXT", "C:\\DOCS\\README  .TXT"},
      {"readme.txt   ", "C:\\WORK\\README.TXT   "},
      {"C:\\WORK\\SRC\\..\\..\\DOCS\\", "C:\\DOCS\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FExpand(c.path), c.full) << c.path;
}

TEST_F(DosInfo, PathExpansionInTheRootAndAtTheLengthLimit) {
  TestMachine m(At(""));
  EXPECT_EQ(FExpand("*.*"), "C:\\*.*");
  EXPECT_EQ(FExpand("readme.txt"), "C:\\README.TXT");
  const std::string name(100, 'a');
  EXPECT_EQ(FExpand(name), "C:\\" + std::string(76, 'A'));
}

struct SplitCase {
  const char* path;
  const char* dir;
  const char* name;
  const char* ext;
};

// The directory runs to the last backslash or colon, the name to the first dot after it, and the
// extension takes the rest. Names are cut to 8 characters and extensions to 4 with the dot, so
// ABCDEFGHIJ.TEXT gives ABCDEFGH and .TEX.
TEST(DosInfoSplit, PathSplitting) {
  const std::string long_dir = "C:\\" + std::string(70, 'D') + "\\";
  const SplitCase cases[] = {
      {"C:\\WORK\\README.TXT", "C:\\WORK\\", "README", ".TXT"},
      {"README", "", "README", ""},
      {"C:README.TXT", "C:", "README", ".TXT"},
      {"C:\\A.B.C", "C:\\", "A", ".B.C"},
      {"ABCDEFGHIJ.TEXT", "", "ABCDEFGH", ".TEX"},
      {"C:\\DOCS\\", "C:\\DOCS\\", "", ""},
      {"..\\", "..\\", "", ""},
      {"*.*", "", "*", ".*"},
      {"C:\\DOCS\\README  .TXT", "C:\\DOCS\\", "README  ", ".TXT"},
      {"C:\\V1.0\\FILE", "C:\\V1.0\\", "FILE", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    std::string dir, name, ext;
    FSplit(c.path, dir, name, ext);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
  std::string dir, name, ext;
  FSplit(long_dir + "X.Y", dir, name, ext);
  // The directory has 74 characters and is cut to 67, which loses its final backslash; name and
  // extension are still found from the whole path.
  EXPECT_EQ(dir, long_dir.substr(0, 67));
  EXPECT_EQ(name, "X");
  EXPECT_EQ(ext, ".Y");
}

}  // namespace
}  // namespace qx415
