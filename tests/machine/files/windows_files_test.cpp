// The host's files on Windows (run under Wine): drive letters and "\"
// paths, names without case, UTF-16 names as UTF-8, reserved device names
// refused without being opened, and links or junctions that lead out of
// the drive's root not followed.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <qx415/machine/host_files.h>
#include "machine/dos/dos_state.h"
#include "machine/dos/host_drive.h"
#include "machine/files/windows_text.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

using namespace dos;
using files::Wide;
using testing::TempTree;

TEST(WindowsFiles, SplitsDriveLettersAndSharesIntoTheirRootAndNames) {
  HostFiles& files = SystemFiles();
  std::string root;
  std::vector<std::string> names;
  ASSERT_TRUE(files.Split("C:\\Users\\me", root, names));
  EXPECT_EQ(root, "C:\\");
  EXPECT_EQ(names, (std::vector<std::string>{"Users", "me"}));
  // Forward slashes count as separators too, and doubled or trailing ones yield no empty names.
  // The drive letter keeps its case.
  ASSERT_TRUE(files.Split("d:/a//b/", root, names));
  EXPECT_EQ(root, "d:\\");
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  // Server and share together are the root, so a server alone, as below, has none and is refused
  // like a relative path.
  ASSERT_TRUE(files.Split("\\\\server\\share\\docs", root, names));
  EXPECT_EQ(root, "\\\\server\\share\\");
  EXPECT_EQ(names, (std::vector<std::string>{"docs"}));
  EXPECT_FALSE(files.Split("relative\\path", root, names));
  EXPECT_FALSE(files.Split("\\\\server", root, names));
  // Join adds a backslash only where the first part does not already end in one.
  EXPECT_EQ(files.Join("C:\\", "a"), "C:\\a");
  EXPECT_EQ(files.Join("C:\\a", "b"), "C:\\a\\b");
}

TEST(WindowsFiles, NamesMatchWithoutCase) {
  EXPECT_TRUE(SystemFiles().SameName("Readme.TXT", "README.txt"));
  // The accented letters lie outside ASCII, so a match that folds only A to Z would fail here.
  EXPECT_TRUE(SystemFiles().SameName("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));  // été, ÉTÉ
  EXPECT_FALSE(SystemFiles().SameName("a.txt", "b.txt"));
}

TEST(WindowsFiles, ReservedDeviceNamesAreNeverOpened) {
  TempTree tree;
  HostFiles& files = SystemFiles();
  const std::string root = files.Canonical(tree.root());
  ASSERT_FALSE(root.empty());
  // A device name counts in any case and with an extension. No such files are made in the folder,
  // yet Stat must answer kOther and not kMissing.
  for (const char* name : {"CON", "nul.txt", "Aux", "COM1", "lpt9.log", "CONOUT$"}) {
    const std::string path = files.Join(root, name);
    EXPECT_EQ(files.Stat(root, path).kind, HostKind::kOther) << name;
    std::unique_ptr<HostFile> file;
    EXPECT_EQ(files.Open(root, path, file), OpenResult::kRefused) << name;
    EXPECT_EQ(file, nullptr) << name;
  }
  std::unique_ptr<HostFile> file;
  // The reserved names have one digit after COM; with two this is an ordinary file and has to
  // open.
  tree.File("COM10.txt", "not a device");
  EXPECT_EQ(files.Open(root, files.Join(root, "COM10.txt"), file), OpenResult::kOpened);
}

TEST(WindowsFiles, ADriveOnAFolderListsItsUtf16NamesAsDosNames) {
  TempTree tree;
  tree.File("readme.txt", "read me\r\n");
  tree.Dir("Sub Folder");
  tree.File("Sub Folder/inner.txt", "inner");
  // The wide call gives the folder its UTF-16 name whatever the ANSI code page is.
  ASSERT_TRUE(CreateDirectoryW(Wide(tree.Path("r\xC3\xA9sum\xC3\xA9")).c_str(), nullptr));  // résumé
  tree.File("ro.txt", "x");
  tree.Chmod("ro.txt", 0444);
  DosState dos(Profile().WithDrive(tree.root()));
  std::vector<DirEntry> root;
  ASSERT_TRUE(dos.drive().List({}, root));
  std::vector<std::string> names;
  for (const DirEntry& e : root) names.push_back(DisplayName(e.name));
  // Code page 437's letters from 80h sort before ASCII, as everywhere.
  EXPECT_EQ(names, (std::vector<std::string>{"R\x90SUM\x90", "README.TXT", "RO.TXT", "SUBFOL~1"}));
  // The indexes follow the sorted names above: 0 is RÉSUMÉ, its É being 90h in code page 437, and
  // 2 is RO.TXT, read-only through mode 0444.
  EXPECT_EQ(root[0].attr, attr::kDirectory);
  EXPECT_EQ(root[2].attr, attr::kArchive | attr::kReadOnly);
  // The folder is entered by its alias, so the open below needs both SUBFOL~1 and INNER.TXT traced
  // back to the host's spelling.
  ASSERT_EQ(dos.ChangeDir("\\SUBFOL~1"), error::kNone);
  uint16_t handle = 0;
  ASSERT_EQ(dos.OpenFile("INNER.TXT", 0, handle), error::kNone);
  uint8_t buffer[16] = {};
  uint16_t done = 0;
  ASSERT_EQ(dos.ReadFile(handle, buffer, sizeof buffer, done), error::kNone);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), done), "inner");
  // Mode 2 asks for reading and writing. README.TXT was not made read-only; the drive itself
  // refuses.
  EXPECT_EQ(dos.OpenFile("\\README.TXT", 2, handle), error::kAccessDenied) << "nothing is written";
}

