/*
 * Runs a guard in a child process that then dies, and matches what the child wrote to stderr. An
 * armed stream must leave its replay script there, a disarmed one nothing.
 */
#include "reliability/monkey_guard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <vector>

namespace qx415::monkey {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// A constant rather than a macro, so that both branches of the tests are compiled in every build.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Reads one element past the end of a heap block: the sanitizer's report
// in a sanitized build, nothing to see otherwise.
[[gnu::noinline]] int ReadPastTheEnd(const std::vector<int>& v) { return v.data()[v.size()]; }

TEST(MonkeyGuardDeathTest, ACrashedStreamPrintsItsReplayScript) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (kSanitized) {
    // Passing the value to exit uses the result of the read, so that it is not dropped as dead
    // code.
    EXPECT_DEATH(
        {
          StreamGuard guard(std::chrono::seconds(60));
          guard.Arm("# the replay of the stream\n");
          std::vector<int> v(3);
          std::exit(ReadPastTheEnd(v));
        },
        "a sanitizer stopped the stream below\n# the replay of the stream");
  } else {
    EXPECT_DEATH(
        {
          StreamGuard guard(std::chrono::seconds(60));
          guard.Arm("# the replay of the stream\n");
          std::raise(SIGSEGV);
        },
        "the stream below crashed\n# the replay of the stream");
  }
}

TEST(MonkeyGuardDeathTest, ACrashBetweenStreamsPrintsNoScript) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (kSanitized) GTEST_SKIP() << "the sanitizer's own report is all there is";
  // The pattern matches only an empty stderr: Disarm set the length to zero, so the handler just
  // raises the signal again.
  EXPECT_DEATH(
      {
        StreamGuard guard(std::chrono::seconds(60));
        guard.Arm("# the replay of the stream\n");
        guard.Disarm();
        std::raise(SIGSEGV);
      },
      "^$");
}

}  // namespace
}  // namespace qx415::monkey
