/*
 * Checks how LastResort ends a run. A run that throws must leave one line on the given stream, one
 * call of the put-back function and status 1, while a run that returns must keep its own status
 * and cause neither. The stream is a temporary file that Written reads back afterwards, and the
 * put-back is a counter shared by the tests, so each test zeroes it before its call.
 */
#include "program/last_resort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

namespace qx415 {
namespace {

// What a run wrote on its standard error.
std::string Written(std::FILE* f) {
  // The stream still stands at the end of what was just written; without going back, the loop
  // would meet EOF at once and return an empty string.
  std::rewind(f);
  std::string out;
  for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
  return out;
}

int put_backs = 0;
void CountPutBack() { ++put_backs; }

struct Escape {
  const char* name;
  void (*throws)();
  const char* line;
  friend void PrintTo(const Escape& c, std::ostream* os) { *os << c.name; }
};

class LastResortEnds : public ::testing::TestWithParam<Escape> {};

// Whatever escapes the run: the terminal (here a counter) is put back,
// then one line says what, and the status is 1.
TEST_P(LastResortEnds, TheRunWithOneLineAndStatusOne) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  put_backs = 0;
  const int status = LastResort(
      "prog", err,
      [] {
        // Each case throws here, so the return after it only gives the lambda its int result.
        GetParam().throws();
        return 0;
      },
      CountPutBack);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(put_backs, 1);
  EXPECT_EQ(Written(err), std::string("prog: ") + GetParam().line + "\n");
  std::fclose(err);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, LastResortEnds,
    ::testing::Values(Escape{"OutOfMemory", [] { throw std::bad_alloc(); }, "out of memory"},
                      Escape{"StandardException", [] { throw std::runtime_error("out of sorts"); },
                             "out of sorts"},
                      Escape{"SomethingElse", [] { throw 42; }, "an exception that is not a std::exception"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LastResort, LeavesARunThatEndsByItselfAlone) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  put_backs = 0;
  // 7 differs from both 0 and 1, so a status replaced by plain success or by the failure status
  // would show.
  EXPECT_EQ(LastResort(
                "prog", err, [] { return 7; }, CountPutBack),
            7);
  EXPECT_EQ(put_backs, 0);
  EXPECT_EQ(Written(err), "");
  std::fclose(err);
}

}  // namespace
}  // namespace qx415
