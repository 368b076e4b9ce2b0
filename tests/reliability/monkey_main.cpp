// monkey: random event streams through the whole demonstration on the
// headless machine, with the checks of monkey_run.h.
//
//   monkey [--streams N] [--events M] [--seed S] [--first K] [--out DIR]
//          [--wall-limit SEC] [--no-drive] [--quiet]
//   monkey --soak SEC [--seed S] [--no-drive] [--quiet]

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reliability/monkey_fixture.h"
#include "reliability/monkey_guard.h"
#include "reliability/monkey_run.h"
#include "reliability/terminal_soak.h"

namespace {

using namespace qx415::monkey;

// Parses the command line into one Options, then either soaks the terminal program or runs the
// headless streams, and turns the outcome into the exit status. In a headless run each stream is
// generated from the seed and its index, run under an armed StreamGuard, and added to a Totals. A
// failed stream does not end the loop: its replay script is printed, the fixture tree is marked to
// be kept, and the next stream follows. The fixture drive is made before the first stream and
// shared by them all, so its root path also goes into every script.
constexpr const char* kUsage =
    "Usage: monkey [--streams N] [--events M] [--seed S] [--first K] [--out DIR]\n"
    "              [--wall-limit SEC] [--no-drive] [--quiet]\n"
    "       monkey --soak SEC [--seed S] [--no-drive] [--quiet]\n"
    "Runs N random event streams (default 1000) of at least M events each (default\n"
    "500) through the QX415 demonstration on the headless machine, streams K to\n"
    "K+N-1 of run seed S (defaults 0 and 1), and checks that it never crashes or\n"
    "ends with an error, that the desktop and the free heap are back whenever the\n"
    "main bar waits, and that at the end the screen is the one it found and the\n"
    "heap all free. Each stream ends with keys that leave any screen and end the\n"
    "program (Esc, \"#\" and Del).\n"
    "Drive C: is a fixture tree in a temporary directory, kept when a stream fails\n"
    "(--no-drive: no drive C:).\n"
    "\n"
    "A failing stream is printed as a script for qx415-headless with its seed and\n"
    "the property that failed; --out DIR also writes it to DIR/seed-S-stream-K.script.\n"
    "A stream that crashes, trips a sanitizer or runs longer than SEC seconds of\n"
    "wall time (default 60) is printed and ends the run.\n"
    "\n"
    "\n"
    "--soak SEC runs the terminal program qx415 in a pseudo-terminal instead, for\n"
    "SEC seconds: the streams of seed S as a terminal sends them (keys, SGR and X10\n"
    "mouse reports) while the terminal changes size, down to 1 x 1, and reads at an\n"
    "uneven pace. Each run of the program must end with its own status, give the\n"
    "terminal back, keep its descriptors and its memory; the last must end at once\n"
    "on a Ctrl+C typed after a burst of keys. (The suite soaks for 0.8 s a seed.)\n"
    "\n"
    "Exit status: 0 when every stream passed, 1 when one failed, 2 for bad options.\n";

struct Options {
  uint32_t streams = 1000;
  uint32_t events = 500;
  uint32_t seed = 1;
  uint32_t first = 0;
  uint32_t wall_limit_s = 60;
  uint32_t soak_s = 0;  // 0: the headless streams
  std::string out_dir;
  bool drive = true;
  bool quiet = false;
  bool help = false;
};

// Takes the whole text or nothing: from_chars stops at the first character that is no digit, so
// "12x" fails on the end check even though value is already 12. A sign, a leading space, an empty
// text and a number over 32 bits fail too. Callers must not use value after false.
bool ParseCount(std::string_view text, uint32_t& value, uint32_t least) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() && value >= least;
}

