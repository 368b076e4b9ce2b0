// The DOS services over a host directory, called on DosState directly.

#include <sys/statvfs.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "machine/dos/dos_state.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

using namespace dos;
using testing::TempTree;

// A search result reduced to what the tests compare. In the attribute byte 0x01 is read-only, 0x02
// hidden, 0x04 system, 0x10 directory and 0x20 archive, so 0x21 is a read-only file and 0x12 a
// hidden directory.
struct Found {
  std::string name;
  uint8_t attr;
  friend bool operator==(const Found&, const Found&) = default;
};

// GoogleTest prints mismatches with this. The attribute is widened to int because a uint8_t would
// come out as a character.
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << f.name << "/" << std::hex << int{f.attr};
}

class DosServices : public ::testing::Test {
 protected:
  // Runs before each test, on a tree of its own. NOTES.TXT and Notes.txt differ only in case, so
  // the host's file system has to tell case apart; otherwise the second write would replace the
  // first file.
  void SetUp() override {
    tree.File("readme.txt", "hello");
    tree.File("NOTES.TXT", "upper");
    tree.File("Notes.txt", "mixed");
    tree.File("Makefile");
    tree.File("very long name.text");
    tree.File(".hidden");
    tree.File("ro.txt");
    tree.Chmod("ro.txt", 0444);
    tree.Symlink("link.txt", "readme.txt");
    tree.Symlink("dangling", "nowhere");
    tree.Symlink("loop", "loop");
    tree.Fifo("pipe");
    tree.Dir("docs/sub");
    tree.File("docs/b.txt");
    tree.File("docs/a.txt");
    tree.Dir("empty");
    tree.Dir(".git");
  }

  // The state is made at the first call, after SetUp has filled the tree, and then kept for the
  // rest of the test. Aliases, open handles and the current directory therefore carry over from
  // one call to the next.
  DosState& Dos() {
    if (!dos) dos = std::make_unique<DosState>(Profile().WithDrive(tree.root()));
    return *dos;
  }

  // Every entry a search gives, and the code that ended it.
  std::vector<Found> SearchAll(const std::string& path, uint8_t attr, uint16_t* end = nullptr) {
    std::vector<Found> out;
    SearchState state{};
    DirEntry e;
    // FindFirst already delivers an entry, so the loop stores before it asks for the next. A
    // nonzero code ends it, whether the search ran out or failed; callers that care which pass a
    // pointer for the code.
    uint16_t code = Dos().FindFirst(path, attr, state, e);
    while (code == 0) {
      out.push_back({DisplayName(e.name), e.attr});
      code = Dos().FindNext(state, e);
    }
    if (end) *end = code;
    return out;
  }

  // Declared before the state, so it is destroyed after it: the state is gone before its directory
  // is removed.
  TempTree tree;
  std::unique_ptr<DosState> dos;
};

// The search byte 0x16 asks for hidden, system and directory entries on top of plain files. A link
// to a file is listed like a file, while the pipe and the links that lead nowhere show as system
// entries. The root has no "." or "..".
TEST_F(DosServices, RootListsEveryEntryInOrderOfItsDosName) {
  uint16_t end = 0;
  const std::vector<Found> expected = {
      {"DANGLING", 0x04},  {"DOCS", 0x10},         {"EMPTY", 0x10}, {"GIT~1", 0x12},
      {"HIDDEN~1", 0x22},  {"LINK.TXT", 0x20},     {"LOOP", 0x04},  {"MAKEFILE", 0x20},
      {"NOTES.TXT", 0x20}, {"NOTES~1.TXT", 0x20},  {"PIPE", 0x04},  {"README.TXT", 0x20},
      {"RO.TXT", 0x21},    {"VERYLO~1.TEX", 0x20},
  };
  EXPECT_EQ(SearchAll("C:\\*.*", 0x16, &end), expected);
  EXPECT_EQ(end, error::kNoMoreFiles);
}

