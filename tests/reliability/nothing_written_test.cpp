// A tour of every demonstration through the headless program, on a drive
// C: that is a fixture tree, leaves every file and directory of the tree
// as it was: the same entries, modes, sizes, modification and change
// times, contents and link targets.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/spawn_headless.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

namespace fs = std::filesystem;
using testing::SpawnedRun;
using testing::SpawnHeadless;
using testing::TempTree;

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Snapshot() and, for each regular file, a hash of its bytes, for each
// link its target. Only regular files are opened.
std::string Fingerprint(const TempTree& tree) {
  std::map<std::string, std::string> extras;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(tree.root(), ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string path = it->path().string();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      extras[path] = "-> " + fs::read_symlink(it->path(), ec).string();
    } else if (S_ISREG(st.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      extras[path] = in.bad() ? "unreadable" : "fnv " + std::to_string(Fnv1a(bytes));
    }
  }
  std::string out = tree.Snapshot();
  for (const auto& [path, what] : extras) out += path + " " + what + "\n";
  return out;
}

// One step of the tour: keys, then a screen that must show `shows`.
struct Step {
  const char* keys;
  std::string shows;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const Step kTour[] = {
    {"\"x\" \"F\"", "[ Style 0 ]"},
    {"Space \"T\"", "Titles may be placed in any of six different locations"},
    {"Space \"S\" \"f\"", " FLAT "},
    {"Space \"r\"", " REATTRIBUTE "},
    {"Space \"a\" \"s\"", " SOLID "},  // Solid and Heavy Hatch made active first
    {"Space \"l\"", " LT. HATCH "},
    {"Space \"m\"", " MED. HATCH "},
    {"Space \"h\"", " HEAVY HATCH "},
    // The second popped window: 50 columns from column 5, frame style 2.
    {"Space \"d\" Esc \"D\" \"p\"", "╔" + Repeat("═", 48) + "╗"},
    {"Space \"z\"", "HOW ABOUT THAT !!!"},
    // The viewer with a typed name, moved through.
    {"Space \"l\" \"readme.txt\" Enter", "C:\\DOCS\\README.TXT"},
    // The picker: NOTES.DOC, README.TXT, RO.TXT, ..\, SUB\, UP\; into SUB
    // and back.
    {"Down PgDn End Esc \"l\" Enter", "SUB\\"},
    {"Down Down Down Down Enter", "INSIDE  .TXT"},
    {"Down Enter", "NOTES   .DOC"},
    {"Down Enter", "C:\\DOCS\\README  .TXT"},
    {"Esc \"l\" \"nope.txt\" Enter", "FILE NOT FOUND - PROCEDURE ABORTED!"},
    {"Space \"l\" \"pipe\" Enter", "FILE NOT FOUND - PROCEDURE ABORTED!"},
    {"Space \"l\" \"zero\" Enter", "FILE NOT FOUND - PROCEDURE ABORTED!"},
    {"Space \"d\"", "sampling of the DOS functions"},
    {"Space", "THE CURRENT DIRECTORY PATH IS C:\\DOCS\\"},
    // The payment calculator: help, a payment, the pop-up calculator.
    {"Space \"f\" F1", "[ Principal Amount ]"},
    {"Enter \"10000\" Enter \"12\" Enter \"12\" F2", "888.49"},
    {"F5 \"12+\"", "[ Calculator ]"},
};

std::string TourScript() {
  std::string script;
  for (const Step& s : kTour) script += std::string(s.keys) + " screen\n";
  return script + "Esc Esc Esc \"q\"\n";  // calculator, payment, Demos; then Quit
}

void MakeFixture(TempTree& t) {
  t.File("autoexec.bat", "@echo off\r\n");
  t.Dir("docs/sub");
  t.File("docs/readme.txt", "First line\r\nSecond line\r\n");
  t.File("docs/notes.doc", std::string("notes\0\x1A\xFF", 8));
  t.File("docs/sub/inside.txt", "inside\r\n");
  t.File("docs/.hidden", "hidden");
  t.File("docs/ro.txt", "read only");
  t.Chmod("docs/ro.txt", 0444);
  t.Fifo("docs/pipe");
  t.Symlink("docs/zero", "/dev/zero");
  t.Symlink("docs/loop", "loop");
  t.Symlink("docs/up", ".");
  for (const char* path :
       {"autoexec.bat", "docs/readme.txt", "docs/notes.doc", "docs/sub/inside.txt", "docs/sub", "docs"})
    t.Touch(path, 1994, 3, 15, 10, 30, 0);
}

TEST(NothingWritten, ATourOfEveryDemonstrationLeavesTheDriveAsItWas) {
  TempTree tree;
  MakeFixture(tree);
  const std::string before = Fingerprint(tree);
  const SpawnedRun run = SpawnHeadless({"--drive", tree.root(), "--cwd", "\\DOCS"}, TourScript());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), std::size(kTour));
  for (size_t i = 0; i < screens.size(); ++i)
    EXPECT_NE(screens[i].FindRow(kTour[i].shows), 0)
        << "step " << i + 1 << " (" << kTour[i].keys << ") should show " << kTour[i].shows;
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_EQ(run.End().Row(1).substr(0, 13), "C:\\DOCS>QX415");  // the screen as the program found it
  EXPECT_EQ(Fingerprint(tree), before);
}

}  // namespace
}  // namespace qx415
