// qx415.exe: the demonstration program in a Windows console.

#include <string>
#include <vector>

#include <qx415/frontends/console/run_console.h>
#include "demo/demo.h"
#include "machine/files/windows_text.h"

int main() {
  // The words in UTF-8, as the host's files take them: main's argv would
  // have them in the ANSI code page, which lacks most letters.
  const std::vector<std::string> words = qx415::files::ProgramCommandLine();
  const qx415::ProgramInfo info{qx415::ProgramNameOf(words.empty() ? nullptr : words[0].c_str(), "qx415"),
                                QX415_PROGRAM_VERSION, ""};
  return qx415::RunOnConsole({words.begin() + (words.empty() ? 0 : 1), words.end()}, qx415::DemoMain, info);
}