// Shown names, not the padded fields of an FCB, give the order: "A!"
// comes before "A.B" although a blank (the padded name) sorts before "!".
TEST_F(DosServices, EntriesComeInTheOrderOfTheirShownNames) {
  // The files are made out of order on purpose. In ASCII the blank is 0x20, "!" is 0x21 and the
  // dot 0x2E: padded, A.B would begin with A and a blank and come before A!, but as shown "!" is
  // lower than the dot.
  tree.Dir("order");
  for (const char* name : {"ab", "a.z", "a!", "a", "a.b", "a!.b"}) tree.File(std::string("order/") + name);
  const std::vector<Found> expected = {{"A", 0x20},   {"A!", 0x20},  {"A!.B", 0x20},
                                       {"A.B", 0x20}, {"A.Z", 0x20}, {"AB", 0x20}};
  EXPECT_EQ(SearchAll("C:\\ORDER\\*.*", 0x20), expected);
}

TEST_F(DosServices, TwoNamesEqualApartFromCaseGetOneAliasKeptForTheRun) {
  EXPECT_EQ(SearchAll("NOTES*.*", 0x20), (std::vector<Found>{{"NOTES.TXT", 0x20}, {"NOTES~1.TXT", 0x20}}));
  // The one with the plain name goes; the other keeps its alias.
  ASSERT_EQ(unlink(tree.Path("NOTES.TXT").c_str()), 0);
  // Nothing competes for the plain name any more, yet the alias given by the first search has to
  // stay, since a program may have kept it. Reading "mixed" below proves that it still leads to
  // Notes.txt.
  EXPECT_EQ(SearchAll("NOTES*.*", 0x20), (std::vector<Found>{{"NOTES~1.TXT", 0x20}}));
  uint16_t handle = 0;
  ASSERT_EQ(Dos().OpenFile("notes~1.txt", 0, handle), 0);
  uint8_t buf[8] = {};
  uint16_t got = 0;
  ASSERT_EQ(Dos().ReadFile(handle, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "mixed");
  EXPECT_EQ(Dos().CloseFile(handle), 0);
}

struct MaskCase {
  const char* path;
  uint8_t attr;
  std::vector<Found> found;
};

// Hidden, system and directory entries appear only when the search byte has their bits; read-only
// and archive files appear regardless, so RO.TXT comes back even for 0x00. GIT~1 is both hidden
// and a directory, so neither 0x02 nor 0x10 alone brings it. The volume label bit alone finds
// nothing.
TEST_F(DosServices, SearchAttributesChooseWhatComesBack) {
  const std::vector<Found> files = {{"LINK.TXT", 0x20},    {"MAKEFILE", 0x20},   {"NOTES.TXT", 0x20},
                                    {"NOTES~1.TXT", 0x20}, {"README.TXT", 0x20}, {"RO.TXT", 0x21},
                                    {"VERYLO~1.TEX", 0x20}};
  std::vector<Found> with_dirs = files;
  // Both directories sort before LINK.TXT, so putting them at positions 0 and 1 keeps the list in
  // order.
  with_dirs.insert(with_dirs.begin() + 0, Found{"DOCS", 0x10});
  with_dirs.insert(with_dirs.begin() + 1, Found{"EMPTY", 0x10});
  const MaskCase cases[] = {
      {"*.*", 0x20, files},
      {"*.*", 0x00, files},
      {"*.*", 0x10, with_dirs},
      {"*.*",
       0x02,
       {{"HIDDEN~1", 0x22},
        {"LINK.TXT", 0x20},
        {"MAKEFILE", 0x20},
        {"NOTES.TXT", 0x20},
        {"NOTES~1.TXT", 0x20},
        {"README.TXT", 0x20},
        {"RO.TXT", 0x21},
        {"VERYLO~1.TEX", 0x20}}},
      {"*.TXT",
       0x20,
       {{"LINK.TXT", 0x20},
        {"NOTES.TXT", 0x20},
        {"NOTES~1.TXT", 0x20},
        {"README.TXT", 0x20},
        {"RO.TXT", 0x21}}},
      {"*", 0x10, {{"DOCS", 0x10}, {"EMPTY", 0x10}, {"MAKEFILE", 0x20}}},
      {"C:\\DOCS\\*.*", 0x10, {{".", 0x10}, {"..", 0x10}, {"A.TXT", 0x20}, {"B.TXT", 0x20}, {"SUB", 0x10}}},
      {"\\docs\\*.*", 0x20, {{"A.TXT", 0x20}, {"B.TXT", 0x20}}},
      {"C:\\EMPTY\\*.*", 0x10, {{".", 0x10}, {"..", 0x10}}},
      {"C:\\DOCS\\.", 0x10, {{"DOCS", 0x10}}},
      {"C:\\DOCS\\SUB\\..\\..\\readme.txt", 0x20, {{"README.TXT", 0x20}}},
      {"README  .TXT     ", 0x20, {{"README.TXT", 0x20}}},
      {"README.TXTXX", 0x20, {{"README.TXT", 0x20}}},
      {"makefilexyz", 0x20, {{"MAKEFILE", 0x20}}},
      {"docs", 0x20, {}},
      {"C:\\*.*", 0x08, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchAll(c.path, c.attr), c.found) << c.path << " " << int{c.attr};
}

struct ErrorCase {
  const char* path;
  uint8_t attr;
  uint16_t error;
};

// The code tells where a search failed. A directory that is missing or is no directory gives path
// not found, a malformed or empty last name gives file not found, and a good pattern without a
// match gives no more files. GIT~1 is empty, and its "." and ".." are held back because 0x20 does
// not ask for directories.
TEST_F(DosServices, FailedSearchesGiveTheCodesDosGives) {
  const ErrorCase cases[] = {
      {"C:\\EMPTY\\*.TXT", 0x20, error::kNoMoreFiles},
      {"*.XYZ", 0x20, error::kNoMoreFiles},
      {"C:\\DOCS\\", 0x10, error::kNoMoreFiles},
      {"C:\\NOPE\\*.*", 0x20, error::kPathNotFound},
      {"C:\\README.TXT\\*.*", 0x20, error::kPathNotFound},
      {"C:\\PIPE\\*.*", 0x20, error::kPathNotFound},
      {"C:\\LOOP\\*.*", 0x20, error::kPathNotFound},
      {"C:\\GIT~1\\*.*", 0x20, error::kNoMoreFiles},
      {"A:\\*.*", 0x20, error::kPathNotFound},
      {"C:\\D?CS\\*.*", 0x20, error::kPathNotFound},
      {"C:\\A|B.TXT", 0x20, error::kFileNotFound},
      {"", 0x20, error::kFileNotFound},
  };
  for (const auto& c : cases) {
    SearchState state{};
    DirEntry e;
    EXPECT_EQ(Dos().FindFirst(c.path, c.attr, state, e), c.error) << c.path;
  }
}

// Two searches are advanced in turn, told apart only by the SearchState passed in; the entry is
// shared and overwritten by each call. Asking again after the end has to give the same code and
// not start over.
TEST_F(DosServices, ASearchKeepsItsOwnPlaceAndEndsForGood) {
  SearchState first{}, second{};
  DirEntry e;
  ASSERT_EQ(Dos().FindFirst("C:\\DOCS\\*.TXT", 0x20, first, e), 0);
  EXPECT_EQ(DisplayName(e.name), "A.TXT");
  ASSERT_EQ(Dos().FindFirst("C:\\*.TXT", 0x20, second, e), 0);
  EXPECT_EQ(DisplayName(e.name), "LINK.TXT");
  ASSERT_EQ(Dos().FindNext(first, e), 0);
  EXPECT_EQ(DisplayName(e.name), "B.TXT");
  EXPECT_EQ(Dos().FindNext(first, e), error::kNoMoreFiles);
  EXPECT_EQ(Dos().FindNext(first, e), error::kNoMoreFiles);
  ASSERT_EQ(Dos().FindNext(second, e), 0);
  EXPECT_EQ(DisplayName(e.name), "NOTES.TXT");
  SearchState garbage;
  // A program may pass a block that no FindFirst has filled. Such a state has to end like a
  // finished search.
  garbage.fill(0xA5);
  EXPECT_EQ(Dos().FindNext(garbage, e), error::kNoMoreFiles);
}

// Both searches go through the same DosState, so a listing kept from the first would miss the new
// file.
TEST_F(DosServices, EveryFirstSearchReadsTheDirectoryAfresh) {
  EXPECT_EQ(SearchAll("C:\\EMPTY\\*.*", 0x20), std::vector<Found>{});
  tree.File("empty/new.txt", "x");
  EXPECT_EQ(SearchAll("C:\\EMPTY\\*.*", 0x20), (std::vector<Found>{{"NEW.TXT", 0x20}}));
}

TEST_F(DosServices, EntriesCarrySizeAndDosTimeStamp) {
  tree.Touch("readme.txt", 1994, 6, 15, 13, 45, 30);
  tree.Touch("Makefile", 1975, 1, 1, 0, 0, 0);
  SearchState state{};
  DirEntry e;
  ASSERT_EQ(Dos().FindFirst("README.TXT", 0x20, state, e), 0);
  EXPECT_EQ(e.size, 5u);
  // The date packs the years since 1980 above bit 9, the month above bit 5 and the day below: 1994
  // is stored as 14.
  EXPECT_EQ(e.date, (14 << 9) | (6 << 5) | 15);
  // DOS counts seconds in steps of two, so 30 seconds are stored as 15.
  EXPECT_EQ(e.time, (13 << 11) | (45 << 5) | 15);
  ASSERT_EQ(Dos().FindFirst("MAKEFILE", 0x20, state, e), 0);
  EXPECT_EQ(e.date, (0 << 9) | (1 << 5) | 1);  // before 1980: DOS's first day
  EXPECT_EQ(e.size, 0u);
}

TEST_F(DosServices, DirectoriesBeyondTheDosLimitCannotBeSearched) {
  const std::string level = "abcdefgh.ijk";  // 12 characters in DOS form
  std::string rel;
  // Each level takes 13 characters in this path with its slash, so the cut at 4 * 13 below keeps
  // four levels and the slash after them.
  for (int i = 0; i < 6; ++i) {
    rel += (rel.empty() ? "" : "/") + level;
    tree.Dir(rel);
  }
  std::string dos_path;
  for (int i = 0; i < 4; ++i) dos_path += "\\" + level;
  uint16_t end = 0;
  // Four levels and one more of 11 characters make 63: still allowed.
  tree.Dir(rel.substr(0, 4 * 13) + "abcdefgh.ij");
  // The directory is empty, so the two entries are "." and "..".
  EXPECT_EQ(SearchAll(dos_path + "\\abcdefgh.ij\\*.*", 0x10, &end).size(), 2u);
  EXPECT_EQ(end, error::kNoMoreFiles);
  // Five levels of 12 characters and four separators make 64, one over the limit. The directory
  // exists on the host and is still refused.
  SearchAll(dos_path + "\\" + level + "\\*.*", 0x10, &end);
  EXPECT_EQ(end, error::kPathNotFound);
  // A link to its own directory leads round until the limit is reached.
  tree.Symlink("docs/up", ".");
  std::string ups = "C:\\DOCS";
  for (int i = 0; i < 19; ++i) ups += "\\UP";  // 4 + 19 * 3 = 61 characters
  // Six entries: ".", "..", A.TXT, B.TXT, SUB and the link UP itself. One more \UP brings the path
  // from 61 to 64 characters and ends the round.
  EXPECT_EQ(SearchAll(ups + "\\*.*", 0x10, &end).size(), 6u);
  EXPECT_EQ(SearchAll(ups + "\\UP\\*.*", 0x10, &end).size(), 0u);
  EXPECT_EQ(end, error::kPathNotFound);
}

// The current directory is kept in capitals, in its DOS names, without drive or leading backslash.
// A change that fails, to a file as much as to a missing name, leaves the old directory in place.
TEST_F(DosServices, ChangeDirFollowsNamesAndAliasesCaseInsensitively) {
  EXPECT_EQ(Dos().ChangeDir("docs\\sub"), 0);
  EXPECT_EQ(Dos().current_dir, "DOCS\\SUB");
  EXPECT_EQ(Dos().ChangeDir(".."), 0);
  EXPECT_EQ(Dos().current_dir, "DOCS");
  EXPECT_EQ(Dos().ChangeDir("\\git~1"), 0);
  EXPECT_EQ(Dos().current_dir, "GIT~1");
  EXPECT_EQ(Dos().ChangeDir("\\README.TXT"), error::kPathNotFound);
  EXPECT_EQ(Dos().ChangeDir("\\NOPE"), error::kPathNotFound);
  EXPECT_EQ(Dos().current_dir, "GIT~1");
}

struct OpenCase {
  const char* path;
  uint8_t mode;
  uint16_t error;
};

// Names are fitted before the lookup, so padded ones open, but a long host name opens only through
// its alias. Things that exist but are not regular files give access denied, not file not found,
// and so do the modes 1 and 2 that ask for writing.
TEST_F(DosServices, OnlyRegularFilesOpenAndOnlyForReading) {
  const OpenCase cases[] = {
      {"README.TXT", 0, 0},
      {"readme.txt          ", 0, 0},
      {"C:\\DOCS\\A     .TXT", 0, 0},
      {"VERYLO~1.TEX", 0, 0},
      {"LINK.TXT", 0, 0},
      {"HIDDEN~1", 0, 0},
      {"RO.TXT", 0, 0},
      {"very long name.text", 0, error::kFileNotFound},
      {"MISSING.TXT", 0, error::kFileNotFound},
      {"*.TXT", 0, error::kFileNotFound},
      {"C:\\NOPE\\A.TXT", 0, error::kPathNotFound},
      {"DOCS", 0, error::kAccessDenied},
      {"PIPE", 0, error::kAccessDenied},
      {"DANGLING", 0, error::kAccessDenied},
      {"LOOP", 0, error::kAccessDenied},
      {"C:\\DOCS\\", 0, error::kFileNotFound},
      {"README.TXT", 1, error::kAccessDenied},
      {"README.TXT", 2, error::kAccessDenied},
      {"A:\\README.TXT", 0, error::kPathNotFound},
  };
  for (const auto& c : cases) {
    uint16_t handle = 0;
    EXPECT_EQ(Dos().OpenFile(c.path, c.mode, handle), c.error) << c.path;
    if (c.error == 0) {
      EXPECT_GE(handle, DosState::kFirstFileHandle) << c.path;
      EXPECT_EQ(Dos().CloseFile(handle), 0);
    }
  }
  // The successful opens were closed in the loop, so a count above zero would mean that a refused
  // open had kept a handle.
  EXPECT_EQ(Dos().OpenFileCount(), 0u);
}

TEST_F(DosServices, HandlesRunOutAtTwentyAndCloseOnlyOnce) {
  std::vector<uint16_t> handles;
  uint16_t h = 0;
  while (Dos().OpenFile("README.TXT", 0, h) == 0) handles.push_back(h);
  // The numbers below kFirstFileHandle are not given to files, so they are taken off the table's
  // size.
  EXPECT_EQ(handles.size(), DosState::kHandles - DosState::kFirstFileHandle);
  EXPECT_EQ(Dos().OpenFile("README.TXT", 0, h), error::kTooManyOpenFiles);
  for (const uint16_t handle : handles) EXPECT_EQ(Dos().CloseFile(handle), 0);
  // A closed number is invalid at once, for closing as for reading. 999 lies beyond the table and
  // has to give the same code.
  EXPECT_EQ(Dos().CloseFile(handles[0]), error::kInvalidHandle);
  uint8_t b;
  uint16_t got;
  EXPECT_EQ(Dos().ReadFile(handles[0], &b, 1, got), error::kInvalidHandle);
  EXPECT_EQ(Dos().ReadFile(999, &b, 1, got), error::kInvalidHandle);
}

TEST_F(DosServices, UnreadableFilesAreRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  tree.File("secret.txt", "x");
  tree.Chmod("secret.txt", 0);
  uint16_t h = 0;
  EXPECT_EQ(Dos().OpenFile("SECRET.TXT", 0, h), error::kAccessDenied);
}

TEST_F(DosServices, DiskFiguresAreClustersOfThirtyTwoKilobytes) {
  DiskFigures f;
  ASSERT_TRUE(Dos().DiskFree(0, f));
  EXPECT_EQ(f.sectors_per_cluster, 64);
  EXPECT_EQ(f.bytes_per_sector, 512);
  struct statvfs vfs {};
  ASSERT_EQ(statvfs(tree.root().c_str(), &vfs), 0);
  // The host counts in units of f_frsize, DOS here in clusters of 64 * 512 = 32768 bytes. The
  // result is capped at 65534 to fit the 16-bit field.
  const uint64_t host_clusters = uint64_t{vfs.f_blocks} * vfs.f_frsize / 32768;
  EXPECT_EQ(f.total_clusters, host_clusters > 65534 ? 65534 : host_clusters);
  EXPECT_LE(f.free_clusters, f.total_clusters);
  // At the cap the size is 65534 * 32768 = 2147418112 bytes, just below INT32_MAX, so a program
  // that multiplies the figures in a signed 32-bit number gets no negative size. The check itself
  // widens first for the same reason.
  EXPECT_LE(int64_t{f.total_clusters} * 64 * 512, INT32_MAX);
  // Drive 0 means the current one and 3 is C:, the only drive there is; 1 is A: and 4 is D:.
  EXPECT_TRUE(Dos().DiskFree(3, f));
  EXPECT_FALSE(Dos().DiskFree(1, f));
  EXPECT_FALSE(Dos().DiskFree(4, f));
}

// The directory is chosen when the state is made, so each row makes its own. It may be given with
// or without the leading backslash, and one that does not exist falls back to the root.
TEST_F(DosServices, TheProfileChoosesTheCurrentDirectory) {
  const struct {
    const char* given;
    const char* current;
  } cases[] = {{"\\docs\\sub", "DOCS\\SUB"}, {"docs", "DOCS"}, {"\\", ""}, {"\\NOPE", ""}, {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(DosState(Profile().WithDrive(tree.root(), c.given)).current_dir, c.current) << c.given;
}

TEST_F(DosServices, ReadingAndSearchingChangeNothing) {
  const std::string before = tree.Snapshot();
  SearchAll("C:\\*.*", 0x3F);
  SearchAll("C:\\DOCS\\*.*", 0x3F);
  for (const char* name : {"README.TXT", "PIPE", "DANGLING", "DOCS", "RO.TXT"}) {
    uint16_t h = 0;
    // The pipe, the dangling link and the directory are refused here, so reading and closing are
    // reached only with a valid handle. What the calls return does not matter, only that the tree
    // stays the same.
    if (Dos().OpenFile(name, 0, h) == 0) {
      uint8_t buf[64];
      uint16_t got = 0;
      Dos().ReadFile(h, buf, sizeof buf, got);
      Dos().CloseFile(h);
    }
  }
  Dos().ChangeDir("docs");
  DiskFigures f;
  Dos().DiskFree(0, f);
  EXPECT_EQ(tree.Snapshot(), before);
}

// Without a host directory the root still exists but holds nothing. A file missing from it is
// therefore file not found, while a directory below it is path not found, and DiskFree succeeds
// with zero clusters.
TEST(DosServicesWithoutDrive, ActAsAnEmptyRootOfNoSize) {
  DosState d;
  SearchState state{};
  DirEntry e;
  EXPECT_EQ(d.FindFirst("*.*", 0x10, state, e), error::kNoMoreFiles);
  EXPECT_EQ(d.FindFirst("C:\\DOCS\\*.*", 0x10, state, e), error::kPathNotFound);
  uint16_t h = 0;
  EXPECT_EQ(d.OpenFile("README.TXT", 0, h), error::kFileNotFound);
  EXPECT_EQ(d.ChangeDir("\\DOCS"), error::kPathNotFound);
  EXPECT_EQ(d.ChangeDir("\\"), 0);
  DiskFigures f;
  ASSERT_TRUE(d.DiskFree(0, f));
  EXPECT_EQ(f.total_clusters, 0);
  EXPECT_EQ(f.free_clusters, 0);
}

}  // namespace
}  // namespace qx415
