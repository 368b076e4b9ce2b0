// UTF-8 and Windows' UTF-16, for the host's names and the program's
// command line.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "machine/files/windows_text.h"

namespace qx415::files {

// Text goes through in two calls of the same conversion, the first to measure and the second to
// fill, so both must get the same flags and length.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  // The length is passed explicitly, so n counts no terminator: the two bytes C3 A9 give n = 1.
  // The flag makes malformed UTF-8 fail with 0 instead of being patched up.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

bool Narrow(std::wstring_view wide, std::string& utf8) {
  // Cleared before anything can fail, which is what lets the one-argument overload ignore the
  // result and still return "".
  utf8.clear();
  if (wide.empty()) return true;
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  utf8.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                      n, nullptr, nullptr);
  return true;
}

std::string Narrow(std::wstring_view wide) {
  std::string utf8;
  Narrow(wide, utf8);
  return utf8;
}

namespace {

// `w` with each surrogate that is not half of a pair replaced by U+FFFD.
std::wstring WithoutLoneSurrogates(std::wstring w) {
  for (size_t i = 0; i < w.size(); ++i) {
    const bool high = w[i] >= 0xD800 && w[i] <= 0xDBFF;
    const bool low = w[i] >= 0xDC00 && w[i] <= 0xDFFF;
    // D83D DE00 is stepped over whole, while D83D 0041 becomes FFFD 0041.
    if (high && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
      ++i;  // a pair
    } else if (high || low) {
      w[i] = 0xFFFD;
    }
  }
  return w;
}

}  // namespace

std::vector<std::string> CommandLineWords(const wchar_t* command_line) {
  std::vector<std::string> words;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(command_line, &count);
  if (wide == nullptr) return words;
  for (int i = 0; i < count; ++i) {
    std::string& word = words.emplace_back();
    // The strict conversion goes first, so well-formed words are never altered.
    if (!Narrow(wide[i], word)) word = Narrow(WithoutLoneSurrogates(wide[i]));
  }
  // The pointers and their strings are one block, freed once, after each word has been copied out.
  LocalFree(wide);
  return words;
}

std::vector<std::string> ProgramCommandLine() { return CommandLineWords(GetCommandLineW()); }

}  // namespace qx415::files
