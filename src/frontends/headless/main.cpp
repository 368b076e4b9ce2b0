// qx415-headless: the demonstration on a virtual clock, driven by a script.

#include <cstdio>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "machine/files/windows_text.h"
#endif

#include <qx415/frontends/headless/headless_run.h>
#include "demo/demo.h"

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {  // unused on Windows
#ifdef _WIN32
  // The same bytes as everywhere: no CR added before each line feed.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  // The words in UTF-8, as the host's files take them: argv has them in
  // the ANSI code page, which lacks most letters.
  const std::vector<std::string> words = qx415::files::ProgramCommandLine();
#else
  const std::vector<std::string> words(argv, argv + argc);
#endif
  static char buffer[1 << 16];  // dumps go out in large writes
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  const qx415::ProgramInfo info{
      qx415::ProgramNameOf(words.empty() ? nullptr : words[0].c_str(), "qx415-headless"),
      QX415_PROGRAM_VERSION, ""};
  const std::vector<std::string> args(words.begin() + (words.empty() ? 0 : 1), words.end());
  return qx415::HeadlessMain(args, stdin, stdout, stderr, qx415::DemoMain, info);
}
