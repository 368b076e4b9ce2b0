#pragma once
/// @file
/// The one call that puts a program built on the toolkit into the user's
/// terminal: a machine on a real-time clock whose screen, keyboard and mouse
/// are the terminal's.
///
///     void MyProgram() {
///       qx415::ConsoleStartup();  // first the console layer,
///       qx415::InitWindows();     // then the toolkit, as the demonstration does
///       ...                       // OpenWindow, BarMenu, PopMenu, ListWindow, ...
///     }
///     int main(int argc, char** argv) { return qx415::RunOnTerminal(argc, argv, MyProgram); }
///
/// The machine shows a colour (VGA) adapter in mode 3, or a monochrome one in
/// mode 7 when the terminal has no colours or NO_COLOR is set; a mouse when
/// the terminal reports one; drive C: is the host's file system, read-only,
/// with the working directory current. The command line's options
/// (--adapter, --mode, --mouse, --no-mouse, --pointing, --drive, --cwd;
/// --help lists them) choose otherwise.

#include <string>
#include <vector>

#include <qx415/export.h>
#include <qx415/program/program_info.h>

#include <qx415/program/program_run.h>

namespace qx415 {

/// Runs `program` (which starts the console and the toolkit itself, as the
/// demonstration does) and returns its exit status: 0 when it returns, the
/// code it halts with (Machine::Current().Halt(code)), 130 after Ctrl+C,
/// 128 + the signal after SIGTERM or SIGHUP, 1 when standard input and
/// output are not a terminal, TERM is unknown, or the program throws. The
/// terminal is restored however the program ends, std::exit() and crashes
/// included; what the program wrote to standard error meanwhile is shown
/// afterwards.
QX415_API int RunOnTerminal(const Program& program);

/// The same on the machine the command line's options ask for: `args` are
/// the arguments after the program name. --help and --version print their
/// text and give 0 without touching the terminal; a bad option or value
/// gives one line on standard error, starting with `info.name`, and 2.
QX415_API int RunOnTerminal(const std::vector<std::string>& args, const Program& program,
                            const ProgramInfo& info);
/// The same with main's arguments, the program named by argv[0].
QX415_API int RunOnTerminal(int argc, char** argv, const Program& program);

}  // namespace qx415
