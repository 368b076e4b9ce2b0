#pragma once
// Each module's reset of what it keeps from one call to the next, defined
// beside the state it resets. ResetProgramState calls them all.

namespace qx415 {

void ResetConsoleState();   // screen/console.cpp
void ResetWindowState();    // windows/stack.cpp
void ResetBoxState();       // windows/boxes.cpp
void ResetMouseState();     // input/mouse.cpp
void ResetPointerState();   // input/getkey.cpp
void ResetMenuState();      // menus/bar_menu.cpp
void ResetEntryState();     // entry/field_editor.cpp
void ResetCalcState();      // entry/calculator.cpp
void ResetDosInfoState();   // dosinfo/dos_services.cpp
void ResetTextFileState();  // dosinfo/text_file.cpp

}  // namespace qx415