// Returns the message for the first bad argument, or nullopt when all are good. Options before the
// bad one are already stored in o by then. A repeated option overwrites the earlier one.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& o) {
  struct Counted {
    const char* name;
    uint32_t* value;
    uint32_t least;
  };
  // The least values keep zero out where it has no use: with --streams at 1 or more, the range
  // check below cannot underflow, and --soak 0 is refused because 0 in soak_s selects the headless
  // streams.
  const Counted counted[] = {
      {"--streams", &o.streams, 1}, {"--events", &o.events, 1},           {"--seed", &o.seed, 0},
      {"--first", &o.first, 0},     {"--wall-limit", &o.wall_limit_s, 1}, {"--soak", &o.soak_s, 1}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad option later on the line still gives an error
      // instead of the help.
      o.help = true;
      continue;
    }
    if (a == "--no-drive") {
      o.drive = false;
      continue;
    }
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (a == "--out") {
      if (i + 1 == args.size()) return "--out needs a directory";
      o.out_dir = args[++i];
      continue;
    }
    bool known = false;
    for (const Counted& c : counted) {
      if (a != c.name) continue;
      known = true;
      if (i + 1 == args.size()) return a + " needs a number";
      // The next argument is taken as the value whatever it looks like: "--seed --quiet" fails as
      // a bad number and does not set quiet.
      if (!ParseCount(args[++i], *c.value, c.least))
        return a + " " + args[i] + ": not a whole number from " + std::to_string(c.least) + " to 4294967295";
    }
    if (!known) return "unknown option: " + a;
  }
  // Added in 64 bits, as a 32-bit sum would wrap and pass. First 4294967295 with 1 stream is
  // allowed; with 2 the last index would be 4294967296 and is refused. This keeps first + n in
  // Run() from wrapping.
  if (uint64_t{o.first} + o.streams - 1 > UINT32_MAX)
    return "--first and --streams run past stream 4294967295";
  return std::nullopt;
}

std::string ScriptFile(const Options& o, uint32_t index) {
  return o.out_dir + "/seed-" + std::to_string(o.seed) + "-stream-" + std::to_string(index) + ".script";
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closed before the test, because buffered text may reach the disk only here and a full disk
  // would otherwise go unseen.
  out.close();
  return static_cast<bool>(out);
}

struct Totals {
  uint64_t events = 0;
  uint64_t taken = 0;
  uint64_t bar_waits = 0;
  uint64_t machine_us = 0;
  uint32_t ended_early = 0;
  uint32_t failed = 0;
  std::map<std::string, uint32_t> failures;  // by property

