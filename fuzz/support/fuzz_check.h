#pragma once
// The properties a harness checks. A violated one is reported with its
// condition and a message built only then, and the process aborts, which
// libFuzzer records as a crash together with the input that caused it.

#include <string>
#include <string_view>

namespace qx415::fuzz {

[[noreturn]] void Fail(const char* file, int line, const char* condition, const std::string& message);

// A byte string as C escapes, for messages: "\x1b[A".
std::string Escaped(std::string_view bytes, size_t max_shown = 200);

}  // namespace qx415::fuzz

#define FUZZ_CHECK(condition, message)                                                \
  do {                                                                                \
    if (!(condition)) ::qx415::fuzz::Fail(__FILE__, __LINE__, #condition, (message)); \
  } while (false)
