#pragma once
// Windows only: names and command lines between the UTF-8 the toolkit
// holds them in and the UTF-16 of Windows' wide-character API, which
// alone reaches every name (the narrow API and main's argv are in the
// ANSI code page, which holds few of them).

#include <string>
#include <string_view>
#include <vector>

namespace qx415::files {

// UTF-8 to UTF-16; text that is no UTF-8 gives "".
std::wstring Wide(const std::string& utf8);

// UTF-16 to UTF-8; false for text with a lone surrogate, which has no
// UTF-8 form.
bool Narrow(std::wstring_view wide, std::string& utf8);
// The same, "" for text with a lone surrogate.
std::string Narrow(std::wstring_view wide);

// The words of a command line split as Windows splits them for a
// program's main (the program's name first), in UTF-8. A lone surrogate
// becomes U+FFFD, so that a word keeps its place and is refused by name
// rather than taken as empty.
std::vector<std::string> CommandLineWords(const wchar_t* command_line);

// This program's command line: main's argv, the program's name first, in
// UTF-8 whatever the ANSI code page.
std::vector<std::string> ProgramCommandLine();

}  // namespace qx415::files
