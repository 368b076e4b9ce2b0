#include <qx415/dosinfo/text_file.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/machine/machine.h>
#include "machine/dos/dos_state.h"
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

// Lines of 254 characters of `c` and a line end each, as many as fill
// the first `bytes` bytes of the file (a multiple of 256).
std::string FullLines(size_t bytes, char c) {
  std::string out;
  while (out.size() < bytes) out += std::string(254, c) + "\r\n";
  return out;
}
std::vector<std::string> LinesOf(size_t bytes, char c) {
  return std::vector<std::string>(bytes / 256, std::string(254, c));
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(TextFileTest, LinesEndAtCarriageReturnsAndLineFeeds) {
  const std::string a255(255, 'a');
  // The text before the last line of the first buffer.
  const size_t before_last = kTextBufferSize - 256;
  const std::string b_lines = FullLines(before_last, 'b');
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
      {"crlf across buffers", b_lines + "\r\n" + std::string(253, 'c') + "\r\nE",
       Join(LinesOf(before_last, 'b'), {"", std::string(253, 'c'), "E"})},
      {"crlf across buffers after a long line", b_lines + std::string(255, 'c') + "\r\nE",
       Join(LinesOf(before_last, 'b'), {std::string(255, 'c'), "E"})},
      {"tabs stay", "a\tb\r\n", {"a\tb"}},
  };
  for (const auto& c : cases) {
    tree.File("t.txt", c.content);
    EXPECT_EQ(ReadAll("C:\\T.TXT"), c.lines) << c.title;
  }
}

// Host text in UTF-8 comes as code page 437, one byte a character; the
// expected bytes are CP437's own (82h é, 8Bh ï, E1h ß, C9h ╔ ...).
TEST_F(TextFileTest, Utf8TextComesAsCodePage437) {
  const std::string e255(255, '\x82');
  std::string e300;
  for (int i = 0; i < 300; ++i) e300 += "\xC3\xA9";
  const size_t before_last = kTextBufferSize - 256;
  const std::string a_lines = FullLines(before_last, 'a');
  const LinesCase cases[] = {
      {"accented letters",
       "Caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9 Stra\xC3\x9F"
       "e\r\n",
       {"Caf\x82 na\x8Bve r\x82sum\x82 Stra\xE1"
        "e"}},
      {"the same in Latin-1: byte for byte",
       "Caf\xE9 na\xEFve r\xE9sum\xE9 Stra\xDF"
       "e\r\n",
       {"Caf\xE9 na\xEFve r\xE9sum\xE9 Stra\xDF"
        "e"}},
      {"box and block characters",
       "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x96\x88\xE2\x96\x91\n",
       {"\xC9\xCD\xBB \xDB\xB0"}},
      {"characters the PC lacks",
       "\xE2\x82\xAC"
       "5 \xE2\x80\x94 ok \xE2\x9C\x93 \xF0\x9F\x98\x80!\n",
       {"?5 ? ok ? ?!"}},
      {"a byte-order mark is dropped",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9\r\nx",
       {"Caf\x82", "x"}},
      {"a byte-order mark before plain ASCII",
       "\xEF\xBB\xBF"
       "abc",
       {"abc"}},
      {"a character cut at the end", "na\xC3\xAFve\r\nCaf\xE2\x82", {"na\x8Bve", "Caf?"}},
      {"a two-byte character cut at the end", "Caf\xC3", {"Caf?"}},
      {"one byte that is no UTF-8: all byte for byte", "\xC3\xA9 ok \xFF\n", {"\xC3\xA9 ok \xFF"}},
      {"an overlong form is no UTF-8", "\xC3\xA9\xC0\xAF", {"\xC3\xA9\xC0\xAF"}},
      {"a surrogate is no UTF-8", "\xC3\xA9\xED\xA0\x80", {"\xC3\xA9\xED\xA0\x80"}},
      {"lengths count characters", e300 + "\r\nEND", {e255, "END"}},
      // é takes the last byte of the first buffer and the first of the next.
      {"a character across buffers", a_lines + std::string(255, 'c') + "\xC3\xA9\r\n",
       Join(LinesOf(before_last, 'a'), {std::string(255, 'c')})},
      {"a character across buffers in a line kept", a_lines + "\r\n" + std::string(253, 'c') + "\xC3\xA9\r\n",
       Join(LinesOf(before_last, 'a'), {"", std::string(253, 'c') + "\x82"})},
      {"only what comes before Ctrl-Z counts", "\xC3\xA9\x1A\xFF", {"\x82"}},
      {"symbols of the PC's low characters", "\xE2\x98\xBA \xE2\x86\x92\n", {"\x01 \x1A"}},
  };
  for (const auto& c : cases) {
    tree.File("t.txt", c.content);
    EXPECT_EQ(ReadAll("C:\\T.TXT"), c.lines) << c.title;
  }
}

