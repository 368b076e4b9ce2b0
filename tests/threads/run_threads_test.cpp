// Runs on different threads are independent: each thread has its own
// machine and its own toolkit state. Built as a program of its own too, so
// that ThreadSanitizer can check it without the whole suite (.ci/tsan).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <qx415/frontends/headless/headless_run.h>
#include <qx415/machine/machine.h>

#include "demo/demo.h"

namespace qx415 {
namespace {

// The demonstration's payment calculator with the pop-up calculator over
// it, a number typed into the calculator: every subsystem's state is in
// use (the window stack, the menus and their linking, the form, the
// calculator's registers).
std::string CalculatorScript(const std::string& number) {
  return "Space Right Right Right Down Up Enter F5 \"" + number + "\" screen";
}

// What one thread saw: the runs whose screen did not show its own number
// alone, as "run N: why".
std::vector<std::string> RunsOnOneThread(const std::string& number, const std::string& other, int runs) {
  std::vector<std::string> wrong;
  for (int i = 0; i < runs; ++i) {
    const HeadlessRun run = RunHeadless(DemoMain, CalculatorScript(number));
    const std::string screen = run.screens.empty() ? std::string() : run.screens.front();
    std::string why;
    if (run.exit_code != 0 || !run.message.empty())
      why = "ended with " + std::to_string(run.exit_code) + " " + run.message;
    else if (screen.find(number + ".0000") == std::string::npos)
      why = "its number is not in the calculator";
    else if (screen.find(other + ".0000") != std::string::npos)
      why = "the other thread's number is in the calculator";
    if (!why.empty()) wrong.push_back("run " + std::to_string(i + 1) + ": " + why);
  }
  return wrong;
}

TEST(RunThreads, TwoThreadsRunAHundredProgramsEachWithTheirOwnState) {
  // The calculator's registers live for a whole run: were they shared, a
  // run would see the other thread's digits in its display.
  std::vector<std::string> wrong_a, wrong_b;
  std::thread a([&] { wrong_a = RunsOnOneThread("123", "456", 100); });
  std::thread b([&] { wrong_b = RunsOnOneThread("456", "123", 100); });
  a.join();
  b.join();
  EXPECT_EQ(wrong_a, std::vector<std::string>{});
  EXPECT_EQ(wrong_b, std::vector<std::string>{});
}

TEST(RunThreads, AThreadWithoutARunHasNoMachine) {
  // A toolkit call outside any run on its thread is an error, not a crash,
  // even while another thread runs a program.
  std::string error;
  std::thread([&] {
    try {
      Machine::Current();
    } catch (const std::logic_error& e) {
      error = e.what();
    }
  }).join();
  EXPECT_NE(error.find("no machine to run on"), std::string::npos) << error;
}

}  // namespace
}  // namespace qx415
