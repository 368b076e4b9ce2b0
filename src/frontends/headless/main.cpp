// qx415-headless: the demonstration on a virtual clock, driven by a script.

#include <cstdio>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <qx415/frontends/headless/headless_run.h>
#include "demo/demo.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // The same bytes as everywhere: no CR added before each line feed.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  static char buffer[1 << 16];  // dumps go out in large writes
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  const qx415::ProgramInfo info{qx415::ProgramNameOf(argc > 0 ? argv[0] : nullptr, "qx415-headless"),
                                QX415_PROGRAM_VERSION, ""};
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return qx415::HeadlessMain(args, stdin, stdout, stderr, qx415::DemoMain, info);
}
