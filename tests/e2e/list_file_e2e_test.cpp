// The List / File Window demonstration run through qx415-headless on a
// host directory as drive C:: the name prompt, the directory picker and
// the file viewer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/demo_keys.h"
#include "support/spawn_headless.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

using testing::Blanks;
using testing::HeadlessDump;
using testing::Repeat;
using testing::SpawnedRun;
using testing::SpawnHeadless;
using testing::TempTree;

const std::string kViewerHelp = "Direction Keys to Change Location - Esc or Return to End";

// Picker windows are 16 columns wide from column 10; entry text from
// column 12.
std::string PickerTop() { return "╔" + Repeat("═", 14) + "╗"; }
std::string PickerBottom() { return "╚" + Repeat("═", 14) + "╝"; }
std::string PickerRow(const std::string& entry) {
  return "║ " + entry + Blanks(13 - static_cast<int>(entry.size())) + "║";
}

// Row 1 of the viewer: "LIST DEMO" from column 3, the file name ending in
// column 78.
std::string ViewerTitleRow(const std::string& name) {
  return Blanks(2) + "LIST DEMO" + Blanks(80 - 2 - 9 - 2 - static_cast<int>(name.size())) + name + Blanks(2);
}

class E2eListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("ROOT.TXT", "ROOT\r\n");
    tree.Dir("DOCS");
    tree.File("DOCS/a.b", "x");
    tree.File("DOCS/makefile", "all:\r\n");
    tree.File("DOCS/readme.txt", "Hello\r\nWorld\r\n");
    tree.Dir("DOCS/SUB.TXT");
    for (int i = 1; i <= 20; ++i) {
      const std::string n = (i < 10 ? "F0" : "F") + std::to_string(i);
      tree.File("DOCS/SUB.TXT/" + n + ".TXT", n + "\r\n");
    }
  }

  // The script runs in the List / File Window item.
  SpawnedRun Run(const std::string& script, const std::string& cwd = "\\DOCS") {
    return SpawnHeadless({"--drive", tree.root(), "--cwd", cwd, "--attrs"},
                         std::string(testing::kToListFile) + script);
  }

  TempTree tree;
};

TEST_F(E2eListFile, EmptyNameOpensThePickerWithFilesThenDirectories) {
  const auto run = Run("Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  // Three files, the parent and a directory whose name fits *.*: 5 + 2 rows.
  const std::vector<std::string> expected = {PickerTop(),
                                             PickerRow("A       .B  "),
                                             PickerRow("MAKEFILE    "),
                                             PickerRow("README  .TXT"),
                                             PickerRow("..\\"),
                                             PickerRow("SUB.TXT\\"),
                                             PickerBottom()};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.Text(5 + i, 10, 16), expected[i]) << "row " << 5 + i;
  EXPECT_EQ(s.Text(12, 10, 16), Blanks(16));  // nothing below: no " more "
  for (int row = 5; row <= 11; ++row) {
    EXPECT_TRUE(s.AttrRun(row, 10, 1, 0x71));
    EXPECT_TRUE(s.AttrRun(row, 25, 1, 0x71));
  }
  EXPECT_TRUE(s.AttrRun(5, 10, 16, 0x71));
  EXPECT_TRUE(s.AttrRun(11, 10, 16, 0x71));
  EXPECT_TRUE(s.AttrRun(6, 11, 14, 0x17));       // the bar on the first entry
  EXPECT_TRUE(s.AttrBlock(7, 11, 4, 14, 0x71));  // the other entries
  // Shadow on the left: two columns down the side, one row along the bottom.
  EXPECT_TRUE(s.AttrBlock(6, 8, 7, 2, 0x07));
  EXPECT_TRUE(s.AttrRun(12, 8, 16, 0x07));
  EXPECT_TRUE(s.AttrRun(12, 24, 2, 0x17));
  EXPECT_TRUE(s.AttrRun(5, 8, 2, 0x17));
  // The Demos pull-down stays under it.
  EXPECT_EQ(s.Text(5, 46, 22), "│ List / File Window │");
  EXPECT_EQ(s.shape, "hidden");
}

