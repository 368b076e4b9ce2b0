// The in-memory drive behind the host-files port: what DOS finds on it
// (names, aliases, attributes, sizes, time stamps), reading and seeking,
// and a tree copied in from the host's files.

#include <qx415/machine/memory_files.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/dos/dos_state.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

using namespace dos;

// Each test gets a fresh tree and reaches it through DOS. Test and DosState share `files` by
// pointer, so a change made to the tree in a test reaches the drive DOS already has.
class MemoryDrive : public ::testing::Test {
 protected:
  MemoryDrive() {
    // The folder goes in first because it brings /c with it: AddFile refuses a path whose folder
    // is missing, and the results are not checked here.
    files->AddFolder("/c/DOCS", HostTime{1999, 12, 31, 23, 59, 58});
    files->AddFile("/c/readme.txt", "read me\r\n", false, HostTime{2024, 5, 6, 7, 8, 10});
    // The last argument marks the file read-only. Each digit names its own offset, which the seek
    // test relies on.
    files->AddFile("/c/Long file name.text", "0123456789", true);
    files->AddFile("/c/.hidden", "h");
    files->AddFile("/c/DOCS/a.txt", "a");
  }
  DosState& Dos() {
    Profile p;
    p.WithDrive("/c");
    p.files = files;
    // Made at the first call and then kept, so open handles and the current directory last from
    // one Dos() call to the next.
    if (!dos) dos = std::make_unique<DosState>(p);
    return *dos;
  }
  std::vector<DirEntry> Root() {
    std::vector<DirEntry> out;
    EXPECT_TRUE(Dos().drive().List({}, out));
    return out;
  }

  std::shared_ptr<MemoryFiles> files = std::make_shared<MemoryFiles>(HostSpace{100 << 20, 40 << 20});
  std::unique_ptr<DosState> dos;
};

TEST_F(MemoryDrive, ListsUnderDosNamesWithTheEntriesAttributesAndTimes) {
  const std::vector<DirEntry> root = Root();
  std::vector<std::string> names;
  for (const DirEntry& e : root) names.push_back(DisplayName(e.name));
  // The names come sorted, and the indexes below depend on that order. A name that does not fit
  // 8.3 gets an alias: .hidden loses its dot, and .text is cut to TEX.
  EXPECT_EQ(names, (std::vector<std::string>{"DOCS", "HIDDEN~1", "LONGFI~1.TEX", "README.TXT"}));
  EXPECT_EQ(root[0].attr, attr::kDirectory);
  // A DOS date packs years since 1980, month and day: 19, 12 and 31 give 279Fh.
  EXPECT_EQ(root[0].date, ((1999 - 1980) << 9) | (12 << 5) | 31);
  EXPECT_EQ(root[1].attr, attr::kArchive | attr::kHidden);
  EXPECT_EQ(root[2].attr, attr::kArchive | attr::kReadOnly);
  EXPECT_EQ(root[2].size, 10u);
  // DOS keeps seconds in steps of two, so 10 seconds are stored as 5.
  EXPECT_EQ(root[3].time, (7 << 11) | (8 << 5) | 5);
  EXPECT_EQ(root[3].date, ((2024 - 1980) << 9) | (5 << 5) | 6);
}

TEST_F(MemoryDrive, OpensReadsAndSeeksThroughDos) {
  ASSERT_EQ(Dos().ChangeDir("\\DOCS"), error::kNone);
  uint16_t handle = 0;
  ASSERT_EQ(Dos().OpenFile("..\\LONGFI~1.TEX", 0, handle), error::kNone);
  uint32_t position = 0;
  // Method 2 counts from the end: 10 - 4 = 6. The read then finds four bytes for its buffer of
  // eight and leaves the position at 10.
  ASSERT_EQ(Dos().SeekFile(handle, 2, -4, position), error::kNone);
  EXPECT_EQ(position, 6u);
  uint8_t buffer[8] = {};
  uint16_t done = 0;
  ASSERT_EQ(Dos().ReadFile(handle, buffer, sizeof buffer, done), error::kNone);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), done), "6789");
  ASSERT_EQ(Dos().SeekFile(handle, 1, -10, position), error::kNone);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(Dos().SeekFile(handle, 1, -1, position), error::kInvalidFunction);
  EXPECT_EQ(Dos().CloseFile(handle), error::kNone);
  EXPECT_EQ(Dos().OpenFile("NOPE.TXT", 0, handle), error::kFileNotFound);
  EXPECT_EQ(Dos().OpenFile("\\DOCS", 0, handle), error::kAccessDenied);
  // A.TXT is there in the current folder, DOCS, so the refusal comes from mode 1, opening for
  // writing.
  EXPECT_EQ(Dos().OpenFile("A.TXT", 1, handle), error::kAccessDenied) << "nothing is written";
}