TEST(WindowsFiles, TheWorkingDirectoryMapsToItsDrivesRoot) {
  TempTree tree;
  tree.Dir("work");
  const std::string cwd = SystemFiles().Canonical(tree.Path("work"));
  const DriveMapping mapping = MapWorkingDirectory(cwd);
  std::string root;
  std::vector<std::string> names;
  ASSERT_TRUE(SystemFiles().Split(cwd, root, names));
  EXPECT_EQ(mapping.drive_root, root);
  // Only the end is checked, because the folders above it depend on where the temporary directory
  // lies.
  EXPECT_TRUE(mapping.current_dir.ends_with("\\WORK")) << mapping.current_dir;
  // Typed in another case, the same folders.
  std::string upper = cwd;
  // toupper is undefined for negative values other than EOF, which a plain char beyond ASCII can
  // have; hence the unsigned cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(MapWorkingDirectory(upper).current_dir, mapping.current_dir);
}

// A link Windows can follow: one that is there and is a reparse point.
bool IsLink(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the reparse bit included, so without the first test
  // a missing path would pass as a link.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Wine 8 answers CreateSymbolicLinkW with success and makes nothing, so
// there this test is skipped.
TEST(WindowsFiles, ALinkOutOfTheRootIsNotFollowed) {
  TempTree outside, tree;
  outside.File("secret.txt", "secret");
  tree.File("inside.txt", "inside");
  const std::wstring link = Wide(tree.Path("out"));
  const std::wstring in_link = Wide(tree.Path("in"));
  if (!CreateSymbolicLinkW(link.c_str(), Wide(outside.root()).c_str(),
                           SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      !IsLink(link))
    GTEST_SKIP() << "no directory links here (error " << GetLastError() << ")";
  // The result is not looked at: IsLink decides further down whether this link can be tested.
  CreateSymbolicLinkW(in_link.c_str(), Wide(tree.Path("inside.txt")).c_str(),
                      SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  HostFiles& files = SystemFiles();
  const std::string root = files.Canonical(tree.root());
  EXPECT_EQ(files.Stat(root, tree.Path("out")).kind, HostKind::kMissing);
  std::unique_ptr<HostFile> file;
  // Any answer but kOpened will do, since the path passes through the link.
  EXPECT_NE(files.Open(root, tree.Path("out\\secret.txt"), file), OpenResult::kOpened);
  if (IsLink(in_link)) {
    EXPECT_EQ(files.Stat(root, tree.Path("in")).kind, HostKind::kFile) << "a link inside the root counts";
  }
}

}  // namespace
}  // namespace qx415