TEST_F(E2eListFile, PickedFileShowsUnderItsPathWithTheEntrysBlanks) {
  const auto run = Run("Enter Down Down Enter screen End screen Esc");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  const HeadlessDump& s = screens[0];
  EXPECT_EQ(s.Row(1), ViewerTitleRow("C:\\DOCS\\README  .TXT"));
  EXPECT_TRUE(s.AttrRun(1, 1, 80, 0x1F));
  EXPECT_EQ(s.Row(2), Blanks(2) + "Hello" + Blanks(73));
  EXPECT_EQ(s.Row(3), Blanks(2) + "World" + Blanks(73));
  EXPECT_EQ(s.Row(4), Blanks(80));
  EXPECT_TRUE(s.AttrRun(2, 1, 1, 0x1F));
  EXPECT_TRUE(s.AttrRun(2, 2, 78, 0x70));  // the bar across the interior
  EXPECT_TRUE(s.AttrRun(2, 80, 1, 0x1F));
  EXPECT_TRUE(s.AttrBlock(3, 2, 22, 78, 0x07));
  EXPECT_EQ(s.Row(25), Blanks(12) + kViewerHelp + Blanks(12));
  EXPECT_TRUE(s.AttrRun(25, 1, 80, 0x1F));
  for (int row = 2; row <= 24; ++row) {
    EXPECT_TRUE(s.AttrRun(row, 1, 1, 0x1F));
    EXPECT_TRUE(s.AttrRun(row, 80, 1, 0x1F));
  }
  // The file ends in CR LF: no empty line after World, so End stops on it.
  const HeadlessDump& end = screens[1];
  EXPECT_TRUE(end.AttrRun(2, 2, 78, 0x07));
  EXPECT_TRUE(end.AttrRun(3, 2, 78, 0x70));
  EXPECT_TRUE(end.AttrRun(4, 2, 78, 0x07));
  // Esc closes the viewer: the Demos pull-down over the desktop again.
  const HeadlessDump& back = run.End();
  EXPECT_EQ(back.Text(5, 46, 22), "│ List / File Window │");
  EXPECT_TRUE(back.AttrRun(5, 48, 18, 0x07));
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(back.Text(row, 2, 42), Blanks(42)) << "row " << row;
  EXPECT_TRUE(back.AttrBlock(3, 2, 21, 42, 0x17));
  EXPECT_EQ(back.Text(25, 14, 53), "Use arrow keys to change selection - Return to select");
}

