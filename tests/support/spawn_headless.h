#pragma once
// Starts the built qx415-headless program as a process of its own, for
// end-to-end tests: options and a script in, the exit status, standard
// output and error and the screen dumps out. (The library's RunHeadless
// runs a program in this process instead.)
//
//   auto run = SpawnHeadless({"--mouse"}, "wait:1000 screen Esc");
//   EXPECT_EQ(run.exit_code, 0);
//   EXPECT_EQ(run.dumps[0].Row(7), "...");      // a ScreenView: rows count from 1
//   EXPECT_EQ(run.End().Attr(1, 9), 0x07);

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_command.h"
#include "support/screen_view.h"

namespace qx415::testing {

// One dump: its header and its rows as written, read through the view.
struct HeadlessDump : ScreenView {
  bool end = false;      // headed "end" rather than "screen N"
  int number = 0;        // the N of "screen N"; 0 for the end dump
  std::string shape;     // "normal", "block" or "hidden"
  std::string header;    // the header line as written
  std::vector<std::string> rows;   // rows[0] is screen row 1, UTF-8
  std::vector<std::string> attrs;  // with --attrs: each row's attribute bytes in hex
};

// The exit status and standard output and error as written, and the dumps.
struct SpawnedRun : CommandRun {
  std::vector<HeadlessDump> dumps;

  // The last dump, which a finished run heads "end".
  const HeadlessDump& End() const;
  // The dumps headed "screen N", in order.
  std::vector<HeadlessDump> Screens() const;
};

// Runs qx415-headless with `options`, the script given on standard input
// (unless the options name a script file). Dumps are split with --attrs
// rows when the options hold --attrs (and not at all with --help or
// --version). A
// malformed dump fails the test.
SpawnedRun SpawnHeadless(const std::vector<std::string>& options, std::string_view script = "");

// Splits the runner's output into dumps; on malformed output returns what
// is wrong in `problem` (empty when all is well).
std::vector<HeadlessDump> SplitDumps(std::string_view out, bool attrs, std::string& problem);

// The cells of a UTF-8 row, one code point each.
std::vector<std::string> Utf8Cells(std::string_view row);

}  // namespace qx415::testing
