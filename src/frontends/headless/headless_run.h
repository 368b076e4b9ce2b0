#pragma once
// The headless runner: the program on a machine with a virtual clock, fed
// a script of events, its screens written as text dumps.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless_options.h"
#include "frontends/scripted/script.h"

namespace qx415 {

// Exit statuses of the runner's own.
constexpr int kExitFailed = 1;   // the screens could not be written, or the run broke down
constexpr int kExitUsage = 2;    // a bad option or script, or an unreadable script
constexpr int kExitStalled = 3;  // the program kept polling without taking an event

class Machine;

using HeadlessProgram = void (*)();
// Takes each dump as it is made: its title ("screen N" or "end"), its text
// and the machine whose screen it shows.
using DumpWriter = std::function<void(const Machine& m, const std::string& title, const std::string& text)>;

struct HeadlessResult {
  int exit_code = 0;
  std::string message;  // one line for standard error, or empty
};

// Runs `program` on a machine made from the options, hands it the events
// and writes a dump for each `screen` and a last one headed `end`. The exit
// code is the program's when it ends by itself, 0 when the script runs out.
HeadlessResult RunHeadlessProgram(const HeadlessOptions& options, const std::vector<ScriptEvent>& events,
                                  const DumpWriter& write, HeadlessProgram program);

// The file a dump is drawn into with --png: "screen-0007.png", "end.png".
std::string PngFileName(const std::string& title);

// The whole command: the arguments after the program name, the script
// from its file or `in`, dumps to `out`, messages to `err`. Returns the
// exit status.
int HeadlessMain(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err,
                 HeadlessProgram program);

}  // namespace qx415
