#pragma once
/// @file
/// The one call that puts a program built on the toolkit into a Windows
/// console: a machine on a real-time clock whose screen is a console screen
/// buffer of its own, with the console's keyboard and mouse.
///
///     int main(int argc, char** argv) { return qx415::RunOnConsole(argc, argv, MyProgram); }
///
/// The machine shows a VGA in mode 3 with a mouse; drive C: is the drive
/// of the working directory (its root, as "C:\"), read-only, with the
/// working directory current. The command line's options (--adapter,
/// --mode, --mouse, --no-mouse, --pointing, --drive, --cwd; --help lists
/// them) choose otherwise. Built on Windows only.

#include <string>
#include <vector>

#include <qx415/export.h>
#include <qx415/program/program_info.h>
#include <qx415/program/program_run.h>

namespace qx415 {

/// Runs `program` (which starts the console layer and the toolkit itself,
/// as the demonstration does) on the machine the options ask for and
/// returns its exit status: 0 when it returns, the code it halts with,
/// 130 after Ctrl+C or Ctrl+Break, 129 when the console window is closed,
/// 1 when standard input is no console or the program throws. `args` are
/// the arguments after the program name; --help and --version print their
/// text and give 0; a bad option gives one line on standard error,
/// starting with `info.name`, and 2; inside another run on the thread it
/// is refused with kNestedRunMessage and 1. The console gets its own
/// screen back however the program ends.
QX415_API int RunOnConsole(const std::vector<std::string>& args, const Program& program,
                           const ProgramInfo& info);
/// The same with main's arguments, the program named by argv[0].
QX415_API int RunOnConsole(int argc, char** argv, const Program& program);

}  // namespace qx415
