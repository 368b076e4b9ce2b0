/*
 * Runs the headless program as a child process, feeds it a script and turns its standard output
 * into screen dumps that tests can query. RunHeadless opens three pipes, spawns the child, lets
 * Exchange move the bytes both ways, reaps the child and hands the output to SplitDumps, which
 * cuts it at the header lines and checks the shape of the dumps. Trouble becomes a GoogleTest
 * failure with a plain value returned, so the calling test carries on. Rows and columns count from
 * 1, and a column is one UTF-8 character, not one byte.
 */
#include "support/headless_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

extern char** environ;

namespace qx415::testing {

namespace {

#ifdef QX415_PROGRAM_qx415_headless
constexpr const char* kProgram = QX415_PROGRAM_qx415_headless;
#else
// An empty path means the build has no such program; RunHeadless then fails the test without
// trying to spawn.
constexpr const char* kProgram = "";
#endif

// Only a hung program ever gets near this; a run takes milliseconds.
constexpr int kHangLimitMs = 60'000;

// "--- screen N cursor=ROW,COL shape=SHAPE ---" or "--- end cursor=...";
// the line must read back exactly as it would be written.
bool ParseHeader(std::string_view line, HeadlessDump& d) {
  const std::string l(line);
  int number = 0, row = 0, col = 0;
  // Room for the 15 characters that %15s may store and the closing zero; the two widths must
  // change together.
  char shape[16] = {};
  const bool end = std::sscanf(l.c_str(), "--- end cursor=%d,%d shape=%15s ---", &row, &col, shape) == 3;
  if (!end && std::sscanf(l.c_str(), "--- screen %d cursor=%d,%d shape=%15s ---", &number, &row, &col,
                          shape) != 4)
    return false;
  const std::string s = shape;
  if (s != "normal" && s != "block" && s != "hidden") return false;
  // sscanf counts its fields before it reaches the closing " ---" and is lax about signs and
  // zeros: "cursor=01,+2" would be read as 1 and 2. Written out again it becomes "cursor=1,2",
  // which differs from the line, so the line is no header.
  const std::string again = std::string("--- ") + (end ? "end" : "screen " + std::to_string(number)) +
                            " cursor=" + std::to_string(row) + "," + std::to_string(col) + " shape=" + s +
                            " ---";
  if (again != l) return false;
  // d is touched only once the line is accepted; an end dump gets number 0.
  d.header = l;
  d.end = end;
  d.number = number;
  d.cursor_row = row;
  d.cursor_col = col;
  d.shape = s;
  return true;
}

// Takes uppercase digits only. An empty string passes, so CheckDump tests the length as well.
bool IsHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  });
}

// The views point into `text`, which must outlive them. A closing line end adds no empty line, but
// empty lines between others are kept: "a\n\nb\n" gives "a", "" and "b".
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

// Returns the first complaint, or an empty string. Row 1 sets the width: with 80 cells there, each
// attribute row needs 160 digits. Attribute rows that are absent pass here; SplitDumps compares
// the two counts.
std::string CheckDump(const HeadlessDump& d) {
  const std::string where = " in dump \"" + d.header + "\"";
  if (d.rows.empty()) return "no rows" + where;
  const size_t width = Utf8Cells(d.rows[0]).size();
  for (size_t r = 0; r < d.rows.size(); ++r) {
    if (Utf8Cells(d.rows[r]).size() != width)
      return "row " + std::to_string(r + 1) + " is not as wide as row 1" + where;
    if (r < d.attrs.size() && (d.attrs[r].size() != 2 * width || !IsHex(d.attrs[r])))
      return "attribute row " + std::to_string(r + 1) + " is not two hex digits a cell" + where;
  }
  return "";
}

