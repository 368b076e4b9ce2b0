#pragma once
// The page's test hook's view of the screen, as JSON:
//   {"rows":[...],"attrs":[[...],...],"cursor":{"row":R,"col":C,"shape":"normal"}}
// rows as UTF-8 text exactly as qx415-headless prints them, each row's
// attribute bytes as numbers, the cursor 1-based as in a dump's header.

#include <string>

namespace qx415 {

class Machine;

std::string ScreenJson(const Machine& m);

}  // namespace qx415
