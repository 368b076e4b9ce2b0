// qx415: the demonstration program in the user's terminal.

#include <cstdio>

#include "demo/demo.h"
#include <qx415/frontends/terminal/run_terminal.h>

int main(int argc, char**) {
  if (argc > 1) {
    std::fputs("usage: qx415 (it takes no arguments)\n", stderr);
    return 2;
  }
  return qx415::RunOnTerminal(qx415::DemoMain);
}
