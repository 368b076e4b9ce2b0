/*
 * Checks how a DOS path is split into directories and a last name, as text only, so the
 * directories named need not exist. ParsePath starts at the current directory unless the path
 * begins at the root, while ParseDirPath takes the last component as a directory too. JoinDirPath
 * turns the resulting list back into text for comparison.
 */
#include "machine/dos/dos_paths.h"

#include <gtest/gtest.h>

namespace qx415::dos {
namespace {

struct PathCase {
  const char* path;
  const char* current;
  uint16_t error;
  const char* dirs;  // joined as DOS shows them
  const char* name;
};

// Directories come back fitted and in capitals, but the last name stays as given, blanks included.
// Going up from the root stays there. A final dot makes the directory itself the name, so
// C:\DOCS\. gives DOCS with no directories before it.
TEST(DosPaths, PathsAreMadeAbsoluteWithDotsFolded) {
  const PathCase cases[] = {
      {"C:\\DOCS\\README.TXT", "", 0, "DOCS", "README.TXT"},
      {"c:\\docs\\readme.txt", "WORK", 0, "DOCS", "readme.txt"},
      {"readme.txt", "WORK", 0, "WORK", "readme.txt"},
      {"C:readme.txt", "WORK\\SRC", 0, "WORK\\SRC", "readme.txt"},
      {"..\\X", "A\\B", 0, "A", "X"},
      {"\\..\\..\\X", "", 0, "", "X"},
      {".\\SUB\\.\\F", "WORK", 0, "WORK\\SUB", "F"},
      {"C:\\DOCS\\", "", 0, "DOCS", ""},
      {"C:\\DOCS\\.", "", 0, "", "DOCS"},
      {"C:\\", "WORK", 0, "", ""},
      {"C:", "WORK", 0, "WORK", ""},
      {"c:/docs/readme.txt", "", 0, "DOCS", "readme.txt"},
      {"C:\\DOCS  \\README  .TXT", "", 0, "DOCS", "README  .TXT"},
      {"A:\\X", "", error::kPathNotFound, "", ""},
      {"Q:X", "", error::kPathNotFound, "", ""},
      {"C:\\DOCS\\\\X", "", error::kPathNotFound, "", ""},
      {"C:\\D*\\X", "", error::kPathNotFound, "", ""},
      {"C:\\A|B\\X", "", error::kPathNotFound, "", ""},
      // 63 characters of directory are the most DOS keeps.
      {"\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJ\\F", "", 0,
       "ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJ", "F"},
      {"\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\ABCDEFGH.IJK\\F", "", error::kPathNotFound,
       "", ""},
  };
  for (const auto& c : cases) {
    ParsedPath p;
    const uint16_t e = ParsePath(c.path, c.current, p);
    EXPECT_EQ(e, c.error) << c.path;
    // A wrong code has been reported just above; the parts are compared only when a success was
    // both expected and given.
    if (e || c.error) continue;
    EXPECT_EQ(JoinDirPath(p.dirs), c.dirs) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
  }
}

TEST(DosPaths, ADirectoryPathTakesEveryComponentAsADirectory) {
  DirPath dirs;
  ASSERT_EQ(ParseDirPath("\\docs\\sub", "WORK", dirs), 0);
  EXPECT_EQ(JoinDirPath(dirs), "DOCS\\SUB");
  // The same list is passed again, so a parse has to replace what the last one left: the result is
  // WORK alone, without DOCS\SUB before it.
  ASSERT_EQ(ParseDirPath("..", "WORK\\SRC", dirs), 0);
  EXPECT_EQ(JoinDirPath(dirs), "WORK");
  ASSERT_EQ(ParseDirPath("\\", "WORK", dirs), 0);
  EXPECT_TRUE(dirs.empty());
  EXPECT_EQ(ParseDirPath("\\A*", "", dirs), error::kPathNotFound);
}

}  // namespace
}  // namespace qx415::dos
