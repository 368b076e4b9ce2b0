#pragma once
/// @file
/// A program on the toolkit, run from its start to its end on a machine.
/// Every runner (the terminal, the headless runner, the web page, the
/// tests' fixtures) starts programs here, so that each run begins as a
/// freshly loaded program would: the toolkit's variables, the calculator's
/// registers and the menu linking at their start values, on a machine of
/// its own.
///
/// The toolkit's state belongs to the thread: runs on different threads are
/// independent of each other (a test runner may run them in parallel), and
/// a thread has one run at a time. A run started inside another on the same
/// thread is refused.

#include <functional>

#include <qx415/export.h>

namespace qx415 {

class Machine;

/// A program: its entry, which starts the console and the toolkit itself.
/// Any callable: a function, a lambda that captures what the program needs.
using Program = std::function<void()>;

/// What a runner says when it is asked to start a run inside another.
inline constexpr const char* kNestedRunMessage =
    "a program is already running on this thread (a run cannot start inside another)";

/// Gives everything a program run may change in the toolkit its start value.
QX415_API void ResetProgramState();

/// Whether a program is running on this thread.
QX415_API bool ProgramRunning();

/// Makes `machine` current, resets the program state and runs `program`.
/// Returns its exit code: 0 when it returns, the code it halts with
/// otherwise. Exceptions a front end throws to end the run pass through.
/// Inside a run on the same thread it throws std::logic_error
/// (kNestedRunMessage) and leaves the running program alone.
QX415_API int RunProgram(Machine& machine, const Program& program);

}  // namespace qx415
