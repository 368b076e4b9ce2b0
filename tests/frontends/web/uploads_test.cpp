// Dropped files: written read-only into the folder drive C: shows, under
// a name of their own, and listed under the DOS name the drive gives them.

#include "frontends/web/uploads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qx415 {
namespace {

// The whole of a file of the drive.
std::string Read(MemoryFiles& drive, const std::string& path) {
  std::unique_ptr<HostFile> file;
  if (drive.Open("/", path, file) != OpenResult::kOpened) return "(no file)";
  std::string out(4096, '\0');
  size_t n = 0;
  file->Read(reinterpret_cast<uint8_t*>(out.data()), out.size(), n);
  out.resize(n);
  return out;
}

TEST(UploadFileName, KeepsTheLastPartWithoutControlCharacters) {
  EXPECT_EQ(UploadFileName("notes.txt"), "notes.txt");
  EXPECT_EQ(UploadFileName("C:\\Users\\me\\notes.txt"), "notes.txt");
  EXPECT_EQ(UploadFileName("../../etc/passwd"), "passwd");
  EXPECT_EQ(UploadFileName("a\nb\x7f.txt"), "ab.txt");
  EXPECT_EQ(UploadFileName(""), "upload");
  EXPECT_EQ(UploadFileName(".."), "upload");
  EXPECT_EQ(UploadFileName("dir/"), "upload");
}

TEST(WriteUpload, KeepsAReadOnlyFileUnderItsDosName) {
  MemoryFiles drive;
  const std::string dir = "/c/UPLOADS";
  const std::string text = "one\r\ntwo\r\n";
  const UploadResult r = WriteUpload(drive, dir, "Meeting notes.txt", text.data(), text.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.host_path, dir + "/Meeting notes.txt");
  EXPECT_EQ(r.dos_name, "MEETIN~1.TXT");
  EXPECT_EQ(Read(drive, r.host_path), text);
  const HostEntry e = drive.Stat("/", r.host_path);
  EXPECT_EQ(e.kind, HostKind::kFile);
  EXPECT_TRUE(e.read_only);
  EXPECT_EQ(e.size, text.size());
}

TEST(WriteUpload, ASecondFileOfTheSameNameKeepsTheFirst) {
  MemoryFiles drive;
  const std::string dir = "/c/UPLOADS";
  const UploadResult first = WriteUpload(drive, dir, "a.txt", "1", 1);
  const UploadResult second = WriteUpload(drive, dir, "a.txt", "22", 2);
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.dos_name, "A.TXT");
  EXPECT_EQ(second.host_path, dir + "/a (2).txt");
  EXPECT_EQ(Read(drive, first.host_path), "1");
  EXPECT_EQ(Read(drive, second.host_path), "22");
  EXPECT_NE(second.dos_name, first.dos_name);
  EXPECT_FALSE(second.dos_name.empty());
}

TEST(WriteUpload, SaysWhyWhenTheFolderCannotBeMade) {
  MemoryFiles drive;
  ASSERT_TRUE(drive.AddFile("/UPLOADS", "a file in the way"));
  const UploadResult r = WriteUpload(drive, "/UPLOADS", "a.txt", "1", 1);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("UPLOADS"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace qx415