// Found by fuzzing: a character that a Ctrl-Z cut short came as the glyph
// of its first byte (F3h); the end of the data cuts it as the end of the
// file does.
TEST_F(TextFileTest, CharacterThatCtrlZCutsShortIsAStandIn) {
  std::ifstream in(std::string(QX415_SOURCE_DIR) + "/tests/dosinfo/reproducers/utf8-cut-by-ctrl-z.txt",
                   std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.substr(0, 10), ")b\n\rk:ae\xF3\x99");
  tree.File("t.txt", bytes);
  EXPECT_EQ(ReadAll("T.TXT"), (std::vector<std::string>{")b", "", "k:ae?"}));
  tree.File("t.txt", "Caf\xC3\x1A");
  EXPECT_EQ(ReadAll("T.TXT"), (std::vector<std::string>{"Caf?"}));
}

// The text layer reads UTF-8; DOS itself hands out a file's bytes.
TEST_F(TextFileTest, DosReadsOfAUtf8FileGiveItsBytes) {
  tree.File("t.txt", "Caf\xC3\xA9");
  uint16_t handle = 0;
  ASSERT_EQ(m.machine().dos().OpenFile("T.TXT", 0, handle), 0);
  uint8_t bytes[8] = {};
  uint16_t got = 0;
  ASSERT_EQ(m.machine().dos().ReadFile(handle, bytes, sizeof bytes, got), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), got), "Caf\xC3\xA9");
  m.machine().dos().CloseFile(handle);
}

// The rest of a line too long to keep is skipped a buffer at a time, up
// to its end wherever that falls, and the file is read in whole buffers:
// a line of a megabyte costs a DOS read per buffer, not per byte.
TEST_F(TextFileTest, LongLinesAreSkippedInWholeBuffers) {
  const size_t mb = size_t{1} << 20;
  const std::string a255(255, 'a');
  const LinesCase cases[] = {
      {"a megabyte, then a line", std::string(mb, 'a') + "\r\nEND", {a255, "END"}},
      {"its end the last byte of a buffer",
       std::string(4 * kTextBufferSize - 1, 'a') + "\nEND",
       {a255, "END"}},
      {"its carriage return ending a buffer",
       std::string(4 * kTextBufferSize - 1, 'a') + "\r\nEND",
       {a255, "END"}},
      {"a line feed alone", std::string(mb, 'a') + "\n\nEND", {a255, "", "END"}},
      {"a Ctrl-Z in the part skipped", std::string(mb, 'a') + "\x1A\r\nEND", {a255}},
      {"UTF-8 is skipped the same",
       "\xC3\xA9" + std::string(mb, 'a') + "\xC3\xA9\r\n\xC3\xA9",
       {"\x82" + std::string(254, 'a'), "\x82"}},
      {"no end at all", std::string(mb, '\0'), {std::string(255, '\0')}},
  };
  for (const auto& c : cases) {
    tree.File("t.txt", c.content);
    int reads = 0;
    bool whole_buffers = true;
    m.machine().on_interrupt = [&](uint8_t number, const Registers& r) {
      if (number != 0x21 || r.ah() != 0x3F) return;
      ++reads;
      whole_buffers = whole_buffers && r.cx == kTextBufferSize;
    };
    EXPECT_EQ(ReadAll("C:\\T.TXT"), c.lines) << c.title;
    m.machine().on_interrupt = nullptr;
    // The look at the encoding reads up to a megabyte first.
    const size_t buffers = (c.content.size() + kTextBufferSize - 1) / kTextBufferSize;
    EXPECT_LE(reads, static_cast<int>(2 * buffers + 2)) << c.title;
    EXPECT_TRUE(whole_buffers) << c.title;
  }
}

TEST_F(TextFileTest, NamesWithBlanksOpenTheFile) {
  tree.File("readme.txt", "X\r\n");
  for (const char* name : {"README.TXT          ", "C:\\README  .TXT", "readme.txt", "\\readme.txtxx"}) {
    int16_t error = -1;
    EXPECT_EQ(ReadAll(name, &error), std::vector<std::string>{"X"}) << name;
    EXPECT_EQ(error, 0) << name;
  }
}

TEST_F(TextFileTest, FilesThatCannotBeReadGiveDosErrorsAndEndTheLoop) {
  if (!TempTree::kPosixEntries) GTEST_SKIP() << "no FIFOs and links here";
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
