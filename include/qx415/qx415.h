#pragma once
/// @file
/// Everything a program on the toolkit uses, in one include,
/// `#include <qx415/qx415.h>`. Start the program with RunOnTerminal or HeadlessMain (see their headers);
/// the program itself calls ConsoleStartup() and then InitWindows() before
/// any other toolkit operation.

#include <qx415/version.h>

#include <qx415/shared/cp437.h>
#include <qx415/shared/numbers.h>

#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>

#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/input/mouse.h>

#include <qx415/menus/bar_menu.h>
#include <qx415/menus/pop_menu.h>

#include <qx415/lists/line_table.h>
#include <qx415/lists/list_window.h>
#include <qx415/lists/pick_file.h>

#include <qx415/entry/calculator.h>
#include <qx415/entry/field_editor.h>
#include <qx415/entry/form_input.h>
#include <qx415/entry/upper_case_input.h>

#include <qx415/dosinfo/dos_info.h>
#include <qx415/dosinfo/dos_services.h>
#include <qx415/dosinfo/heap_mark.h>
#include <qx415/dosinfo/text_file.h>

#include <qx415/machine/machine.h>
#include <qx415/program/program_run.h>

#include <qx415/frontends/headless/headless_run.h>
#include <qx415/frontends/terminal/run_terminal.h>

/// QX415: the toolkit (procedures, records and variables with the mixed-case
/// names of the DOS toolkit it reproduces), the emulated PC it runs on and
/// the front ends that run programs on it.
namespace qx415 {}