TEST_F(MemoryDrive, AnOpenFileKeepsItsContentsWhenTheFileIsReplaced) {
  uint16_t handle = 0;
  ASSERT_EQ(Dos().OpenFile("README.TXT", 0, handle), error::kNone);
  // The final true allows replacing; without it a taken name is refused. The handle opened before
  // this must go on reading the old nine bytes.
  ASSERT_TRUE(files->AddFile("/c/readme.txt", "new", false, HostTime(), true));
  uint8_t buffer[16] = {};
  uint16_t done = 0;
  ASSERT_EQ(Dos().ReadFile(handle, buffer, sizeof buffer, done), error::kNone);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), done), "read me\r\n");
}

TEST_F(MemoryDrive, ReportsItsOwnSpace) {
  DiskFigures f;
  ASSERT_TRUE(Dos().DiskFree(0, f));
  // In clusters of 32,768 bytes, 100 MiB are 3,200 and 40 MiB are 1,280.
  EXPECT_EQ(f.total_clusters, (100 << 20) / 32768);
  EXPECT_EQ(f.free_clusters, (40 << 20) / 32768);
}

TEST(MemoryFiles, RefusesWhatDoesNotFit) {
  MemoryFiles files;
  EXPECT_FALSE(files.AddFile("/missing/a.txt", "x")) << "no folder";
  EXPECT_FALSE(files.AddFile("relative.txt", "x"));
  ASSERT_TRUE(files.AddFile("/a.txt", "x"));
  EXPECT_FALSE(files.AddFile("/a.txt", "y")) << "taken";
  EXPECT_FALSE(files.AddFolder("/a.txt/sub")) << "a file in the way";
  EXPECT_EQ(files.DirectoryProblem("/a.txt"), "not a directory");
  EXPECT_EQ(files.DirectoryProblem("/nope"), "No such file or directory");
  EXPECT_EQ(files.DirectoryProblem("/"), "");
  EXPECT_EQ(files.Canonical("/./"), "/");
  EXPECT_EQ(files.Canonical("/a.txt"), "");
}

TEST(CopyTree, CopiesTheHostsFilesFoldersAndFlags) {
  testing::TempTree tree;
  tree.Dir("sub/deeper");
  tree.File("sub/deeper/x.txt", "deep");
  tree.File("top.txt", "top");
  tree.Chmod("top.txt", 0444);
  MemoryFiles files;
  // Nothing has made /c in the target beforehand; the copy does it.
  ASSERT_TRUE(CopyTree(SystemFiles(), tree.root(), files, "/c"));
  const HostEntry top = files.Stat("/", "/c/top.txt");
  EXPECT_EQ(top.kind, HostKind::kFile);
  EXPECT_TRUE(top.read_only);
  EXPECT_EQ(top.size, 3u);
  EXPECT_EQ(files.Stat("/", "/c/sub/deeper").kind, HostKind::kDirectory);
  std::unique_ptr<HostFile> file;
  ASSERT_EQ(files.Open("/", "/c/sub/deeper/x.txt", file), OpenResult::kOpened);
  uint8_t buffer[8] = {};
  size_t n = 0;
  ASSERT_TRUE(file->Read(buffer, sizeof buffer, n));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), n), "deep");
}

}  // namespace
}  // namespace qx415
