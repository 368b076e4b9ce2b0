#pragma once
// Texts for the PrintTo of a parameterised test's case, which names the
// case in the test's name, and for failure messages: printable ASCII only (a byte GoogleTest would
// print as UTF-8 text, on a line of its own, shows as \xNN) and the same
// from run to run.

#include <string>
#include <string_view>
#include <vector>

namespace qx415::testing {

// `s` in double quotes, with C's escapes for quotes, backslashes and
// every byte outside printable ASCII (\e for Esc, as terminal sequences
// read best).
std::string Quoted(std::string_view s);

// Command-line words separated by blanks, a word that is empty or holds
// a blank or quote Quoted; "no arguments" for none.
std::string Words(const std::vector<std::string>& words);

}  // namespace qx415::testing
