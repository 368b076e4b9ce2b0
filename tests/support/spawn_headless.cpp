/*
 * Runs the headless program on a script and turns its output into screens that tests can query.
 * SpawnHeadless gets the output from RunCommand and passes it to SplitDumps, which cuts it at
 * header lines, checks the shape of each dump and then builds its ScreenView. Format errors travel
 * back as one problem text, which SpawnHeadless reports as a test failure.
 */
#include "support/spawn_headless.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

namespace qx415::testing {

namespace {

#ifdef QX415_PROGRAM_qx415_headless
constexpr const char* kProgram = QX415_PROGRAM_qx415_headless;
#else
constexpr const char* kProgram = "";
#endif

// Only a hung program ever gets near this; a run takes milliseconds.
constexpr int kHangLimitMs = 60'000;

// "--- screen N cursor=ROW,COL shape=SHAPE ---" or "--- end cursor=...";
// the line must read back exactly as it would be written.
bool ParseHeader(std::string_view line, HeadlessDump& d, int& cursor_row, int& cursor_col) {
  // sscanf needs a terminated string, which a string_view does not promise.
  const std::string l(line);
  int number = 0, row = 0, col = 0;
  char shape[16] = {};
  // The count is 3 even when the closing " ---" is absent, because sscanf counts conversions only;
  // the comparison with `again` catches that.
  const bool end = std::sscanf(l.c_str(), "--- end cursor=%d,%d shape=%15s ---", &row, &col, shape) == 3;
  if (!end && std::sscanf(l.c_str(), "--- screen %d cursor=%d,%d shape=%15s ---", &number, &row, &col,
                          shape) != 4)
    return false;
  const std::string s = shape;
  if (s != "normal" && s != "block" && s != "hidden") return false;
  // Rebuilding the line refuses what sscanf lets through: "cursor=01,5" parses as 1 and 5 but is
  // rebuilt as "cursor=1,5".
  const std::string again = std::string("--- ") + (end ? "end" : "screen " + std::to_string(number)) +
                            " cursor=" + std::to_string(row) + "," + std::to_string(col) + " shape=" + s +
                            " ---";
  if (again != l) return false;
  // The outputs are set only after all checks, so a refused line leaves them untouched.
  d.header = l;
  d.end = end;
  d.number = number;
  cursor_row = row;
  cursor_col = col;
  d.shape = s;
  return true;
}

// Lower case is refused here, though the ScreenView constructor would decode it.
bool IsHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  });
}

// The lines are views into `text`, which must outlive them. "a\nb" gives "a" and "b" with
// `unterminated` set; an empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view text, bool& unterminated) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      unterminated = true;
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  unterminated = false;
  return lines;
}

std::string CheckDump(const HeadlessDump& d) {
  const std::string where = " in dump \"" + d.header + "\"";
  if (d.rows.empty()) return "no rows" + where;
  // Width counts cells, not bytes; a row of 80 cells needs an attribute row of 160 digits.
  const size_t width = Utf8Cells(d.rows[0]).size();
  for (size_t r = 0; r < d.rows.size(); ++r) {
    if (Utf8Cells(d.rows[r]).size() != width)
      return "row " + std::to_string(r + 1) + " is not as wide as row 1" + where;
    // Attribute rows may be fewer than text rows here; SplitDumps checks their number itself.
    if (r < d.attrs.size() && (d.attrs[r].size() != 2 * width || !IsHex(d.attrs[r])))
      return "attribute row " + std::to_string(r + 1) + " is not two hex digits a cell" + where;
  }
  return "";
}

}  // namespace

std::vector<std::string> Utf8Cells(std::string_view row) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < row.size();) {
    size_t len = 1;
    // The lead byte alone gives the length: a box line character starting with 0xE2 takes 3 bytes
    // and makes one cell. Continuation bytes are not checked, and substr shortens a character cut
    // off at the end of the row.
    const auto b = static_cast<unsigned char>(row[i]);
    if (b >= 0xF0) len = 4;
    else if (b >= 0xE0) len = 3;
    else if (b >= 0xC0) len = 2;
    cells.emplace_back(row.substr(i, len));
    i += len;
  }
  return cells;
}

