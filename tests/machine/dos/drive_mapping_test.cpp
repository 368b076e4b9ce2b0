/*
 * Checks how a host directory becomes drive C: with a current directory, and how unusable drive
 * settings are reported. MapWorkingDirectory yields a drive root and a DOS path, which go into a
 * Profile; a machine made from it has to report the same directory through CurrentDir.
 * DriveProblem answers with an empty string when the settings can be used and with a message
 * otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include <qx415/dosinfo/dos_info.h>
#include "machine/dos/host_drive.h"
#include "support/temp_tree.h"
#include "support/test_machine.h"

namespace qx415::dos {
namespace {

using testing::TempTree;

class DriveMapping : public ::testing::Test {
 protected:
  // "\TMP\QXABC123": where the tree lies on a drive C: that is the host's root.
  std::string TreeOnRoot() const {
    return "\\TMP\\" + UpperAscii(tree.root().substr(tree.root().rfind('/') + 1));
  }
  TempTree tree;
};

TEST_F(DriveMapping, TheTerminalShowsTheHostRootWithTheWorkingDirectoryCurrent) {
  // With position 0, rfind looks only at the start, so this tests for a prefix. The expected paths
  // hold only for a tree under /tmp.
  if (tree.root().rfind("/tmp/", 0) != 0) GTEST_SKIP() << "/tmp is a link";
  tree.Dir("work/a very long name");
  const struct {
    const char* rel;
    std::string dos;
  } cases[] = {{"work", TreeOnRoot() + "\\WORK"},
               {"work/a very long name", TreeOnRoot() + "\\WORK\\AVERYL~1"}};
  for (const auto& c : cases) {
    const auto mapping = MapWorkingDirectory(tree.Path(c.rel));
    EXPECT_EQ(mapping.drive_root, "/") << c.rel;
    EXPECT_EQ(mapping.current_dir, c.dos) << c.rel;
    testing::TestMachine m(Profile().WithDrive(mapping.drive_root, mapping.current_dir));
    EXPECT_EQ(CurrentDir(), "C:" + c.dos + "\\") << c.rel;
  }
}

TEST_F(DriveMapping, AWorkingDirectoryTooDeepForDosBecomesDriveC) {
  std::string rel;
  // Five levels of 12 characters and four separators are 64, over the limit of 63 even without the
  // tree's own path in front. The directory itself then has to serve as the root.
  for (int i = 0; i < 5; ++i) {
    rel += (rel.empty() ? "" : "/") + std::string("abcdefgh.ijk");
    tree.Dir(rel);
  }
  const auto mapping = MapWorkingDirectory(tree.Path(rel));
  EXPECT_EQ(mapping.drive_root, tree.Path(rel));
  EXPECT_EQ(mapping.current_dir, "\\");
  testing::TestMachine m(Profile().WithDrive(mapping.drive_root, mapping.current_dir));
  EXPECT_EQ(CurrentDir(), "C:\\");
  EXPECT_EQ(MapWorkingDirectory("relative/dir").current_dir, "\\");
  EXPECT_EQ(MapWorkingDirectory("/").current_dir, "\\");
  EXPECT_EQ(MapWorkingDirectory("/").drive_root, "/");
}

// An empty root means no drive and is accepted, but not together with a directory, since nothing
// could be found there.
TEST_F(DriveMapping, DriveOptionsAreCheckedWithAClearMessage) {
  tree.Dir("docs");
  tree.File("file.txt");
  EXPECT_EQ(DriveProblem(tree.root(), ""), "");
  EXPECT_EQ(DriveProblem(tree.root(), "\\docs"), "");
  EXPECT_EQ(DriveProblem("", ""), "");
  EXPECT_EQ(DriveProblem(tree.Path("nope"), ""), tree.Path("nope") + " is not a directory");
  EXPECT_EQ(DriveProblem(tree.Path("file.txt"), ""), tree.Path("file.txt") + " is not a directory");
  EXPECT_EQ(DriveProblem(tree.root(), "\\NOPE"), "\\NOPE is not a directory on drive C:");
  EXPECT_EQ(DriveProblem(tree.root(), "\\FILE.TXT"), "\\FILE.TXT is not a directory on drive C:");
  EXPECT_EQ(DriveProblem("", "\\DOCS"), "\\DOCS is not a directory on drive C:");
}

}  // namespace
}  // namespace qx415::dos
