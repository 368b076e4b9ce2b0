/*
 * Reports a violated property on standard error and aborts, and turns raw bytes into printable
 * text for such messages.
 */
#include "support/fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qx415::fuzz {

void Fail(const char* file, int line, const char* condition, const std::string& message) {
  std::fprintf(stderr, "\n%s:%d: property violated: %s\n  %s\n", file, line, condition, message.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string Escaped(std::string_view bytes, size_t max_shown) {
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < max_shown; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      // Backslash, x, two digits and the terminating null fill the five bytes exactly; c being
      // unsigned keeps byte FFh from printing as ffffffff.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (bytes.size() > max_shown) out += "...";
  return out;
}

}  // namespace qx415::fuzz
