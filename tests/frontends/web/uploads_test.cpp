// Uploaded files: each gets a DOS name of its own among the names its
// folder shows (its own 8.3 name or a free alias, whatever its length or
// characters), and is stored read-only under that name, so that the name
// the page reports is the one the drive lists.

#include "frontends/web/uploads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <qx415/shared/cp437.h>
#include "machine/dos/dos_names.h"
#include "machine/dos/host_drive.h"

namespace qx415 {
namespace {

const std::string kDir = "/c/UPLOADS";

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

// The names the drive lists for a folder (UTF-8), in directory order.
std::vector<std::string> Listed(MemoryFiles& files, const std::string& dir) {
  dos::HostDrive drive(dir, files);
  std::vector<dos::DirEntry> entries;
  EXPECT_TRUE(drive.ListHost(drive.root(), true, entries));
  std::vector<std::string> names;
  for (const dos::DirEntry& e : entries) names.push_back(Cp437StringToUtf8(dos::DisplayName(e.name)));
  return names;
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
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

struct NameCase {
  const char* label;
  std::string name;
  std::set<std::string> taken;
  std::string want;  // code page 437
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class UploadDosNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(UploadDosNameTest, IsTheFirstFreeName) {
  EXPECT_EQ(UploadDosName(GetParam().name, GetParam().taken), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UploadDosNameTest,
    ::testing::Values(NameCase{"ValidNameInUpperCase", "readme.txt", {}, "README.TXT"},
                      NameCase{"AccentedLetters", "résumé.txt", {}, "R\x90SUM\x90.TXT"},
                      NameCase{"TakenNameGetsAnAlias", "README.TXT", {"README.TXT"}, "README~1.TXT"},
                      NameCase{"LongName", "Meeting notes.txt", {}, "MEETIN~1.TXT"},
                      NameCase{"AliasesSkipTakenNumbers",
                               "Meeting notes.txt",
                               {"MEETIN~1.TXT", "MEETIN~2.TXT"},
                               "MEETIN~3.TXT"},
                      // 90 CJK characters: 270 bytes, more than a host name may hold.
                      NameCase{"NameOverTheHostsLimit", Repeat("\xE6\x97\xA5", 90) + ".txt", {}, "~1.TXT"},
                      NameCase{"DotsOnly", "...", {}, "~1"}, NameCase{"BlankAfterDots", " ", {"~1"}, "~2"},
                      NameCase{"ControlCharactersDropped", "a\tb.txt", {}, "AB.TXT"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(WriteUpload, KeepsAReadOnlyFileUnderItsDosName) {
  MemoryFiles drive;
  const std::string text = "one\r\ntwo\r\n";
  const UploadResult r = WriteUpload(drive, kDir, "Meeting notes.txt", text.data(), text.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.dos_name, "MEETIN~1.TXT");
  EXPECT_EQ(r.host_path, kDir + "/MEETIN~1.TXT");
  EXPECT_EQ(Read(drive, r.host_path), text);
  const HostEntry e = drive.Stat("/", r.host_path);
  EXPECT_EQ(e.kind, HostKind::kFile);
  EXPECT_TRUE(e.read_only);
  EXPECT_EQ(e.size, text.size());
}

// Every upload, one at a time as separate drops come, is listed by the
// drive under the name the page reported for it, and no two share one.
TEST(WriteUpload, EachUploadIsListedUnderTheNameItWasGiven) {
  MemoryFiles drive;
  const std::string long_name = Repeat("\xE6\x97\xA5", 90) + ".txt";
  std::vector<std::string> given;
  for (const std::string& name : {std::string("..."), std::string(" "), std::string("a.txt"),
                                  std::string("A.TXT"), long_name, std::string("résumé.txt")}) {
    const UploadResult r = WriteUpload(drive, kDir, name, name.data(), name.size());
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    given.push_back(r.dos_name);
    EXPECT_EQ(Read(drive, r.host_path), name);
  }
  EXPECT_EQ(given, (std::vector<std::string>{"~1", "~2", "A.TXT", "A~1.TXT", "~1.TXT", "RÉSUMÉ.TXT"}));
  std::vector<std::string> listed = Listed(drive, kDir);
  std::sort(listed.begin(), listed.end());
  std::sort(given.begin(), given.end());
  EXPECT_EQ(listed, given);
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
