// qx415-headless: the demonstration on a virtual clock, driven by a script.

#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo.h"
#include <qx415/frontends/headless/headless_run.h>

int main(int argc, char** argv) {
  static char buffer[1 << 16];  // dumps go out in large writes
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qx415::HeadlessMain(args, stdin, stdout, stderr, qx415::DemoMain);
}
