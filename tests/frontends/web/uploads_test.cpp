// Dropped files: written read-only into the folder drive C: shows, under
// a name of their own, and listed under the DOS name the drive gives them.

#include "frontends/web/uploads.h"

#include <sys/stat.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_tree.h"

namespace qx415 {
namespace {

using testing::TempTree;

// Writes uploads into a temporary tree, then checks the names, contents and permissions that
// result. Files are read back whole in binary mode, so line endings are compared byte for byte.
// Each test that writes has its own tree, so a name clash arises only where a test makes one.
std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Both slash and backslash end a folder part, and 0x7f counts as a control character. Where no
// usable name remains, as with "..", the result is "upload".
TEST(UploadFileName, KeepsTheLastPartWithoutControlCharacters) {
  EXPECT_EQ(UploadFileName("notes.txt"), "notes.txt");
  EXPECT_EQ(UploadFileName("C:\\Users\\me\\notes.txt"), "notes.txt");
  EXPECT_EQ(UploadFileName("../../etc/passwd"), "passwd");
  EXPECT_EQ(UploadFileName("a\nb\x7f.txt"), "ab.txt");
  EXPECT_EQ(UploadFileName(""), "upload");
  EXPECT_EQ(UploadFileName(".."), "upload");
  EXPECT_EQ(UploadFileName("dir/"), "upload");
}

TEST(WriteUpload, WritesAReadOnlyFileUnderItsDosName) {
  TempTree tree;
  const std::string dir = tree.Path("UPLOADS");
  const std::string text = "one\r\ntwo\r\n";
  const UploadResult r = WriteUpload(dir, "Meeting notes.txt", text.data(), text.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.host_path, dir + "/Meeting notes.txt");
  EXPECT_EQ(r.dos_name, "MEETIN~1.TXT");
  EXPECT_EQ(Read(r.host_path), text);
  struct stat st;
  ASSERT_EQ(stat(r.host_path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(WriteUpload, ASecondFileOfTheSameNameKeepsTheFirst) {
  TempTree tree;
  const std::string dir = tree.Path("UPLOADS");
  const UploadResult first = WriteUpload(dir, "a.txt", "1", 1);
  const UploadResult second = WriteUpload(dir, "a.txt", "22", 2);
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.dos_name, "A.TXT");
  EXPECT_EQ(second.host_path, dir + "/a (2).txt");
  EXPECT_EQ(Read(first.host_path), "1");
  EXPECT_EQ(Read(second.host_path), "22");
  // Only a difference is required, so the drive's numbering scheme can change without breaking
  // this test.
  EXPECT_NE(second.dos_name, first.dos_name);
  EXPECT_FALSE(second.dos_name.empty());
}

TEST(WriteUpload, SaysWhyWhenTheFolderCannotBeMade) {
  TempTree tree;
  // A plain file takes the folder's name, so the directory can't be created.
  tree.File("UPLOADS", "a file in the way");
  const UploadResult r = WriteUpload(tree.Path("UPLOADS"), "a.txt", "1", 1);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("UPLOADS"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace qx415
