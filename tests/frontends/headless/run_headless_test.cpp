// RunHeadless: a program of one's own on the headless machine, its screens
// handed back to the caller.

#include <gtest/gtest.h>

#include <string>

#include <qx415/frontends/headless/headless_run.h>
#include <qx415/input/getkey.h>
#include <qx415/machine/machine.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>

namespace qx415 {
namespace {

// Opens a window and echoes each typed character into it until "q"; "x"
// ends the program with exit code 4.
void Echoes() {
  ConsoleStartup();
  InitWindows();
  OpenWindow(3, 11, 5, 20, 0x1F, 0x1F, 1, 0, 0, 0);
  WriteWin(1, 2, "typed:");
  int16_t col = 9;
  for (;;) {
    char ch, ext;
    GetKey(ch, ext);
    if (ch == 'q') return;
    if (ch == 'x') Machine::Current().Halt(4);
    WriteWin(1, col++, std::string(1, ch));
  }
}

TEST(RunHeadless, GivesEveryDumpAndTheLastScreen) {
  const HeadlessRun run = RunHeadless(Echoes, "\"ab\" screen \"c\" \"q\"");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.message, "");
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_EQ(run.screens[0].rfind("--- screen 1 ", 0), 0u) << run.screens[0];
  EXPECT_EQ(run.screens[1].rfind("--- end ", 0), 0u) << run.screens[1];
  // Window row 1 is screen row 4; its text starts in column 13.
  const std::string last = run.LastScreen();
  ASSERT_EQ(last.find("---"), std::string::npos);
  EXPECT_NE(last.find("│ typed: abc"), std::string::npos) << last;
  EXPECT_NE(run.screens[0].find("│ typed: ab "), std::string::npos) << run.screens[0];
}

TEST(RunHeadless, TheScriptRunningOutEndsTheRunWithZero) {
  const HeadlessRun run = RunHeadless(Echoes, "\"z\"");
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.screens.size(), 1u);
  EXPECT_NE(run.LastScreen().find("typed: z"), std::string::npos);
}

TEST(RunHeadless, AProgramThatHaltsGivesItsCode) {
  const HeadlessRun run = RunHeadless(Echoes, "\"x\"");
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_EQ(run.screens.size(), 1u);
}

TEST(RunHeadless, ABadScriptRunsNothingAndSaysWhy) {
  const HeadlessRun run = RunHeadless(Echoes, "\"a\"\nNoSuchKey");
  EXPECT_EQ(run.exit_code, kExitUsage);
  EXPECT_NE(run.message.find("NoSuchKey"), std::string::npos) << run.message;
  EXPECT_TRUE(run.screens.empty());
  EXPECT_EQ(run.LastScreen(), "");
}

TEST(RunHeadless, OptionsChooseTheMachineAndTheDumps) {
  HeadlessOptions options;
  options.profile = Profile::Mono();
  options.attrs = true;
  const HeadlessRun run = RunHeadless(Echoes, "\"q\"", options);
  ASSERT_EQ(run.screens.size(), 1u);
  // With attributes every text row is followed by its row of hex: the
  // window's top row (screen row 3) reads 1F from column 11 on.
  const std::string last = run.LastScreen();
  size_t line_start = 0;
  for (int line = 1; line < 6; ++line) line_start = last.find('\n', line_start) + 1;
  EXPECT_EQ(last.substr(line_start + 20, 4), "1F1F") << last.substr(line_start, 160);
}

}  // namespace
}  // namespace qx415
