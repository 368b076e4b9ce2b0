// The example program names itself in its messages, --help and --version,
// in either of its ways of running.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_command.h"

#ifdef QX415_PROGRAM_planets

namespace qx415 {
namespace {

// The macro is both the path of the built program and the switch for these tests: without it the
// file compiles to nothing.
testing::CommandRun RunPlanets(const std::vector<std::string>& args) {
  return testing::RunCommand(QX415_PROGRAM_planets, args);
}

TEST(Planets, HeadlessHelpNamesPlanets) {
  const testing::CommandRun run = RunPlanets({"--headless", "--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  // rfind with position 0 can match only at the very start, so a result of 0 means that the output
  // begins with this text.
  EXPECT_EQ(run.out.rfind("Usage: planets --headless [--adapter mono|cga|ega|mcga|vga]", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--png DIR"), std::string::npos) << "the headless options";
  EXPECT_EQ(run.out.find("qx415"), std::string::npos) << run.out;
}

TEST(Planets, TerminalHelpNamesPlanets) {
  const testing::CommandRun run = RunPlanets({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("Usage: planets [--adapter mono|cga|ega|mcga|vga]", 0), 0u) << run.out;
  // Without --headless the other front end answers, and its help must not offer an option that
  // belongs to the headless one.
  EXPECT_EQ(run.out.find("--png"), std::string::npos) << "the terminal's options";
  EXPECT_EQ(run.out.find("qx415"), std::string::npos) << run.out;
}

TEST(Planets, MessagesAndVersionNamePlanets) {
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string out, err;
  } cases[] = {
      {{"--headless", "--bogus"}, 2, "", "planets: unknown option --bogus (--help lists them)\n"},
      {{"--adapter", "x"}, 2, "", "planets: --adapter x: choose mono, cga, ega, mcga or vga\n"},
      {{"--headless", "--version"},
       0,
       std::string("planets 1.0\nQX415 library ") + QX415_PROJECT_VERSION + "\n",
       ""},
      {{"--version"}, 0, std::string("planets 1.0\nQX415 library ") + QX415_PROJECT_VERSION + "\n", ""},
  };
  // Usage errors give status 2 with the message on err and nothing on out; --version gives 0 with
  // the reverse. The last argument labels a failing case.
  for (const auto& c : cases) {
    const testing::CommandRun run = RunPlanets(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, c.err) << c.args.back();
  }
}

}  // namespace
}  // namespace qx415

#endif  // QX415_PROGRAM_planets
