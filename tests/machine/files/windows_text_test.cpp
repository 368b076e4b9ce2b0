// The command line on Windows (run under Wine): its words in UTF-8
// whatever the ANSI code page, so that folders and files named in any
// letters are found; and qx415-headless.exe started with such names.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/files/windows_text.h"
#include "support/temp_tree.h"

namespace qx415 {
namespace {

using files::CommandLineWords;
using files::Wide;
using testing::TempTree;

struct WordsCase {
  const char* name;
  const wchar_t* command_line;
  std::vector<std::string> words;
};

TEST(WindowsCommandLine, GivesItsWordsInUtf8) {
  const WordsCase cases[] = {
      {"letters of the ANSI code page",
       L"qx415-headless.exe --drive C:\\Gr\u00FC\u00DFe",
       {"qx415-headless.exe", "--drive",
        "C:\\Gr\xC3\xBC\xC3\x9F"
        "e"}},
      {"letters beyond it, quoted with blanks",
       L"\"C:\\Program Files\\qx415.exe\" --drive \"D:\\\u041F\u0440\u0438\u0432\u0435\u0442 "
       L"\u043C\u0438\u0440\"",
       {"C:\\Program Files\\qx415.exe", "--drive",
        "D:\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
        "\xD0\xBC\xD0\xB8\xD1\x80"}},
      {"a pair of surrogates",
       L"x.exe \u65E5\u672C.script \U0001F600",
       {"x.exe", "\xE6\x97\xA5\xE6\x9C\xAC.script", "\xF0\x9F\x98\x80"}},
      {"a lone surrogate keeps its word",
       L"x.exe a\xD800"
       L"b c",
       {"x.exe",
        "a\xEF\xBF\xBD"
        "b",
        "c"}},
  };
  for (const WordsCase& c : cases) EXPECT_EQ(CommandLineWords(c.command_line), c.words) << c.name;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(std::filesystem::path(Wide(path)), std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(std::filesystem::path(Wide(path)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `command_line` with its output into `out`; its exit status.
DWORD RunProgram(std::wstring command_line, const std::string& out) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(Wide(out).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return ~DWORD{0};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  DWORD status = ~DWORD{0};
  if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(output);
  return status;
}

// The folder, the script and the pictures' folder all named in letters
// the ANSI code page has and lacks: the program finds and makes them.
TEST(WindowsCommandLine, TheHeadlessProgramTakesNamesInAnyLetters) {
  TempTree tree;
  const std::string drive = tree.Path(
      "Gr\xC3\xBC\xC3\x9F"
      "e \xD0\x9C\xD0\xB8\xD1\x80");  // Grüße Мир
  ASSERT_TRUE(CreateDirectoryW(Wide(drive).c_str(), nullptr));
  WriteFile(drive + "\\gruss.txt", "Hallo\r\n");
  const std::string script = tree.Path("\xC3\xA9t\xC3\xA9.script");  // été.script
  WriteFile(script, "\"x\" \"d\" \"l\" Enter screen");
  const std::string pictures = tree.Path("Bilder \xE6\x97\xA5");  // Bilder 日
  const std::wstring command_line = L"\"" + Wide(QX415_PROGRAM_qx415_headless) + L"\" --drive \"" +
                                    Wide(drive) + L"\" --png \"" + Wide(pictures) + L"\" \"" + Wide(script) +
                                    L"\"";
  const std::string out = tree.Path("out.txt");
  EXPECT_EQ(RunProgram(command_line, out), 0u);
  const std::string dumps = ReadFile(out);
  EXPECT_NE(dumps.find("\xE2\x95\x91 GRUSS   .TXT \xE2\x95\x91"), std::string::npos)
      << dumps;  // ║ GRUSS .TXT ║
  EXPECT_NE(GetFileAttributesW(Wide(pictures + "\\screen-0001.png").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace qx415
