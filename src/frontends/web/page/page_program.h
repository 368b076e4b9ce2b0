#pragma once
// The program a web page runs. The page's build (qx415_add_web_page)
// defines this function for the program it is given.

#include <qx415/program/program_run.h>

namespace qx415 {

Program PageProgram();

}  // namespace qx415
