#pragma once
// Everything a program on the toolkit uses, in one include:
//   #include <qx415/qx415.h>
// Start the program with RunOnTerminal or HeadlessMain (see their headers);
// the program itself calls ConsoleStartup() and then InitWindows() before
// any other toolkit operation.

#include "shared/cp437.h"
#include "shared/numbers.h"

#include "screen/adapter.h"
#include "screen/cells.h"
#include "screen/console.h"

#include "windows/boxes.h"
#include "windows/stack.h"
#include "windows/window_text.h"

#include "input/getkey.h"
#include "input/mouse.h"

#include "menus/bar_menu.h"
#include "menus/pop_menu.h"

#include "lists/line_table.h"
#include "lists/list_window.h"
#include "lists/pick_file.h"

#include "entry/calculator.h"
#include "entry/field_editor.h"
#include "entry/form_input.h"
#include "entry/upper_case_input.h"

#include "dosinfo/dos_info.h"
#include "dosinfo/dos_services.h"
#include "dosinfo/heap_mark.h"
#include "dosinfo/text_file.h"

#include "machine/machine.h"

#include "frontends/headless/headless_run.h"
#include "frontends/terminal/run_terminal.h"