// One thread both writes the script and reads the output. A blocking write into a full pipe, while
// the child itself waits for its output to be read, would stop both for good.
void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// There is no destructor, so whoever opens a pipe closes both ends, on error paths too. -1 marks a
// closed end, which makes a second Close harmless.
struct Pipe {
  int read = -1, write = -1;
  bool Open() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The child gets its ends through dup2, whose copies do not carry this flag. Without it the
    // child would also inherit the write end of its own script pipe and never see the end of its
    // input.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    read = fds[0];
    write = fds[1];
    return true;
  }
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Feeds `input` to the child's standard input while collecting its output,
// until both output pipes close or the hang limit passes.
bool Exchange(int& in_fd, int& out_fd, int& err_fd, std::string_view input, std::string& out,
              std::string& err) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangLimitMs);
  size_t written = 0;
  // With nothing to send, closing at once gives the child its end of input; the loop would
  // otherwise write zero bytes first.
  if (input.empty()) Pipe::Close(in_fd);
  char buf[1 << 16];
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    auto watch = [&](int fd, short events) {
      // Closed ends are left out, so an entry's place in fds does not tell which stream it is; the
      // loop below compares descriptors instead.
      if (fd >= 0) fds[n++] = pollfd{fd, events, 0};
    };
    watch(in_fd, POLLOUT);
    watch(out_fd, POLLIN);
    watch(err_fd, POLLIN);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The time left is worked out anew each turn from one deadline, so a child that keeps writing
    // cannot stretch the limit.
    if (left.count() <= 0) return false;
    if (poll(fds, n, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      const int fd = fds[i].fd;
      if (fd == in_fd) {
        // A pipe may take only part of the script; `written` holds the place for the next turn.
        const ssize_t k = write(in_fd, input.data() + written, input.size() - written);
        if (k > 0) written += static_cast<size_t>(k);
        if (k < 0 && errno != EAGAIN) written = input.size();  // the child stopped reading
        if (written == input.size()) Pipe::Close(in_fd);
      } else {
        // A hang-up without data also leads here; read then returns 0, and the stream is closed.
        const ssize_t k = read(fd, buf, sizeof buf);
        if (k > 0) {
          (fd == out_fd ? out : err).append(buf, static_cast<size_t>(k));
        } else if (k == 0 || errno != EAGAIN) {
          Pipe::Close(fd == out_fd ? out_fd : err_fd);
        }
      }
    }
  }
  // The child may close both outputs with part of the script still unsent.
  Pipe::Close(in_fd);
  return true;
}

}  // namespace

// Goes by the lead byte alone and does not check the bytes after it. "a╔" is 4 bytes but 2 cells;
// a character cut off at the end of the row becomes a shorter cell.
std::vector<std::string> Utf8Cells(std::string_view row) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < row.size();) {
    size_t len = 1;
    const auto b = static_cast<unsigned char>(row[i]);
    if (b >= 0xF0) len = 4;
    else if (b >= 0xE0) len = 3;
    else if (b >= 0xC0) len = 2;
    cells.emplace_back(row.substr(i, len));
    i += len;
  }
  return cells;
}

int HeadlessDump::Width() const { return rows.empty() ? 0 : static_cast<int>(Utf8Cells(rows[0]).size()); }

const std::string& HeadlessDump::Row(int row) const {
  // Static because a reference to it is returned.
  static const std::string none;
  if (row < 1 || row > Height()) {
    ADD_FAILURE() << "row " << row << " is not on a screen of " << Height() << " rows";
    return none;
  }
  return rows[static_cast<size_t>(row - 1)];
}

// A row off the screen comes back empty from Row, so a positive len then reports a second failure,
// for the column. Cells before the first missing column are still returned.
std::string HeadlessDump::Text(int row, int col, int len) const {
  const std::vector<std::string> cells = Utf8Cells(Row(row));
  std::string out;
  for (int c = col; c < col + len; ++c) {
    if (c < 1 || c > static_cast<int>(cells.size())) {
      ADD_FAILURE() << "column " << c << " is not on a row of " << cells.size() << " cells";
      break;
    }
    out += cells[static_cast<size_t>(c - 1)];
  }
  return out;
}

uint8_t HeadlessDump::Attr(int row, int col) const {
  if (row < 1 || row > static_cast<int>(attrs.size()) || col < 1 ||
      static_cast<size_t>(col) * 2 > attrs[static_cast<size_t>(row - 1)].size()) {
    ADD_FAILURE() << "no attribute for row " << row << ", column " << col
                  << (attrs.empty() ? " (run with --attrs)" : "");
    return 0;
  }
  // Two digits a cell: column 3 starts at offset 4, and "1F" there gives 31.
  return static_cast<uint8_t>(
      std::stoi(attrs[static_cast<size_t>(row - 1)].substr(static_cast<size_t>(col - 1) * 2, 2), nullptr, 16));
}

// Rows count from 1, which leaves 0 free for "not found".
int HeadlessDump::FindRow(std::string_view text) const {
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r].find(text) != std::string::npos) return static_cast<int>(r + 1);
  return 0;
}

