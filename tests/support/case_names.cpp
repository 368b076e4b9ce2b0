/*
 * Makes strings printable in plain ASCII. Quoted escapes a string byte by byte; Words uses it both
 * to test whether a word may stand bare and to write the word when it may not.
 */
#include "support/case_names.h"

#include <cstdio>

namespace qx415::testing {

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    // Where char is signed, a byte such as FFh would compare as negative; as unsigned char it is
    // 255 and prints as \xFF.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\x1b') {
      out += "\\e";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Words(const std::vector<std::string>& words) {
  if (words.empty()) return "no arguments";
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += ' ';
    const bool plain =
        !w.empty() && w.find_first_of(" \"") == std::string::npos && Quoted(w) == '"' + w + '"';
    out += plain ? w : Quoted(w);
  }
  return out;
}

}  // namespace qx415::testing
