// The DOS Utilities item run through qx415-headless on a host directory
// as drive C:: the explanation, then the page of figures with the files
// of the current directory.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/demo_keys.h"
#include "support/spawn_headless.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

using testing::Blanks;
using testing::HeadlessDump;
using testing::SpawnHeadless;
using testing::TempTree;

// A screen row of the window: its blank frame column, then text from
// interior column 1 (screen column 2).
std::string PageRow(const std::string& text) {
  return " " + text + Blanks(79 - static_cast<int>(text.size()));
}

// Checks a figure row: the 22-character label from screen column 2, the
// number right-aligned in screen columns 24 to 43 (interior 23 to 42) and
// nothing after it. Gives the number, or -2 when the row is malformed.
int64_t Figure(const HeadlessDump& d, int row, const std::string& label) {
  EXPECT_EQ(d.Text(row, 1, 23), " " + label) << "row " << row;
  EXPECT_EQ(d.Text(row, 44, 37), Blanks(37)) << "row " << row;
  const std::string field = d.Text(row, 24, 20);
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) {
    ADD_FAILURE() << "row " << row << ": no figure";
    return -2;
  }
  const std::string number = field.substr(first);
  const size_t digits = number[0] == '-' ? 1 : 0;
  if (number.size() == digits || number.find_first_not_of("0123456789", digits) != std::string::npos) {
    ADD_FAILURE() << "row " << row << ": \"" << field << "\" is not a right-aligned number";
    return -2;
  }
  return std::stoll(number);
}

const char* const kExplanation[] = {
    "      The following is a sampling of the DOS functions available",
    "      in QX415.  For a better understanding of how to use the",
    "      information returned by these functions consult any of the",
    "      reference books on DOS interrupts.  You must have a good",
    "      understanding of DOS interrupts to take full advantage of",
    "      these utilities.",
};

const std::string kPrompt = Blanks(26) + "Press any key to continue..." + Blanks(26);

TEST(E2eDosPage, ExplanationThenFiguresThenTheMenuAgain) {
  TempTree tree;
  tree.Dir("DOCS");
  tree.File("DOCS/ONE.TXT", "1");
  const auto run = SpawnHeadless({"--drive", tree.root(), "--cwd", "\\DOCS", "--attrs"},
                                 std::string(testing::kToDosPage) + "screen Right screen Space Space");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 2u) << run.err;
  for (const HeadlessDump& s : screens) {  // an arrow key does not end the wait
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(s.Row(row), Blanks(80)) << row;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Row(5 + i), PageRow(kExplanation[i])) << 5 + i;
    for (int row = 11; row <= 24; ++row) EXPECT_EQ(s.Row(row), Blanks(80)) << row;
    EXPECT_TRUE(s.AttrBlock(1, 1, 24, 80, 0x17));
    EXPECT_EQ(s.Row(25), kPrompt);
    EXPECT_TRUE(s.AttrRun(25, 1, 13, 0x30));
    EXPECT_TRUE(s.AttrRun(25, 14, 53, 0x3F));
    EXPECT_TRUE(s.AttrRun(25, 67, 14, 0x30));
    EXPECT_EQ(s.shape, "hidden");
  }
  // The second key closes the page: the bar and the Demos pull-down again.
  const HeadlessDump& back = run.End();
  EXPECT_EQ(back.Text(6, 46, 22), "│ DOS Utilities      │");
  EXPECT_TRUE(back.AttrRun(6, 48, 18, 0x07));
  EXPECT_EQ(back.Text(1, 52, 5), "Demos");
  EXPECT_EQ(back.Text(25, 14, 53), "Use arrow keys to change selection - Return to select");
  EXPECT_TRUE(back.AttrRun(25, 1, 80, 0x30));
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(back.Text(row, 2, 42), Blanks(42)) << row;
}

// The file rows of the page: names 13 columns apart, six to a row, and the
// gap before the version line.
struct FilesCase {
  const char* label;
  std::vector<const char*> files;
  std::vector<std::string> name_rows;  // screen rows 8 onwards, up to the version line
};
void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.label; }

class E2eDosPageFiles : public ::testing::TestWithParam<FilesCase> {};

