// qx415.exe: the demonstration program in a Windows console.

#include <string>
#include <vector>

#include <qx415/frontends/console/run_console.h>
#include "demo/demo.h"

int main(int argc, char** argv) {
  const qx415::ProgramInfo info{qx415::ProgramNameOf(argc > 0 ? argv[0] : nullptr, "qx415"),
                                QX415_PROGRAM_VERSION, ""};
  return qx415::RunOnConsole({argv + (argc > 0 ? 1 : 0), argv + argc}, qx415::DemoMain, info);
}
