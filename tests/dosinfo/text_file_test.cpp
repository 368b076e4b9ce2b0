#include <qx415/dosinfo/text_file.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include "machine/dos/dos_state.h"
#include <qx415/machine/machine.h>
#include "support/temp_tree.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TempTree;
using testing::TestMachine;

class TextFileTest : public ::testing::Test {
 protected:
  TextFileTest() : m(Profile().WithDrive(tree.root())) {}

  // Reads the file as the viewer does: a line per read that reports no
  // error, until the end-of-file test is true.
  std::vector<std::string> ReadAll(const std::string& name, int16_t* open_error = nullptr) {
    std::vector<std::string> lines;
    TextFile f;
    Assign(f, name);
    Reset(f);
    const int16_t opened = IOResult();
    if (open_error) *open_error = opened;
    int guard = 0;
    do {
      std::string line;
      ReadLn(f, line);
      if (IOResult() == 0) lines.push_back(line);
    } while (!Eof(f) && ++guard < 10000);
    Close(f);
    IOResult();
    return lines;
  }

  TempTree tree;
  TestMachine m;
};

struct LinesCase {
  const char* title;
  std::string content;
  std::vector<std::string> lines;
};

TEST_F(TextFileTest, LinesEndAtCarriageReturnsAndLineFeeds) {
  const std::string a255(255, 'a');
  const std::string b200(200, 'b'), c200(200, 'c'), d107(107, 'd');
  const LinesCase cases[] = {
      {"empty", "", {""}},
      {"crlf", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"cr", "ONE\rTWO", {"ONE", "TWO"}},
      {"lf", "ONE\nTWO\n", {"ONE", "TWO"}},
      {"blank lines", "A\r\r\nB\n\nC", {"A", "", "B", "", "C"}},
      {"lf then cr", "A\n\rB", {"A", "", "B"}},
      {"ctrl-z",
       "AB\x1A"
       "CD\r\nEF",
       {"AB"}},
      {"ctrl-z alone", "\x1A", {""}},
      {"ctrl-z after a line", "AB\r\n\x1A", {"AB"}},
      {"long line", std::string(300, 'a') + "\r\nEND", {a255, "END"}},
      {"long line with lf", std::string(256, 'a') + "\nEND\n", {a255, "END"}},
      {"exactly 255", a255 + "\r\n", {a255}},
      // The carriage return is the last byte of the first buffer, the line
      // feed the first of the next.
      {"crlf across buffers",
       b200 + "\r\n" + c200 + "\r\n" + d107 + "\r\nE",
       {b200, c200, d107, "E"}},
      {"tabs stay", "a\tb\r\n", {"a\tb"}},
  };
  for (const auto& c : cases) {
    tree.File("t.txt", c.content);
    EXPECT_EQ(ReadAll("C:\\T.TXT"), c.lines) << c.title;
  }
}

TEST_F(TextFileTest, NamesWithBlanksOpenTheFile) {
  tree.File("readme.txt", "X\r\n");
  for (const char* name :
       {"README.TXT          ", "C:\\README  .TXT", "readme.txt", "\\readme.txtxx"}) {
    int16_t error = -1;
    EXPECT_EQ(ReadAll(name, &error), std::vector<std::string>{"X"}) << name;
    EXPECT_EQ(error, 0) << name;
  }
}

TEST_F(TextFileTest, FilesThatCannotBeReadGiveDosErrorsAndEndTheLoop) {
  tree.Dir("dir");
  tree.Fifo("pipe");
  tree.Symlink("dangling", "nowhere");
  const struct {
    const char* name;
    int16_t error;
  } cases[] = {{"MISSING.TXT", 2}, {"C:\\NOPE\\A.TXT", 3}, {"DIR", 5}, {"PIPE", 5},
               {"DANGLING", 5},    {"A:\\X.TXT", 3},       {"", 2},    {"*.*", 2}};
  for (const auto& c : cases) {
    int16_t error = 0;
    // Nothing is read, so the loop's one read reports "not open".
    EXPECT_EQ(ReadAll(c.name, &error), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST_F(TextFileTest, AClosedFileReportsNotOpen) {
  TextFile f;
  Assign(f, "X");
  std::string line = "old";
  ReadLn(f, line);
  EXPECT_EQ(IOResult(), kFileNotOpen);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(Eof(f));
  EXPECT_EQ(IOResult(), kFileNotOpen);
  EXPECT_EQ(IOResult(), 0);  // read once, then cleared
  Close(f);
  EXPECT_EQ(IOResult(), kFileNotOpen);
}

TEST_F(TextFileTest, ReadingTakesNoHeapAndLeavesNoHandleOpen) {
  tree.File("a.txt", std::string(5000, 'x') + "\r\n");
  const int32_t free_before = MemAvail();
  for (int i = 0; i < 30; ++i) ASSERT_EQ(ReadAll("A.TXT").size(), 1u);
  EXPECT_EQ(MemAvail(), free_before);
  EXPECT_EQ(m.machine().dos().OpenFileCount(), 0u);
}

TEST_F(TextFileTest, ResetStartsAgainFromTheTop) {
  tree.File("a.txt", "ONE\r\nTWO\r\n");
  TextFile f;
  Assign(f, "A.TXT");
  Reset(f);
  std::string line;
  ReadLn(f, line);
  ReadLn(f, line);
  EXPECT_EQ(line, "TWO");
  EXPECT_TRUE(Eof(f));
  ReadLn(f, line);
  EXPECT_EQ(line, "");  // reading at the end gives an empty line
  EXPECT_EQ(IOResult(), 0);
  Reset(f);
  ReadLn(f, line);
  EXPECT_EQ(line, "ONE");
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(m.machine().dos().OpenFileCount(), 0u);
}

}  // namespace
}  // namespace qx415
