/*
 * Prints the benchmark's figures to standard output as a plain-text table and judges the targets
 * on the way. PrintTable builds one Report, which refers to the options and figures and holds a
 * running count of missed targets, and hands it to the parts in kTable one after another. A part
 * with targets passes each verdict through Report::Mark, which counts a miss and returns the
 * verdict for the row to show. PrintVerdict reads that count, so it has to run after the parts
 * that mark.
 */
#include "table.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace qx415::bench {

namespace {

// One line of the table: what, our figure, dialog's, the target.
struct Row {
  std::string what;
  std::string ours, theirs, target;
  // Shown only when target is not empty, so rows without a target simply pass true.
  bool met = true;
};

std::string Fixed(double v, int decimals) {
  // A figure that is not a number gets a readable mark instead of printf's "nan".
  if (std::isnan(v)) return "n/a";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A bound of 0 gives a ratio of 0.00 instead of a division by zero. An empty target leaves the
// verdict column blank whatever `met` says.
void PrintBytes(const char* what, const Measured& m, const char* target = "", bool met = true) {
  const double ratio = m.bound ? static_cast<double>(m.bytes) / static_cast<double>(m.bound) : 0;
  std::printf("  %-40s %7zu %7zu %6.2f  %-22s %s\n", what, m.bytes, m.bound, ratio, target,
              *target ? (met ? "met" : "MISSED") : "");
}

void PrintRow(const Row& r) {
  std::printf("  %-40s %10s %10s  %-12s %s\n", r.what.c_str(), r.ours.c_str(), r.theirs.c_str(),
              r.target.c_str(), r.target.empty() ? "" : (r.met ? "met" : "MISSED"));
}

// The table, part by part; each part counts the targets it missed.
class Report {
 public:
  // Keeps references, so the options and figures must outlive the report. HaveProc is asked once,
  // so that all parts agree on whether /proc figures count.
  Report(const Options& o, const Figures& f) : o(o), f(f), dlg(f.dlg), proc(HaveProc()) {}

  const Options& o;
  const Figures& f;
  const std::optional<DialogSession>& dlg;
  const bool proc;
  int missed = 0;

  // Returns its argument so that a call can stand inside a row's arguments. Call it once per
  // target: a second call on the same miss would count it twice.
  bool Mark(bool met) {
    if (!met) ++missed;
    return met;
  }
  // dialog's figure, or a dash where it is not installed.
  std::string Theirs(double v, int decimals) const { return dlg ? Fixed(v, decimals) : std::string("-"); }
  // Without dialog there is nothing to beat and the target holds. With it, a tie is a miss.
  bool BelowDialog(double ours, double dialogs) const { return !dlg || ours < dialogs; }
  // Where the programs were left idle.
  std::vector<std::pair<std::string, const Idle*>> IdlePlaces() const {
    // Pointers into the figures, not copies: PrintIdle compares these addresses to find the row
    // that has a dialog figure beside it.
    return {{"main menu", &f.qx.menu},
            {"press-any-key prompt", &f.qx.prompt},
            {"file viewer", &f.qx.viewer},
            {"main menu, no mouse (TERM=ansi)", &f.plain.menu},
            {"prompt, no mouse", &f.plain.prompt},
            {"file viewer, no mouse", &f.plain.viewer}};
  }
};

void PrintUpdateBytes(Report& r) {
  const QxSession& qx = r.f.qx;
  auto within = [&](const Measured& m) {
    // Whole numbers keep the 1.5 limit exact: a bound of 40 allows 60 bytes (120 <= 120) but not
    // 61 (122 > 120). A bound of 0 is a miss, as no changed cell was seen. Where dialog ran, its
    // own highlight move must also have cost more bytes.
    return m.bound > 0 && m.bytes * 2 <= m.bound * 3 && (!r.dlg || m.bytes < r.dlg->move.bytes);
  };
  std::printf("  %-40s %7s %7s %6s  %s\n", "bytes sent for one screen update", "bytes", "bound", "ratio",
              "target");
  PrintBytes("qx415: first full screen (splash)", qx.first);
  PrintBytes("qx415: highlight move on the bar", qx.bar_move, "<= 1.5 bound, < dialog",
             r.Mark(within(qx.bar_move)));
  PrintBytes("qx415: highlight move in a pull-down", qx.pull_move, "<= 1.5 bound, < dialog",
             r.Mark(within(qx.pull_move)));
  PrintBytes("qx415: open a pull-down", qx.pull_open);
  PrintBytes("qx415: close a pull-down", qx.pull_close);
  PrintBytes("qx415: full-screen window (file viewer)", qx.viewer_open);
  PrintBytes("qx415: one line of scrolling (viewer)", qx.scroll);
  if (r.dlg) {
    PrintBytes("dialog: first full screen", r.dlg->first);
    PrintBytes("dialog: highlight move in the menu", r.dlg->move);
  } else {
    std::printf("  dialog is not installed: its column is empty\n");
  }
}

void PrintBytesByDepth(Report& r) {
  std::printf("\n  %-40s %7s %7s %6s\n", "bytes per update by colour depth", "bytes", "bound", "ratio");
  for (const DepthFigures& d : r.f.depths) {
    std::printf("  %s\n", d.what);
    PrintBytes("  first full screen (splash)", d.first);
    PrintBytes("  highlight move on the bar", d.bar_move);
    PrintBytes("  open a pull-down", d.pull_open);
  }
}

// A terminal a row short shows the part of the screen the user works
// with: the updates cost what they cost in 80 x 25.
void PrintShortTerminal(Report& r) {
  const ShortFigures& s = r.f.short_terminal;
  // The ratio 1.1 in whole numbers: a bound of 100 allows 110 bytes (1100 <= 1100) and not 111. As
  // above, a bound of 0 is a miss.
  const auto close = [](const Measured& m) { return m.bound > 0 && m.bytes * 10 <= m.bound * 11; };
  std::printf("\n  %-40s %7s %7s %6s  %s\n", "bytes per update in 80 x 24", "bytes", "bound", "ratio",
              "target");
  PrintBytes("  highlight move on the bar", s.bar_move, "<= 1.1 bound", r.Mark(close(s.bar_move)));
  PrintBytes("  open a pull-down", s.pull_open, "<= 1.1 bound", r.Mark(close(s.pull_open)));
  PrintBytes("  highlight move in a pull-down", s.pull_move, "<= 1.1 bound", r.Mark(close(s.pull_move)));
  PrintBytes("  close a pull-down", s.pull_close, "<= 1.1 bound", r.Mark(close(s.pull_close)));
}

void PrintStartUp(Report& r) {
  const Runs &qx_runs = r.f.qx_runs, &dialog_runs = r.f.dialog_runs;
  std::printf("\n  %-40s %10s %10s  %s\n", "start-up to the full first screen (ms)", "qx415", "dialog",
              "target");
  std::printf("  (%zu starts of each program, taken in turn)\n", qx_runs.startup_ms.size());
  // Where dialog is missing its median goes unused: Theirs prints a dash and BelowDialog does not
  // compare.
  const double qx_start = Median(qx_runs.startup_ms), dialog_start = Median(dialog_runs.startup_ms);
  PrintRow({"median", Fixed(qx_start, 2), r.Theirs(dialog_start, 2), "< dialog",
            r.Mark(r.BelowDialog(qx_start, dialog_start))});
  PrintRow(
      {"worst", Fixed(Worst(qx_runs.startup_ms), 2), r.Theirs(Worst(dialog_runs.startup_ms), 2), "", true});
  // TERM=xterm has 8 colours: qx415 asks the terminal, which here answers
  // nothing, so the wait is all it costs.
  const double unanswered = Median(r.f.unanswered_startup_ms);
  // The limit moves with this machine's own median: at 12 ms above, up to 62 ms is met.
  PrintRow({"median, TERM=xterm, no answer", Fixed(unanswered, 2), "-", "<= above + 50",
            r.Mark(unanswered <= qx_start + 50)});
}

void PrintKeyLatency(Report& r) {
  const Runs &qx_runs = r.f.qx_runs, &dialog_runs = r.f.dialog_runs;
  std::printf("\n  %-40s %10s %10s  %s\n", "key to screen update (ms)", "qx415", "dialog", "target");
  std::printf("  (%d runs of %d keys to each program, in blocks of 20 taken in turn)\n", r.o.runs, r.o.keys);
  // Pointers to members tell Runs::All which list to gather. It joins the keys of all runs, so the
  // medians below are over single keys, not over runs.
  const auto first_all = &Latency::first, last_all = &Latency::last;
  PrintRow({"to first byte, median", Fixed(Median(qx_runs.All(first_all)), 3),
            r.Theirs(Median(dialog_runs.All(first_all)), 3), "", true});
  const double qx_last = Median(qx_runs.All(last_all));
  PrintRow({"to last byte, median", Fixed(qx_last, 3), r.Theirs(Median(dialog_runs.All(last_all)), 3), "< 1",
            r.Mark(qx_last < 1)});
  // Taking the median of the runs' slowest keys keeps one disturbed run from deciding the target:
  // slowest keys of 2, 3 and 40 ms give 3, while the row for all runs still shows 40.
  const double qx_worst = Median(qx_runs.RunWorsts()), dialog_worst = Median(dialog_runs.RunWorsts());
  PrintRow({"slowest key of a run, median of runs", Fixed(qx_worst, 3), r.Theirs(dialog_worst, 3), "< dialog",
            r.Mark(r.BelowDialog(qx_worst, dialog_worst))});
  PrintRow({"slowest key of all runs", Fixed(Worst(qx_runs.RunWorsts()), 3),
            r.Theirs(Worst(dialog_runs.RunWorsts()), 3), "", true});
}

void PrintIdle(Report& r) {
  // Null without dialog. The 0 put in its place below is never printed, since Theirs gives a dash
  // then.
  const Idle* dialog_idle = r.dlg ? &r.dlg->idle : nullptr;
  std::printf("\n  %-40s %10s %10s  %s\n",
              ("wake-ups per second, idle " + std::to_string(r.o.idle_seconds) + " s").c_str(), "qx415",
              "dialog", "target");
  // Only the main menu row has a counterpart in dialog. Without /proc nothing was measured, so the
  // verdict is not held against the program; PrintNotes tells the reader.
  for (const auto& [where, idle] : r.IdlePlaces())
    PrintRow({where, Fixed(idle->WakeupsPerSecond(), 2),
              idle == &r.f.qx.menu ? r.Theirs(dialog_idle ? dialog_idle->WakeupsPerSecond() : 0, 2) : "-",
              "0", r.Mark(!r.proc || idle->wakeups == 0)});
  std::printf("\n  %-40s %10s %10s  %s\n", "idle CPU (% of a core)", "qx415", "dialog", "target");
  // Four decimals make the small limit visible: 0.0099 is met, 0.0100 is not.
  for (const auto& [where, idle] : r.IdlePlaces())
    PrintRow({where, Fixed(idle->cpu_percent, 4),
              idle == &r.f.qx.menu ? r.Theirs(dialog_idle ? dialog_idle->cpu_percent : 0, 4) : "-", "< 0.01",
              r.Mark(!r.proc || idle->cpu_percent < 0.01)});
}

// Waits that must keep to the wall clock, however long the program idled.
void PrintWallWaits(Report& r) {
  std::printf("\n  %-40s %10s %10s  %s\n", "waits in wall time (ms)", "qx415", "", "target");
  // The limit works both ways, so a wait cut short is a miss as well: 2450 and 2550 ms are met,
  // 2449 and 2551 are not.
  PrintRow({"splash screen, 25001 polls", Fixed(r.f.qx.splash_ms, 1), "", "2500 +- 50",
            r.Mark(std::abs(r.f.qx.splash_ms - 2500) <= 50)});
  PrintRow({"closing banner, Pause(3000)", Fixed(r.f.qx.banner_ms, 1), "", "3000 +- 50",
            r.Mark(std::abs(r.f.qx.banner_ms - 3000) <= 50)});
}

void PrintMemory(Report& r) {
  const long peak_kb = r.f.qx.peak_kb;
  std::printf("\n  %-40s %10s %10s  %s\n", "other", "qx415", "dialog", "target");
  // Where /proc exists, a peak of 0 is a miss and not a very good result.
  PrintRow({"peak memory, 2000-line file (KB)", r.proc ? std::to_string(peak_kb) : "n/a", "-", "< 8192",
            r.Mark(!r.proc || (peak_kb > 0 && peak_kb < 8192))});
}

void PrintHeadlessGrowth(Report& r) {
  std::printf("\n  %-40s %10s %10s %8s %8s  %s\n", "how the headless runner's cost grows", "CPU ms",
              "peak KB", "ms x", "KB x", "target");
  for (const Scaling& s : r.f.scaling) {
    std::printf("  %s (best of %d runs)\n", s.what.c_str(), HeadlessRuns(r.o));
    // The first size is the empty case, whose cost is taken off the others. `sizes` must hold at
    // least this entry.
    const HeadlessCost& empty = s.sizes.front().cost;
    for (size_t i = 0; i < s.sizes.size(); ++i) {
      const Scaled& z = s.sizes[i];
      if (i < 2) {  // the empty case and the first size: nothing to grow from
        std::printf("    %-38s %10.1f %10ld\n", z.label.c_str(), z.cost.ms, z.cost.peak_kb);
        continue;
      }
      // Growth is taken from one size to the next, not from the first, so the row shows at which
      // step the cost starts to climb.
      const Scaled& before = s.sizes[i - 1];
      const double work = z.work / before.work;
      // "-" where the size before cost no more than the empty case.
      const auto growth = [](double empty, double a, double b) {
        // With an empty case of 10, a cost of 30 before and 90 now, growth is (90 - 10) / (30 -
        // 10), shown as "4.0x". The test also keeps the divisor above zero.
        return a > empty ? Fixed((b - empty) / (a - empty), 1) + "x" : std::string("-");
      };
      // Time and memory must both pass, and they share one verdict, so a row adds at most one
      // miss.
      const bool linear =
          !SuperLinear(empty.ms, before.cost.ms, z.cost.ms, work, 1) &&
          !SuperLinear(double(empty.peak_kb), double(before.cost.peak_kb), double(z.cost.peak_kb), work, 256);
      char target[32];
      std::snprintf(target, sizeof target, "<= %gx", work * kCacheAllowance);
      std::printf("    %-38s %10.1f %10ld %8s %8s  %-16s %s\n", z.label.c_str(), z.cost.ms, z.cost.peak_kb,
                  growth(empty.ms, before.cost.ms, z.cost.ms).c_str(),
                  growth(double(empty.peak_kb), double(before.cost.peak_kb), double(z.cost.peak_kb)).c_str(),
                  target, r.Mark(linear) ? "met" : "MISSED");
    }
  }
}

void PrintNotes(Report& r) {
  // Output while idle is reported but not marked, so it does not change the count of misses.
  for (const auto& [where, idle] : r.IdlePlaces())
    if (idle->bytes > 0)
      std::printf("  note: qx415 wrote %zu bytes while idle in the %s\n", idle->bytes, where.c_str());
  if (!r.proc)
    std::printf("  note: this system has no /proc: wake-ups, idle CPU and peak memory are not measured\n");
}

void PrintVerdict(Report& r) {
  std::printf("\n  %s\n", r.missed == 0 ? "Every target is met."
                                        : (std::to_string(r.missed) + " target(s) missed.").c_str());
  // This text is itself a printf format, so a percent sign in it has to be doubled.
  std::printf(
      "  (The bound: the changed cells' glyphs in UTF-8, one cursor move per run of changed\n"
      "  cells, the shortest colour change where the look changes. Wake-ups: the scheduler's\n"
      "  context switches of the process. ms x, KB x: how much the cost above the empty case\n"
      "  grew from the size before; the target is the work's growth and a quarter for the\n"
      "  processor's caches, beyond 5 %% of the total (1 ms and 256 KB at least).\n"
      "  Timings are wall time on this machine, the headless runner's its processor time on\n"
      "  one processor; CI does not judge them.)\n");
}

// The table's parts, in order.
constexpr void (*kTable[])(Report&) = {
    PrintUpdateBytes, PrintBytesByDepth, PrintShortTerminal,  PrintStartUp, PrintKeyLatency, PrintIdle,
    PrintWallWaits,   PrintMemory,       PrintHeadlessGrowth, PrintNotes,   PrintVerdict};

}  // namespace

void PrintTable(const Options& o, const Figures& f) {
  std::printf("QX415 terminal benchmark: %d x %d pseudo-terminal, TERM=xterm-256color, C.UTF-8\n\n", kCols,
              kRows);
  Report report(o, f);
  // The order in kTable is the order on the page. A new part with targets belongs before
  // PrintVerdict, or its misses are left out of the total.
  for (const auto part : kTable) part(report);
}

}  // namespace qx415::bench