const std::string kSixNames =
    "ALPHA   .TXT B       .C   CHARLIE      DELTA   .DOC ECHO    .BAT FOXTROT .EXE ";

TEST_P(E2eDosPageFiles, ListsOrdinaryFilesSixToARow) {
  const FilesCase& c = GetParam();
  TempTree tree;
  tree.Dir("DOCS");
  tree.Dir("DOCS/SUBDIR");                  // directories are not listed
  tree.File("DOCS/.hidden", "not listed");  // nor are hidden files
  for (const char* f : c.files) tree.File(std::string("DOCS/") + f, "x");
  const auto run = SpawnHeadless({"--drive", tree.root(), "--cwd", "\\DOCS", "--attrs"},
                                 std::string(testing::kToDosPage) + "Space screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  EXPECT_EQ(s.Row(1), Blanks(80));
  EXPECT_EQ(s.Row(2), PageRow(" THE DEFAULT DRIVE IS C:"));
  EXPECT_EQ(s.Row(3), Blanks(80));
  EXPECT_EQ(s.Row(4), PageRow(" THE CURRENT DIRECTORY PATH IS C:\\DOCS\\"));
  EXPECT_EQ(s.Row(5), Blanks(80));
  EXPECT_EQ(s.Row(6), PageRow(" FILES in THIS DIRECTORY ARE:"));
  EXPECT_EQ(s.Row(7), Blanks(80));
  int row = 8;
  for (const std::string& names : c.name_rows) {
    EXPECT_EQ(s.Row(row), PageRow(names)) << "row " << row;
    ++row;
  }
  EXPECT_EQ(s.Row(row), PageRow(" THE CURRENT DOS VERSION IS 6.22"));
  const int64_t size = Figure(s, row + 1, " CURRENT DISK SIZE    ");
  const int64_t free = Figure(s, row + 2, " DISK SPACE AVAILABLE ");
  EXPECT_EQ(Figure(s, row + 3, " CONV MEMORY SIZE     "), 640 * 1024);
  EXPECT_EQ(s.Text(row + 3, 24, 20), Blanks(14) + "655360");
  const int64_t heap = Figure(s, row + 4, " AVAILABLE MEMORY     ");
  EXPECT_GE(size, 0);  // 0 where the host tells nothing of its disk
  EXPECT_GE(free, 0);
  EXPECT_LE(free, size);
  EXPECT_GT(heap, 0);
  EXPECT_LT(heap, 640 * 1024);
  for (int r = row + 5; r <= 24; ++r) EXPECT_EQ(s.Row(r), Blanks(80)) << "row " << r;
  EXPECT_TRUE(s.AttrBlock(1, 1, 24, 80, 0x17));
  EXPECT_EQ(s.Row(25), kPrompt);
}

INSTANTIATE_TEST_SUITE_P(
    Directories, E2eDosPageFiles,
    ::testing::Values(
        FilesCase{"seven",
                  {"alpha.txt", "b.c", "charlie", "delta.doc", "echo.bat", "foxtrot.exe", "golf.h"},
                  {kSixNames, "GOLF    .H   ", ""}},
        // A full row moves the console on by itself: two empty rows follow.
        FilesCase{"six",
                  {"alpha.txt", "b.c", "charlie", "delta.doc", "echo.bat", "foxtrot.exe"},
                  {kSixNames, "", ""}},
        FilesCase{"one", {"alpha.txt"}, {"ALPHA   .TXT ", ""}}, FilesCase{"none", {}, {"", ""}}),
    [](const ::testing::TestParamInfo<FilesCase>& info) { return std::string(info.param.label); });

// 72 files fill twelve rows; the page then runs four rows past the window
// and scrolls: drive and directory go out of sight, the heading is on the
// top row and the figures end at the bottom, above the last line break.
TEST(E2eDosPage, ManyFilesScrollThePage) {
  TempTree tree;
  tree.Dir("DOCS");
  for (int i = 1; i <= 72; ++i) tree.File("DOCS/N" + std::to_string(100 + i) + ".TXT", "x");
  const auto run = SpawnHeadless({"--drive", tree.root(), "--cwd", "\\DOCS", "--attrs"},
                                 std::string(testing::kToDosPage) + "Space screen");
  const auto screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u) << run.err;
  const HeadlessDump& s = screens[0];
  EXPECT_EQ(s.Row(1), Blanks(80));
  EXPECT_EQ(s.Row(2), PageRow(" FILES in THIS DIRECTORY ARE:"));
  EXPECT_EQ(s.Row(3), Blanks(80));
  for (int r = 0; r < 12; ++r) {
    std::string names;
    for (int i = 1; i <= 6; ++i) names += "N" + std::to_string(100 + r * 6 + i) + "    .TXT ";
    EXPECT_EQ(s.Row(4 + r), PageRow(names)) << "row " << 4 + r;
  }
  EXPECT_EQ(s.Row(16), Blanks(80));
  EXPECT_EQ(s.Row(17), Blanks(80));
  EXPECT_EQ(s.Row(18), PageRow(" THE CURRENT DOS VERSION IS 6.22"));
  Figure(s, 19, " CURRENT DISK SIZE    ");
  Figure(s, 20, " DISK SPACE AVAILABLE ");
  EXPECT_EQ(Figure(s, 21, " CONV MEMORY SIZE     "), 655360);
  Figure(s, 22, " AVAILABLE MEMORY     ");
  EXPECT_EQ(s.Row(23), Blanks(80));
  EXPECT_EQ(s.Row(24), Blanks(80));
  EXPECT_TRUE(s.AttrBlock(1, 1, 24, 80, 0x17));
}