// The end dump counts only as the last one; output that stops earlier fails the test and quotes
// standard error.
const HeadlessDump& HeadlessRun::End() const {
  static const HeadlessDump none;
  if (dumps.empty() || !dumps.back().end) {
    ADD_FAILURE() << "the run wrote no end dump; standard error: " << err;
    return none;
  }
  return dumps.back();
}

std::vector<HeadlessDump> HeadlessRun::Screens() const {
  std::vector<HeadlessDump> screens;
  for (const HeadlessDump& d : dumps)
    if (!d.end) screens.push_back(d);
  return screens;
}

std::vector<HeadlessDump> SplitDumps(std::string_view out, bool attrs, std::string& problem) {
  problem.clear();
  bool unterminated = false;
  const std::vector<std::string_view> lines = Lines(out, unterminated);
  if (unterminated) problem = "the output does not end with a line end";
  std::vector<HeadlessDump> dumps;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Headers are tried first on each line, so a screen row spelled exactly like one would start a
    // new dump.
    if (HeadlessDump header; ParseHeader(line, header)) {
      dumps.push_back(header);
      continue;
    }
    if (dumps.empty()) {
      if (problem.empty()) problem = "text before the first dump header: " + std::string(line);
      continue;
    }
    HeadlessDump& d = dumps.back();
    // Text and attribute lines alternate: with equal counts the line is a new text row, with one
    // attribute row fewer it belongs to the text row just stored.
    if (attrs && d.attrs.size() < d.rows.size()) d.attrs.emplace_back(line);
    else d.rows.emplace_back(line);
  }
  for (const HeadlessDump& d : dumps) {
    // Only the first problem is kept, as later ones often follow from it.
    if (!problem.empty()) break;
    problem = CheckDump(d);
    if (problem.empty() && attrs && d.attrs.size() != d.rows.size())
      problem = "a row without its attribute row in dump \"" + d.header + "\"";
  }
  return dumps;
}

HeadlessRun RunHeadless(const std::vector<std::string>& options, std::string_view script) {
  HeadlessRun run;
  if (!*kProgram) {
    ADD_FAILURE() << "qx415-headless was not built";
    return run;
  }
  std::vector<std::string> words{kProgram};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of `words`, which must not grow or change until the
  // spawn is done.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // Our end of the script pipe must not raise SIGPIPE in the test process
  // when the program exits without reading its script; the program itself
  // gets the default back.
  static const bool pipe_signal_ignored = [] { return signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)pipe_signal_ignored;
  Pipe in, out, err;
  if (!in.Open() || !out.Open() || !err.Open()) {
    ADD_FAILURE() << "no pipes: " << std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so the child would inherit our SIG_IGN unless it
  // is listed here.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kProgram, &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The parent must drop the child's ends. While it held a write end of an output pipe, reading
  // would never meet the end of the stream and Exchange would run into its limit.
  Pipe::Close(in.read);
  Pipe::Close(out.write);
  Pipe::Close(err.write);
  // posix_spawn returns the error number itself, and on this path there is no child to wait for.
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << kProgram << ": " << std::strerror(spawned);
    Pipe::Close(in.write);
    Pipe::Close(out.read);
    Pipe::Close(err.read);
    return run;
  }

  SetNonBlocking(in.write);
  SetNonBlocking(out.read);
  SetNonBlocking(err.read);
  const bool finished = Exchange(in.write, out.read, err.read, script, run.out, run.err);
  if (!finished) {
    // Killed before the wait below, which would otherwise last as long as the hung child.
    kill(pid, SIGKILL);
    ADD_FAILURE() << "qx415-headless did not finish within " << kHangLimitMs << " ms";
  }
  Pipe::Close(in.write);
  Pipe::Close(out.read);
  Pipe::Close(err.read);
  int status = 0;
  // Reaps the child whether it ended or was killed; a signal that interrupts the wait only repeats
  // it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // -1 stands for an end by signal, our own SIGKILL included.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  auto given = [&](const char* option) {
    return std::find(options.begin(), options.end(), option) != options.end();
  };
  if (given("--help") || given("-h") || given("--version")) return run;  // a text, no dumps
  const bool attrs = given("--attrs");
  std::string problem;
  run.dumps = SplitDumps(run.out, attrs, problem);
  if (!problem.empty()) ADD_FAILURE() << "malformed output of qx415-headless: " << problem;
  return run;
}

}  // namespace qx415::testing