const HeadlessDump& SpawnedRun::End() const {
  // Static, so the reference returned after a failure stays valid. Otherwise the reference leads
  // into dumps and lasts no longer than the run.
  static const HeadlessDump none;
  if (dumps.empty() || !dumps.back().end) {
    ADD_FAILURE() << "the run wrote no end dump; standard error: " << err;
    return none;
  }
  return dumps.back();
}

std::vector<HeadlessDump> SpawnedRun::Screens() const {
  std::vector<HeadlessDump> screens;
  for (const HeadlessDump& d : dumps)
    if (!d.end) screens.push_back(d);
  return screens;
}

// Keeps going after an error and returns what it could split; `problem` holds the first error
// found, or is empty.
std::vector<HeadlessDump> SplitDumps(std::string_view out, bool attrs, std::string& problem) {
  problem.clear();
  bool unterminated = false;
  const std::vector<std::string_view> lines = Lines(out, unterminated);
  if (unterminated) problem = "the output does not end with a line end";
  std::vector<HeadlessDump> dumps;
  // Runs parallel to dumps, keeping each cursor until the views are built at the end.
  std::vector<std::pair<int, int>> cursors;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    int row = 0, col = 0;
    if (HeadlessDump header; ParseHeader(line, header, row, col)) {
      dumps.push_back(header);
      cursors.emplace_back(row, col);
      continue;
    }
    if (dumps.empty()) {
      if (problem.empty()) problem = "text before the first dump header: " + std::string(line);
      continue;
    }
    HeadlessDump& d = dumps.back();
    // With attributes on, lines alternate: after one text row the counts are 1 and 0, so the next
    // line is an attribute row; at 1 and 1 it is text again.
    if (attrs && d.attrs.size() < d.rows.size()) d.attrs.emplace_back(line);
    else d.rows.emplace_back(line);
  }
  for (const HeadlessDump& d : dumps) {
    if (!problem.empty()) break;
    problem = CheckDump(d);
    if (problem.empty() && attrs && d.attrs.size() != d.rows.size())
      problem = "a row without its attribute row in dump \"" + d.header + "\"";
  }
  for (size_t i = 0; i < dumps.size(); ++i) {
    HeadlessDump& d = dumps[i];
    // Replaces just the ScreenView part of the dump; its header, shape and raw rows stay.
    static_cast<ScreenView&>(d) =
        ScreenView(d.rows, d.attrs, cursors[i].first, cursors[i].second, d.shape == "hidden");
  }
  return dumps;
}

SpawnedRun SpawnHeadless(const std::vector<std::string>& options, std::string_view script) {
  SpawnedRun run;
  if (!*kProgram) {
    ADD_FAILURE() << "qx415-headless was not built";
    return run;
  }
  CommandOptions command;
  command.input = script;
  command.limit_ms = kHangLimitMs;
  // Fills the CommandRun part of the result and leaves dumps for SplitDumps below.
  static_cast<CommandRun&>(run) = RunCommand(kProgram, options, command);
  if (!run.finished) ADD_FAILURE() << "qx415-headless did not finish within " << kHangLimitMs << " ms";

  auto given = [&](const char* option) {
    return std::find(options.begin(), options.end(), option) != options.end();
  };
  if (given("--help") || given("-h") || given("--version")) return run;  // a text, no dumps
  const bool attrs = given("--attrs");
  std::string problem;
  // Output of a run stopped at the limit is split too, so a cut-off dump can add a second failure.
  run.dumps = SplitDumps(run.out, attrs, problem);
  if (!problem.empty()) ADD_FAILURE() << "malformed output of qx415-headless: " << problem;
  return run;
}

}  // namespace qx415::testing
