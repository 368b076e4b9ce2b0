#pragma once
/// @file
/// The headless runner: the program on a machine with a virtual clock, fed
/// a script of events, its screens written as text dumps. Nothing waits in
/// wall time: a pause of the program only moves the machine's clock on.
///
/// A program of one's own gets the qx415-headless command line, its
/// messages and --help naming the program, with
///
///     int main(int argc, char** argv) { return qx415::HeadlessMain(argc, argv, MyProgram); }
///
/// and a test of it the screens of one run with
///
///     const qx415::HeadlessRun run = qx415::RunHeadless(MyProgram, "Down Enter \"abc\" F2 Esc");

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/export.h>
#include <qx415/frontends/headless/headless_options.h>
#include <qx415/frontends/scripted/script.h>
#include <qx415/program/program_info.h>
#include <qx415/program/program_run.h>

namespace qx415 {

/// @name Exit statuses of the runner's own
/// @{

constexpr int kExitFailed = 1;   ///< the screens could not be written, or the run broke down
constexpr int kExitUsage = 2;    ///< a bad option or script, or an unreadable script
constexpr int kExitStalled = 3;  ///< the program kept polling without taking an event
/// @}

class Machine;

/// A program the headless runner runs: any callable.
using HeadlessProgram = Program;
/// Takes each dump as it is made: its title ("screen N" or "end"), its text
/// and the machine whose screen it shows.
using DumpWriter = std::function<void(const Machine& m, const std::string& title, const std::string& text)>;

/// What RunHeadlessProgram gives back.
struct HeadlessResult {
  int exit_code = 0;              ///< as HeadlessMain would exit
  std::string message;            ///< one line for standard error, or empty
  std::string recording_message;  ///< why a recording could not be written, or empty
};

/// Runs `program` on a machine made from the options, hands it the events
/// and writes a dump for each `screen` and a last one headed `end`; records
/// the run as the options ask (--cast, --gif). The exit code is the
/// program's when it ends by itself, 0 when the script runs out,
/// kExitFailed when a recording could not be written.
QX415_API HeadlessResult RunHeadlessProgram(const HeadlessOptions& options,
                                            const std::vector<ScriptEvent>& events, const DumpWriter& write,
                                            const HeadlessProgram& program);

/// The file a dump is drawn into with --png: "screen-0007.png", "end.png".
QX415_API std::string PngFileName(const std::string& title);

/// What RunHeadless gives back.
struct QX415_API HeadlessRun {
  int exit_code = 0;    ///< as HeadlessMain would exit
  std::string message;  ///< why the run or the script failed, or empty
  /// Every dump, its header line included ("--- screen 1 cursor=... ---");
  /// the last one is headed "end". None when the script does not read.
  std::vector<std::string> screens;
  /// The last dump's rows without its header; empty when there is none.
  std::string LastScreen() const;
};

/// Runs `program` on a machine made from `options` (its profile, attrs and
/// recordings; the drive is the profile's) with the events of `script`,
/// written in the script language of qx415-headless.
QX415_API HeadlessRun RunHeadless(const HeadlessProgram& program, std::string_view script,
                                  const HeadlessOptions& options = {});

/// The whole command: the arguments after the program name, the script
/// from its file or `in`, dumps to `out`, messages to `err`, each starting
/// with the program's name; --help names `info`'s command, --version its
/// version. Returns the exit status.
QX415_API int HeadlessMain(const std::vector<std::string>& args, std::FILE* in, std::FILE* out,
                           std::FILE* err, const HeadlessProgram& program, const ProgramInfo& info);
/// The same as qx415-headless.
QX415_API int HeadlessMain(const std::vector<std::string>& args, std::FILE* in, std::FILE* out,
                           std::FILE* err, const HeadlessProgram& program);
/// The same with main's arguments and the standard streams, named by argv[0].
QX415_API int HeadlessMain(int argc, char** argv, const HeadlessProgram& program);

}  // namespace qx415