  void Add(const StreamResult& r, size_t events_in_stream) {
    events += events_in_stream;
    taken += r.events_taken;
    bar_waits += static_cast<uint64_t>(r.bar_waits);
    machine_us += r.machine_us;
    // Counted apart from failures: a stream can end early and still pass.
    if (r.ended_early) ++ended_early;
    if (!r.passed) {
      ++failed;
      ++failures[r.property];
    }
  }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

#ifdef QX415_PROGRAM_qx415
int Soak(const Options& o) {
  std::unique_ptr<FixtureDrive> drive;
  if (o.drive) drive = std::make_unique<FixtureDrive>();
  qx415::soak::SoakOptions options;
  options.program = QX415_PROGRAM_qx415;
  options.drive = drive ? drive->root() : "";
  options.seed = o.seed;
  // Multiplied in 64 bits and capped to what an int holds: 2147483 s gives 2147483000 ms, while
  // 2147484 s would be too large and becomes 2147483647 ms.
  options.wall_ms = static_cast<int>(std::min<uint64_t>(uint64_t{o.soak_s} * 1000, INT32_MAX));
  options.verbose = !o.quiet;
  const qx415::soak::SoakResult r = qx415::soak::RunSoak(options);
  std::printf(
      "monkey: soak: seed %u, %u s, %d runs, %ld events (%ld bytes), %d resizes; last run RSS %ld -> %ld kB, "
      "%d -> %d fds, Ctrl+C ended it in %d ms; %s\n",
      o.seed, o.soak_s, r.runs, r.events, r.bytes, r.resizes, r.rss_first_kb, r.rss_last_kb, r.fds_first,
      r.fds_last, r.ctrl_c_ms, r.passed ? "passed" : ("FAILED: " + r.problem).c_str());
  return r.passed ? 0 : 1;
}
#else
// Keeps main() the same in both builds; the status is the one for bad options.
int Soak(const Options&) {
  std::fprintf(stderr, "monkey: --soak: this monkey was built without the qx415 program\n");
  return 2;
}
#endif

int Run(const Options& o) {
  // Made before any stream runs, so an unusable directory ends the run at once with status 2. A
  // directory that already exists is no error.
  if (!o.out_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.out_dir, ec);
    if (ec) {
      std::fprintf(stderr, "monkey: --out %s: %s\n", o.out_dir.c_str(), ec.message().c_str());
      return 2;
    }
  }
  std::unique_ptr<FixtureDrive> drive;
  if (o.drive) drive = std::make_unique<FixtureDrive>();
  const std::string root = drive ? drive->root() : "";
  if (!o.quiet)
    std::printf("monkey: seed %u, streams %u to %u, at least %u events each%s%s\n", o.seed, o.first,
                o.first + o.streams - 1, o.events, root.empty() ? "" : ", drive C: ", root.c_str());
  StreamGuard guard(std::chrono::seconds(o.wall_limit_s));
  Totals totals;
  const auto start = std::chrono::steady_clock::now();
  // About twenty progress lines a run: 1000 streams report every 50. Under 20 streams the division
  // gives 0, and the floor of 1 keeps the modulo below from dividing by zero.
  const uint32_t every = std::max<uint32_t>(1, o.streams / 20);
  for (uint32_t n = 0; n < o.streams; ++n) {
    const MonkeyStream stream = GenerateStream(o.seed, o.first + n, static_cast<int>(o.events));
    // The script is built before the run, with an empty result, since a stream that crashes or
    // hangs never returns one to print.
    guard.Arm(ReplayScript(stream, StreamResult{}, root));
    const StreamResult r = RunStream(stream, root);
    // Disarmed before the bookkeeping, so that printing and writing files do not count against the
    // stream's wall limit.
    guard.Disarm();
    totals.Add(r, stream.events.size());
    if (!r.passed) {
      if (drive) drive->Keep();
      const std::string script = ReplayScript(stream, r, root);
      std::printf("monkey: stream %u FAILED: %s\n%s", stream.index, r.property.c_str(), script.c_str());
      // A script that cannot be written is only reported; it has already gone to stdout, and the
      // run goes on.
      if (!o.out_dir.empty() && !WriteFile(ScriptFile(o, stream.index), script))
        std::fprintf(stderr, "monkey: cannot write %s\n", ScriptFile(o, stream.index).c_str());
    }
    // The second condition gives a line for the last stream when the count is no multiple of the
    // step: 45 streams step by 2 and still report at 45.
    if (!o.quiet && ((n + 1) % every == 0 || n + 1 == o.streams))
      std::printf("monkey: %u/%u streams, %llu events, %u failed, %.1f s\n", n + 1, o.streams,
                  static_cast<unsigned long long>(totals.events), totals.failed, SecondsSince(start));
    // Flushed after each stream, even when quiet, so that text still buffered for a pipe or file
    // is not lost if a later stream kills the process.
    std::fflush(stdout);
  }
  std::printf(
      "monkey: summary: seed %u, %u streams, %llu events (%llu taken), %u ended before their closing "
      "keys, %llu bar waits checked, %.0f s of machine time, %.2f s of wall time; %u failed\n",
      o.seed, o.streams, static_cast<unsigned long long>(totals.events),
      static_cast<unsigned long long>(totals.taken), totals.ended_early,
      static_cast<unsigned long long>(totals.bar_waits), static_cast<double>(totals.machine_us) / 1e6,
      SecondsSince(start), totals.failed);
  for (const auto& [property, count] : totals.failures)
    std::printf("monkey:   %u x %s\n", count, property.c_str());
  if (totals.failed > 0 && drive)
    std::printf("monkey: drive C: is kept for the replays at %s\n", root.c_str());
  return totals.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const auto error = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), o)) {
    std::fprintf(stderr, "monkey: %s\n%s", error->c_str(), kUsage);
    return 2;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A fixture tree that cannot be made throws out of Soak() or Run() and ends here with status 1,
  // after unwinding has destroyed the guard and the drive.
  try {
    return o.soak_s > 0 ? Soak(o) : Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monkey: %s\n", e.what());
    return 1;
  }
}
