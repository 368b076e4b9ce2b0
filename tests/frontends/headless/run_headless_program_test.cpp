/*
 * Runs small programs on the headless machine inside the test process and checks how each run ends
 * and what it shows. RunProgram parses a script into events, passes them with a program to
 * RunHeadlessProgram, collects the dump text through a callback and splits it into dumps that can
 * be read by row and column. The programs start with ConsoleStartup and reach their machine
 * through Machine::Current(). Later tests go through HeadlessMain, which adds arguments, streams
 * and the program's name, and compare what it writes to each stream.
 */
#include <qx415/frontends/headless/headless_run.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <qx415/machine/machine.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include "support/case_names.h"
#include "support/spawn_headless.h"

namespace qx415 {
namespace {

// Programs for the runner, each the whole of a run.

void EndsAfterOneKey() {
  ConsoleStartup();
  ReadKeyChar();
}

void HaltsWithSeven() {
  ConsoleStartup();
  ReadKeyChar();
  Machine::Current().Halt(7);
}

void HaltsWith300() {
  ConsoleStartup();
  // An exit status keeps one byte, so 300 must come out as 300 - 256 = 44.
  Machine::Current().Halt(300);
}

void RunsOutOfHeap() {
  ConsoleStartup();
  // Asks for 1048575 bytes, one less than 1 MiB, which the heap cannot give. The run must then end
  // with status 203.
  Machine::Current().HeapGet(0xFFFFF);
}

void SaysGoodbye() { PutStr(1, 1, "goodbye", 0x07); }
void EndsThroughTheExitChain() {
  ConsoleStartup();
  // The procedure is only registered here. It runs when the program returns after its key, and its
  // text then has to be in the end dump.
  Machine::Current().set_exit_proc(SaysGoodbye);
  ReadKeyChar();
}

void BreaksDown() {
  ConsoleStartup();
  // A C++ exception is not one of the machine's own ways to end, so the runner has to catch it and
  // report a breakdown.
  throw std::runtime_error("out of sorts");
}

// Writes the characters it reads on row 1, one after the other, until q.
void EchoesUntilQ() {
  ConsoleStartup();
  for (int col = 1;; ++col) {
    const char c = ReadKeyChar();
    // The test comes before the write, so the q never reaches the screen.
    if (c == 'q') return;
    PutStr(1, static_cast<int16_t>(col), std::string(1, c), 0x07);
  }
}

// Shows on row 1 the machine time, in microseconds since it began, of each
// key test it is about to make; q ends it. Writes go straight to memory,
// so only the key tests spend time.
void ShowsItsClock() {
  ConsoleStartup();
  Machine& m = Machine::Current();
  // Taken after ConsoleStartup, so that the first key test shows time 0 whatever the startup
  // spent.
  const uint64_t start = m.Now();
  for (;;) {
    // The blanks cover what the startup left on row 1 behind a short number. A "0" with its six
    // blanks fills the seven columns the test compares.
    const std::string t = std::to_string(m.Now() - start) + "      ";
    // A text cell is two bytes, character first, so i * 2 addresses the characters and leaves the
    // attributes alone.
    for (size_t i = 0; i < t.size(); ++i)
      m.memory().SetByte(kColorTextSegment, static_cast<uint16_t>(i * 2), static_cast<uint8_t>(t[i]));
    // ReadKeyChar is called only when a key is waiting, so the loop never blocks. Keys other than
    // q are read and dropped.
    if (KeyWaiting() && ReadKeyChar() == 'q') return;
  }
}

// Waits like a splash window: up to 25001 key tests, then shows whether a
// key ended the wait and how many tests found none.
void WaitsLikeASplash() {
  ConsoleStartup();
  int n = 0;
  bool key = false;
  for (;;) {
    // The key test comes before the check of the count, so a key seen by the 25001st test, with n
    // at 25000, still ends the wait as "key".
    if (KeyWaiting()) {
      key = true;
      break;
    }
    if (n >= 25000) break;
    ++n;
  }
  std::string shown = (key ? "key " : "none ") + std::to_string(n);
  // A fixed width of 12 covers the older text on the row and lets the tests compare a whole field.
  shown.resize(12, ' ');
  PutStr(1, 1, shown, 0x07);
  // KeyWaiting does not take the key. The same Enter that ended the wait is read here, or, if the
  // count ran out first, the one that comes later.
  ReadKeyChar();
}

void NeverReadsTheMouse() {
  ConsoleStartup();
  for (;;) KeyWaiting();
}

struct ProgramRun {
  HeadlessResult result;
  std::vector<testing::HeadlessDump> dumps;
  std::string out;
};

// Failures here are EXPECTs and do not stop the run. The dumps are split according to
// options.attrs, and an empty problem shows that the output is well formed, which every test using
// this helper checks along the way.
ProgramRun RunProgram(HeadlessProgram program, std::string_view script, HeadlessOptions options = {}) {
  std::vector<ScriptEvent> events;
  const auto error = ParseScript(script, events);
  EXPECT_FALSE(error);
  ProgramRun run;
  run.result = RunHeadlessProgram(
      options, events, [&](const Machine&, const std::string&, const std::string& d) { run.out += d; },
      program);
  std::string problem;
  run.dumps = testing::SplitDumps(run.out, options.attrs, problem);
  EXPECT_EQ(problem, "");
  return run;
}

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct ExitCase {
  const char* name;
  HeadlessProgram program;
  const char* script;
  int exit_code;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitStatus : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatus, IsTheProgramsOrZeroWhenTheScriptRunsOut) {
  const ExitCase& c = GetParam();
  const ProgramRun run = RunProgram(c.program, c.script);
  EXPECT_EQ(run.result.exit_code, c.exit_code);
  // A halt or a run-time error is the program's own ending, so the runner adds no message to its
  // status.
  EXPECT_EQ(run.result.message, "");
  // Has to be an ASSERT, as back() on an empty vector is undefined.
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_TRUE(run.dumps.back().end);
}

// A script that runs out gives 0 even if the program was not done: HaltsWithSeven with an empty
// script is stopped at ReadKeyChar and never reaches its Halt(7). Keys left over when the program
// returns are no error either.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatus,
    ::testing::Values(ExitCase{"returns", EndsAfterOneKey, "Enter", 0},
                      ExitCase{"returns_leaving_keys", EndsAfterOneKey, "Enter Esc Esc", 0},
                      ExitCase{"script_runs_out", EndsAfterOneKey, "", 0},
                      ExitCase{"script_runs_out_after_a_screen", EchoesUntilQ, "\"ab\" screen", 0},
                      ExitCase{"halts", HaltsWithSeven, "Enter", 7},
                      ExitCase{"halts_before_its_script", HaltsWithSeven, "", 0},
                      ExitCase{"keeps_one_byte", HaltsWith300, "", 300 & 0xFF},
                      ExitCase{"runtime_error", RunsOutOfHeap, "", 203}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunHeadlessProgram, NumbersTheScreensAndEndsWithTheLastOne) {
  const ProgramRun run = RunProgram(EchoesUntilQ, "screen \"a\" screen screen \"b\" \"q\"");
  ASSERT_EQ(run.dumps.size(), 4u);
  EXPECT_EQ(run.dumps[0].header, "--- screen 1 cursor=2,1 shape=normal ---");
  EXPECT_EQ(run.dumps[1].number, 2);
  EXPECT_EQ(run.dumps[2].number, 3);
  EXPECT_TRUE(run.dumps[3].end);
  // The startup leaves "C:\>QX415" on row 1. The echo replaces it from the left, so "a" gives
  // "a:\>QX415" and "b" then gives "ab\>QX415".
  EXPECT_EQ(run.dumps[0].Row(1).substr(0, 9), "C:\\>QX415");
  EXPECT_EQ(run.dumps[1].Row(1).substr(0, 9), "a:\\>QX415");
  EXPECT_EQ(run.dumps[3].Row(1).substr(0, 9), "ab\\>QX415");
  EXPECT_EQ(run.dumps[3].Height(), 25);
  EXPECT_EQ(run.dumps[3].Width(), 80);
}

TEST(RunHeadlessProgram, TheExitChainRunsBeforeTheLastDump) {
  const ProgramRun run = RunProgram(EndsThroughTheExitChain, "Enter");
  EXPECT_EQ(run.result.exit_code, 0);
  EXPECT_EQ(run.dumps.back().Text(1, 1, 7), "goodbye");
}

TEST(RunHeadlessProgram, AttrsAddARowOfAttributesToEachRow) {
  HeadlessOptions options;
  options.attrs = true;
  options.profile = Profile::Mono();
  const ProgramRun run = RunProgram(EndsAfterOneKey, "screen Enter", options);
  ASSERT_EQ(run.dumps.size(), 2u);
  for (const auto& d : run.dumps) {
    ASSERT_EQ(d.attrs.size(), 25u);
    std::string grey;
    // Attribute 07 for each of the 80 cells makes a row of 160 hex digits.
    for (int i = 0; i < 80; ++i) grey += "07";
    EXPECT_EQ(d.attrs[0], grey);
    EXPECT_EQ(d.attrs[24], grey);
  }
}

// Each key test spends 100 us, and a wait counts from the test that
// reaches it: the screen after wait:250 shows the test made at 250000 us.
TEST(RunHeadlessProgram, WaitsPassInMachineTime) {
  const ProgramRun run = RunProgram(ShowsItsClock, "screen wait:250 screen wait:1 screen \"q\"");
  ASSERT_EQ(run.dumps.size(), 4u);
  EXPECT_EQ(run.dumps[0].Text(1, 1, 7), "0      ");
  EXPECT_EQ(run.dumps[1].Text(1, 1, 7), "250000 ");
  // The second wait counts on from the first: 250000 + 1000 = 251000 us, ten key tests later.
  EXPECT_EQ(run.dumps[2].Text(1, 1, 7), "251000 ");
}

struct SplashCase {
  const char* script;
  const char* shown;
};
void PrintTo(const SplashCase& c, std::ostream* os) { *os << testing::Quoted(c.script); }

class SplashWait : public ::testing::TestWithParam<SplashCase> {};

// 25001 key tests last 2500.1 ms of machine time.
TEST_P(SplashWait, EndsByAKeyOrByItsCount) {
  // Enter follows the wait in each script. It ends the splash if it comes in time, and otherwise
  // only the final ReadKeyChar.
  const ProgramRun run = RunProgram(WaitsLikeASplash, std::string(GetParam().script) + " Enter");
  std::string shown = GetParam().shown;
  shown.resize(12, ' ');
  EXPECT_EQ(run.dumps.back().Text(1, 1, 12), shown);
}

// At 100 us a test, 1000 ms is 10000 tests without a key, and the next one finds it. After 2500 ms
// the key meets the 25001st and last test and still counts; after 2501 ms the loop has ended by
// its count.
INSTANTIATE_TEST_SUITE_P(Table, SplashWait,
                         ::testing::Values(SplashCase{"", "key 0"}, SplashCase{"wait:1000", "key 10000"},
                                           SplashCase{"wait:2500", "key 25000"},
                                           SplashCase{"wait:2501", "none 25000"},
                                           SplashCase{"wait:3000", "none 25000"}));

TEST(RunHeadlessProgram, AStalledProgramEndsWithStatusThreeAndSaysWhy) {
  HeadlessOptions options;
  options.profile = Profile::Vga().WithMouse();
  const ProgramRun run = RunProgram(NeverReadsTheMouse, "screen\n\nclick:left", options);
  EXPECT_EQ(run.result.exit_code, kExitStalled);
  EXPECT_EQ(run.result.message,
            "line 3: the program went on polling for 60 s of machine time without taking click:left");
  // The screen taken before the stall is kept, and the end dump is still written.
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(run.dumps.back().end);
}

TEST(RunHeadlessProgram, ABrokenRunStillWritesItsLastDump) {
  const ProgramRun run = RunProgram(BreaksDown, "");
  EXPECT_EQ(run.result.exit_code, kExitFailed);
  EXPECT_EQ(run.result.message, "the run broke down: out of sorts");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_TRUE(run.dumps[0].end);
}

// What HeadlessMain writes and gives, its streams temporary files.
struct MainRun {
  // Stays -1 when a temporary file could not be opened, a value that none of the expected statuses
  // has.
  int status = -1;
  std::string out, err;
};

// Takes over the stream: it goes back to the start, since writing left the position at the end,
// reads everything and closes it. The caller must not use f afterwards.
std::string ReadBack(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

// A ProgramInfo, if given, is passed on as the last argument. Without one, HeadlessMain is called
// with no name and has to use its default.
template <typename... Info>
MainRun RunMain(const std::vector<std::string>& args, const Info&... info) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  MainRun run;
  if (!in || !out || !err) return run;
  std::fputs("Esc", in);
  // HeadlessMain must read the script from its beginning, and a stream that was written needs
  // repositioning before it may be read.
  std::rewind(in);
  run.status = HeadlessMain(args, in, out, err, EndsAfterOneKey, info...);
  std::fclose(in);
  run.out = ReadBack(out);
  run.err = ReadBack(err);
  return run;
}

TEST(HeadlessMain, NamesTheProgramItIsGiven) {
  // The three values are told apart by their use: the name heads messages and the version line,
  // and the last is the command shown after "Usage:".
  const ProgramInfo tool{"mytool", "2.0", "mytool --headless"};
  const MainRun help = RunMain({"--help"}, tool);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: mytool --headless [--adapter ", 0), 0u) << help.out;
  const MainRun version = RunMain({"--version"}, tool);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("mytool 2.0\nQX415 library ") + LibraryVersion() + "\n");
  const MainRun bad = RunMain({"--mode", "9"}, tool);
  EXPECT_EQ(bad.status, kExitUsage);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "mytool: --mode 9: choose 0, 1, 2, 3 or 7\n");
  const MainRun missing = RunMain({"/no/such/script"}, tool);
  EXPECT_EQ(missing.err, "mytool: cannot read the script /no/such/script: No such file or directory\n");
}

TEST(HeadlessMain, WithoutANameIsQx415Headless) {
  const MainRun bad = RunMain({"--bogus"});
  EXPECT_EQ(bad.status, kExitUsage);
  EXPECT_EQ(bad.err, "qx415-headless: unknown option --bogus (--help lists them)\n");
  const MainRun help = RunMain({"-h"});
  EXPECT_EQ(help.out.rfind("Usage: qx415-headless [", 0), 0u) << help.out;
}

TEST(HeadlessMain, WithMainsArgumentsIsNamedByArgvZero) {
  char name[] = "/opt/tools/mytool";
  char bogus[] = "--bogus";
  // Writable arrays, because argv holds char* and a string literal does not convert to that.
  char* argv[] = {name, bogus, nullptr};
  ::testing::internal::CaptureStderr();
  // This form is given no streams and writes to the process's own standard error, hence the
  // capture around it. The name in the message is the last part of the path in argv[0].
  EXPECT_EQ(HeadlessMain(2, argv, EndsAfterOneKey), kExitUsage);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "mytool: unknown option --bogus (--help lists them)\n");
}

}  // namespace
}  // namespace qx415