// The free heap on the page after another demonstration has run: every
// window, list line and picker entry it took has been given back.
struct AfterCase {
  const char* label;
  const char* keys;  // in the Demos pull-down, before its DOS Utilities item
};
void PrintTo(const AfterCase& c, std::ostream* os) { *os << c.label; }

class E2eDosPageHeap : public ::testing::TestWithParam<AfterCase> {};

int64_t FreeHeapShown(const testing::SpawnedRun& run) {
  const auto screens = run.Screens();
  if (screens.empty()) {
    ADD_FAILURE() << "no screen; " << run.err;
    return -2;
  }
  const int row = screens.back().FindRow(" AVAILABLE MEMORY ");
  if (row == 0) {
    ADD_FAILURE() << "no AVAILABLE MEMORY line";
    return -2;
  }
  return Figure(screens.back(), row, " AVAILABLE MEMORY     ");
}

TEST_P(E2eDosPageHeap, IsWhatItWasAtTheStart) {
  TempTree tree;
  std::string big;
  for (int i = 1; i <= 2100; ++i) big += "LINE " + std::to_string(i) + std::string(90, '.') + "\r\n";
  tree.File("BIG.TXT", big);
  tree.Dir("SUB");
  tree.File("SUB/A.TXT", "A\r\n");
  const std::vector<std::string> options = {"--drive", tree.root()};
  const auto fresh = SpawnHeadless(options, std::string(testing::kToDosPage) + "Space screen");
  const auto after =
      SpawnHeadless(options, std::string(testing::kToDemos) + GetParam().keys + " \"d\" Space screen");
  EXPECT_EQ(FreeHeapShown(after), FreeHeapShown(fresh));
}

INSTANTIATE_TEST_SUITE_P(
    Demonstrations, E2eDosPageHeap,
    ::testing::Values(AfterCase{"viewer_of_a_long_file", "\"l\" \"big.txt\" Enter PgDn End Esc"},
                      AfterCase{"picker_in_two_directories",
                                "\"l\" Enter Down Enter Down Enter Down Enter Enter Esc"},
                      AfterCase{"picker_left_with_esc", "\"l\" Enter Down Enter Esc"},
                      AfterCase{"missing_file", "\"l\" \"none.txt\" Enter Space"},
                      AfterCase{"payment_help_and_calculator", "\"f\" F5 \"7\" Esc F1 Space F2 Space Esc"},
                      AfterCase{"dos_page_itself", "\"d\" Space Space"}),
    [](const ::testing::TestParamInfo<AfterCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qx415