TEST_F(E2eListFile, ParentEntryListsTheRootWithoutAParentEntry) {
  const auto run = Run("Enter Down Down Down Enter screen Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  const HeadlessDump& root = screens[0];
  EXPECT_EQ(root.Text(5, 10, 16), PickerTop());
  EXPECT_EQ(root.Text(6, 10, 16), PickerRow("ROOT    .TXT"));
  EXPECT_EQ(root.Text(7, 10, 16), PickerRow("DOCS\\"));
  EXPECT_EQ(root.Text(8, 10, 16), PickerBottom());
  // The listing of DOCS was closed first: the desktop shows below.
  for (int row = 9; row <= 12; ++row) EXPECT_EQ(root.Text(row, 10, 16), Blanks(16)) << row;
  EXPECT_TRUE(root.AttrRun(9, 8, 16, 0x07));
  EXPECT_TRUE(root.AttrBlock(10, 8, 3, 18, 0x17));
  const HeadlessDump& viewer = screens[1];
  EXPECT_EQ(viewer.Row(1), ViewerTitleRow("C:\\ROOT    .TXT"));
  EXPECT_EQ(viewer.Text(2, 3, 5), "ROOT ");
}

TEST_F(E2eListFile, LongListingShowsMoreAndScrolls) {
  const auto run = Run("Enter Down Down Down Down Enter screen End screen Up Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 3u) << run.err;
  // 20 files and the parent: the caller's 17 rows, 15 entries a page.
  const HeadlessDump& first = screens[0];
  EXPECT_EQ(first.Text(5, 10, 16), PickerTop());
  for (int i = 1; i <= 15; ++i) {
    const std::string n = (i < 10 ? "F0" : "F") + std::to_string(i);
    EXPECT_EQ(first.Text(5 + i, 10, 16), PickerRow(n + "     .TXT")) << i;
  }
  EXPECT_EQ(first.Text(21, 10, 16), "╚════ more ════╝");
  EXPECT_TRUE(first.AttrRun(21, 10, 16, 0x71));
  EXPECT_TRUE(first.AttrRun(22, 8, 16, 0x07));
  // End: the last full page, entries 7 to 21, the bar on the parent.
  const HeadlessDump& end = screens[1];
  EXPECT_EQ(end.Text(6, 10, 16), PickerRow("F07     .TXT"));
  EXPECT_EQ(end.Text(19, 10, 16), PickerRow("F20     .TXT"));
  EXPECT_EQ(end.Text(20, 10, 16), PickerRow("..\\"));
  EXPECT_TRUE(end.AttrRun(20, 11, 14, 0x17));
  EXPECT_TRUE(end.AttrRun(19, 11, 14, 0x71));
  EXPECT_EQ(end.Text(21, 10, 16), "╚════ more ════╝");
  const HeadlessDump& viewer = screens[2];
  EXPECT_EQ(viewer.Row(1), ViewerTitleRow("C:\\DOCS\\SUB.TXT\\F20     .TXT"));
  EXPECT_EQ(viewer.Text(2, 3, 4), "F20 ");
}

TEST_F(E2eListFile, TypedNameIsUpperCasedAndTitledWithTheFieldsBlanks) {
  const auto run = Run("\"readme.txt\" screen Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  const HeadlessDump& prompt = screens[0];
  EXPECT_EQ(prompt.Text(10, 20, 41), "╔" + Repeat("═", 39) + "╗");
  EXPECT_EQ(prompt.Text(11, 20, 41), "║" + Blanks(39) + "║");
  EXPECT_EQ(prompt.Text(12, 20, 41), "║" + Blanks(3) + "Enter a Text File Name to Display" + Blanks(3) + "║");
  EXPECT_EQ(prompt.Text(14, 20, 41), "║" + Blanks(9) + "README.TXT" + Blanks(20) + "║");
  EXPECT_EQ(prompt.Text(16, 20, 41),
            "╚" + Repeat("═", 6) + " Press Enter for Directory " + Repeat("═", 6) + "╝");
  EXPECT_TRUE(prompt.AttrRun(10, 20, 41, 0x71));
  EXPECT_TRUE(prompt.AttrRun(16, 20, 41, 0x71));
  EXPECT_TRUE(prompt.AttrRun(12, 21, 39, 0x70));
  EXPECT_TRUE(prompt.AttrRun(14, 21, 9, 0x70));
  EXPECT_TRUE(prompt.AttrRun(14, 30, 20, 0x1F));  // the field, screen columns 30 to 49
  EXPECT_TRUE(prompt.AttrRun(14, 50, 10, 0x70));
  EXPECT_TRUE(prompt.AttrBlock(11, 18, 7, 2, 0x07));
  EXPECT_TRUE(prompt.AttrRun(17, 18, 40, 0x07));
  EXPECT_EQ(prompt.cursor_row(), 14);
  EXPECT_EQ(prompt.cursor_col(), 40);
  EXPECT_EQ(prompt.shape, "normal");
  const HeadlessDump& viewer = screens[1];
  EXPECT_EQ(viewer.Row(1), ViewerTitleRow("C:\\DOCS\\README.TXT" + Blanks(10)));
  EXPECT_EQ(viewer.Text(2, 3, 5), "Hello");
  EXPECT_EQ(viewer.shape, "hidden");
}

// Any key that ends the field but Esc goes on to the file.
TEST_F(E2eListFile, ExtendedKeysThatEndTheFieldGoOn) {
  for (const char* key : {"Enter", "Up", "Down", "F1", "PgDn"}) {
    const auto run = Run(std::string("\"readme.txt\" ") + key + " screen");
    const auto screens = run.Screens();
    ASSERT_EQ(screens.size(), 1u) << key << ": " << run.err;
    EXPECT_EQ(screens[0].Row(1), ViewerTitleRow("C:\\DOCS\\README.TXT" + Blanks(10))) << key;
    EXPECT_EQ(screens[0].Text(2, 3, 5), "Hello") << key;
  }
}

TEST_F(E2eListFile, MissingFileGetsTheErrorWindowThenTheMenu) {
  const auto run = Run("\"nothere.txt\" Enter screen F1 screen Space");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  const std::string message = "FILE NOT FOUND - PROCEDURE ABORTED!";
  for (const HeadlessDump& s : screens) {  // F1 does not end the wait
    EXPECT_EQ(s.Text(10, 20, 40), "╔" + Repeat("═", 38) + "╗");
    EXPECT_EQ(s.Text(11, 20, 40), "║" + Blanks(38) + "║");
    EXPECT_EQ(s.Text(12, 20, 40), "║" + Blanks(2) + message + Blanks(1) + "║");
    EXPECT_EQ(s.Text(13, 20, 40), "║" + Blanks(38) + "║");
    EXPECT_EQ(s.Text(14, 20, 40), "╚" + Repeat("═", 38) + "╝");
    EXPECT_TRUE(s.AttrBlock(10, 20, 5, 40, 0x4F));
    EXPECT_TRUE(s.AttrBlock(11, 18, 5, 2, 0x07));
    EXPECT_TRUE(s.AttrRun(15, 18, 40, 0x07));
    EXPECT_EQ(s.Row(25), Blanks(26) + "Press any key to continue..." + Blanks(26));
    EXPECT_TRUE(s.AttrRun(25, 1, 13, 0x30));
    EXPECT_TRUE(s.AttrRun(25, 14, 53, 0x3F));
    EXPECT_TRUE(s.AttrRun(25, 67, 14, 0x30));
  }
  const HeadlessDump& back = run.End();
  EXPECT_EQ(back.Text(5, 46, 22), "│ List / File Window │");
  for (int row = 10; row <= 15; ++row) EXPECT_EQ(back.Text(row, 18, 42), Blanks(42)) << row;
  EXPECT_TRUE(back.AttrBlock(10, 18, 6, 42, 0x17));
  EXPECT_TRUE(back.AttrRun(25, 1, 80, 0x30));
}

// Esc in the field and Esc in the picker both end the item without a
// word: the same screen as Esc at once.
TEST_F(E2eListFile, EscInTheFieldOrThePickerEndsQuietly) {
  const auto field = Run("\"abc\" Esc");
  const auto picker = Run("Enter Esc");
  const auto parent = Run("Enter Down Down Down Enter Esc");
  for (const SpawnedRun* run : {&field, &picker, &parent}) {
    ASSERT_TRUE(run->End().end) << run->err;
    EXPECT_EQ(run->End().rows, field.End().rows);
    EXPECT_EQ(run->End().attrs, field.End().attrs);
  }
  const HeadlessDump& back = field.End();
  EXPECT_EQ(back.Text(5, 46, 22), "│ List / File Window │");
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(back.Text(row, 2, 42), Blanks(42)) << row;
  EXPECT_TRUE(back.AttrBlock(3, 2, 21, 42, 0x17));
  EXPECT_EQ(back.shape, "hidden");
}

// Host names that are no 8.3 names show, and open, under their aliases;
// what is neither file nor directory is not offered.
TEST(E2eHostNames, PickerOffersAliasesAndOpensThem) {
  TempTree tree;
  tree.File("a long name.txt", "LONG\r\n");
  tree.File("z.txt", "Z\r\n");
  tree.Fifo("pipe");
  tree.Symlink("broken", "nowhere");
  const auto run = SpawnHeadless({"--drive", tree.root(), "--attrs"},
                                 std::string(testing::kToListFile) + "Enter screen Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  EXPECT_EQ(screens[0].Text(5, 10, 16), PickerTop());
  EXPECT_EQ(screens[0].Text(6, 10, 16), PickerRow("ALONGN~1.TXT"));
  EXPECT_EQ(screens[0].Text(7, 10, 16), PickerRow("Z       .TXT"));
  EXPECT_EQ(screens[0].Text(8, 10, 16), PickerBottom());
  EXPECT_EQ(screens[1].Row(1), ViewerTitleRow("C:\\ALONGN~1.TXT"));
  EXPECT_EQ(screens[1].Text(2, 3, 5), "LONG ");
}

// A host name in UTF-8 whose letters code page 437 has shows as its 8.3
// name in those letters; picked, or typed in either case, it opens the
// host file, whose UTF-8 text shows as its letters.
class E2eCp437Names : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("r\xC3\xA9sum\xC3\xA9.txt",
              "Caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9 Stra\xC3\x9F"
              "e\r\n");
    tree.File("z.txt", "Z\r\n");
  }
  SpawnedRun Run(const std::string& script) {
    return SpawnHeadless({"--drive", tree.root(), "--attrs"}, std::string(testing::kToListFile) + script);
  }
  TempTree tree;
};

TEST_F(E2eCp437Names, PickedTheNameOpensTheHostFile) {
  const auto run = Run("Enter screen Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  EXPECT_EQ(screens[0].Text(6, 10, 16), "║ RÉSUMÉ  .TXT ║");
  EXPECT_EQ(screens[0].Text(7, 10, 16), PickerRow("Z       .TXT"));
  const std::string title = "C:\\RÉSUMÉ  .TXT";  // 15 characters
  EXPECT_EQ(screens[1].Row(1), Blanks(2) + "LIST DEMO" + Blanks(80 - 2 - 9 - 2 - 15) + title + Blanks(2));
  EXPECT_EQ(screens[1].Text(2, 3, 24), "Café naïve résumé Straße");
}

TEST_F(E2eCp437Names, TypedTheNameOpensTheHostFile) {
  for (const char* typed : {"RÉSUMÉ.TXT", "résumé.txt"}) {
    const auto run = Run("\"" + std::string(typed) + "\" Enter screen");
    const auto screens = run.Screens();
    ASSERT_EQ(screens.size(), 1u) << typed << ": " << run.err;
    EXPECT_EQ(screens[0].Text(2, 3, 24), "Café naïve résumé Straße") << typed;
  }
}

// DOS names directories in at most 67 characters. From a directory whose
// path takes 66, a subdirectory cannot be named: cut to 67 its path would
// name other entries of the directory above. It counts as a directory that
// cannot be listed, while a file there can still be chosen.
class E2eDeepPicker : public ::testing::Test {
 protected:
  // C:\AAAAAAAA\...\GGGGGGGG\ is 66 characters.
  static constexpr const char* kDeep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG";
  void SetUp() override {
    tree.Dir(std::string(kDeep) + "/HHHHHHHH");
    tree.File(std::string(kDeep) + "/HHHHHHHH/IN.TXT", "IN\r\n");
    tree.File(std::string(kDeep) + "/HX.TXT", "HX\r\n");
    tree.File(std::string(kDeep) + "/OTHER.TXT", "OTHER\r\n");
  }
  SpawnedRun Run(const std::string& script) {
    return SpawnHeadless(
        {"--drive", tree.root(), "--cwd",
         "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG", "--attrs"},
        std::string(testing::kToListFile) + script);
  }
  TempTree tree;
};

TEST_F(E2eDeepPicker, ASubdirectoryPastTheLimitEndsThePickerQuietly) {
  const auto run = Run("Enter screen Down Down Down Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  EXPECT_EQ(screens[0].Text(6, 10, 16), PickerRow("HX      .TXT"));
  EXPECT_EQ(screens[0].Text(7, 10, 16), PickerRow("OTHER   .TXT"));
  EXPECT_EQ(screens[0].Text(8, 10, 16), PickerRow("..\\"));
  EXPECT_EQ(screens[0].Text(9, 10, 16), PickerRow("HHHHHHHH\\"));
  // No listing of HHHHHHHH and no other listing: the Demos menu again.
  const HeadlessDump& back = screens[1];
  EXPECT_EQ(back.Text(5, 46, 22), "│ List / File Window │");
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(back.Text(row, 2, 42), Blanks(42)) << row;
}

TEST_F(E2eDeepPicker, AFileAtTheLimitIsShown) {
  const auto run = Run("Enter Down Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const std::string path =
      "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\OTHER   .TXT";
  // 78 characters: the title starts in column 1, over "LIST DEMO".
  EXPECT_EQ(screens[0].Row(1), path + Blanks(2));
  EXPECT_EQ(screens[0].Text(2, 3, 6), "OTHER ");
}

// A typed name there expands to 66 + 20 characters, cut to 79: as a title
// it would start left of the screen. It keeps to the row, losing blanks.
TEST_F(E2eDeepPicker, ALongTitleLosesTheFieldsBlanksToStayOnTheRow) {
  const auto run = Run("\"hx.txt\" Enter screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const std::string path = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HX.TXT";
  EXPECT_EQ(screens[0].Row(1), path + Blanks(6) + Blanks(2));
  EXPECT_EQ(screens[0].Text(2, 3, 3), "HX ");
}

// What the viewer shows of a file, after End: the lines from row 2 and
// the bar on the last of them.
struct ContentCase {
  const char* label;
  std::string content;
  std::vector<std::string> lines;
};
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.label; }

class E2eViewerContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(E2eViewerContent, ShowsTheLinesAndEndsOnTheLast) {
  const ContentCase& c = GetParam();
  TempTree tree;
  tree.File("TEXT.TXT", c.content);
  const auto run = SpawnHeadless({"--drive", tree.root(), "--attrs"},
                                 std::string(testing::kToListFile) + "\"text.txt\" Enter End screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  EXPECT_EQ(s.Row(1), ViewerTitleRow("C:\\TEXT.TXT" + Blanks(12)));
  const int count = static_cast<int>(c.lines.size());
  for (int i = 0; i < 23; ++i) {
    const int row = 2 + i;
    const std::string line = i < count ? c.lines[static_cast<size_t>(i)] : "";
    EXPECT_EQ(s.Row(row), Blanks(2) + line + Blanks(78 - static_cast<int>(line.size()))) << "row " << row;
    EXPECT_TRUE(s.AttrRun(row, 2, 78, row == count + 1 ? 0x70 : 0x07));
  }
}

const std::string a76(76, 'a'), c76(76, 'c'), d76(76, 'd');

INSTANTIATE_TEST_SUITE_P(
    Files, E2eViewerContent,
    ::testing::Values(ContentCase{"crlf", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
                      // Host text files end lines with LF alone; they read as lines too.
                      ContentCase{"lf", "ONE\nTWO\n", {"ONE", "TWO"}},
                      ContentCase{"no_end_of_line", "ONE\r\nTWO", {"ONE", "TWO"}},
                      ContentCase{"empty_lines", "A\r\n\r\nB\r\n", {"A", "", "B"}},
                      ContentCase{"empty_file", "", {""}},
                      ContentCase{"exactly_76", a76 + "\r\nEND\r\n", {a76, "END"}},
                      ContentCase{"77_and_200",
                                  a76 + "b\r\n" + c76 + d76 + std::string(48, 'e') + "\r\nEND\r\n",
                                  {a76, "b", c76, d76, "END"}},
                      ContentCase{"ctrl_z_ends_the_text",
                                  "ONE\r\nTWO\x1A"
                                  "GONE\r\n",
                                  {"ONE", "TWO"}}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qx415
