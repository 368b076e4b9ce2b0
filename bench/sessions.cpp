/*
 * Plays fixed sessions with qx415 and, where it is found, dialog, and gathers the figures for the
 * table. MeasureAll runs them one after another; each starts its own process, waits for a known
 * text on the screen, then presses keys and records what each update cost. The steps of a session
 * build on one another, since a key means something only on the screen the step before has
 * reached. Start-up times and key latencies from several sessions collect in the same Runs, so the
 * later rounds add to what the first sessions left there.
 */
#include "sessions.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace qx415::bench {

namespace {

// From just before the fork to the last byte of the burst that completes
// the first screen.
double StartUpMs(Child& c, const std::function<bool(const VtScreen&)>& complete, const std::string& what) {
  c.WaitFor(complete, what, 5000, c.started());
  // The texts looked for can be there before the rest of the burst has come. The 50 ms of silence
  // only tell when to stop reading; they are not part of the result, which ends at the last byte.
  c.Collect(Clock::now(), 50, 2000);
  return MsBetween(c.started(), c.last_read_at());
}

// "present" also matches "No mouse present", so this holds for the splash with or without a mouse.
bool SplashComplete(const VtScreen& s) {
  return s.Contains("QX415") && s.Contains("monitor in video mode") && s.Contains("present");
}
constexpr const char* kHelpLine = "Use arrow keys to change selection";

// The list is ten rows high for its ten items, so the last one is visible from the start and
// DialogComplete can wait for it.
std::vector<std::string> DialogMenu(const std::string& dialog) {
  std::vector<std::string> args = {dialog, "--menu", "Choose an item", "20", "50", "10"};
  for (int i = 1; i <= 10; ++i) {
    args.push_back(std::to_string(i));
    args.push_back("Item number " + std::to_string(i));
  }
  return args;
}

bool DialogComplete(const VtScreen& s) { return s.Contains("Item number 10") && s.Contains("Cancel"); }

// Expects the bar with no pull-down open; Home makes Enter act on the same entry wherever the
// highlight was left.
void GoToPrompt(Child& q) {
  q.Press("Home");
  q.Press("Enter", 100, 5000);
  q.WaitForText("Press any key to continue", 10000);
}

// Starts from the prompt that GoToPrompt reached. The name is typed but Enter is left to the
// caller, so that MeasureQx415 can measure the opening of the viewer as an update of its own.
void LeavePromptAndOpenViewer(Child& q) {
  q.Press("Space", 100);
  q.WaitForText(kHelpLine, 5000);
  q.Press("d", 100);
  q.WaitForText("List / File Window", 3000);
  q.Press("l", 100);
  q.WaitForText("Enter a Text File Name to Display", 3000);
  for (char ch : std::string("BIG.TXT")) q.Press(std::string(1, ch), 20, 500);
}

QxSession MeasureQx415(const Options& o, const std::string& dir) {
  QxSession f;
  Child q("qx415", {o.qx415}, dir);
  f.startup_ms = StartUpMs(q, SplashComplete, "splash screen");
  // total() counts from the program's start, so this has to be taken before anything of the menu
  // is read.
  f.first = {q.total(), FirstScreenBound(q.screen())};
  const auto splash_shown = q.last_read_at();
  q.WaitForText(kHelpLine, 5000);
  f.splash_ms = MsBetween(splash_shown, q.last_read_at());
  // Takes in the rest of the menu's drawing, which would otherwise be counted as part of the first
  // Right.
  q.Collect(Clock::now(), 100, 1000);

  // A cell of the Titles entry on the bar; its look changes when the highlight arrives there.
  const qx415::testing::Look titles = q.screen().At(1, 23).look;
  f.bar_move = q.Press("Right");
  q.Expect(q.screen().At(1, 23).look != titles, "Right did not move the bar's highlight to Titles");
  q.Press("Right");
  f.pull_open = q.Press("Enter", 60);
  q.Expect(q.screen().Contains("Reattribute"), "Enter on Shadows did not open its pull-down");
  f.pull_move = q.Press("Down");
  q.Expect(f.pull_move.bytes > 0, "Down did not move the pull-down's highlight");
  // Collect gives up when nothing has come within the quiet time, so this one is longer than the
  // usual 40 ms to outlast the delay.
  f.pull_close = q.Press("Esc", 100);  // after the escape delay
  q.Expect(!q.screen().Contains("Reattribute"), "Esc did not close the pull-down");
  f.menu = MeasureIdle(q, o.idle_seconds);

  GoToPrompt(q);
  f.prompt = MeasureIdle(q, o.idle_seconds);
  LeavePromptAndOpenViewer(q);
  f.viewer_open = q.Press("Enter", 100, 5000);
  q.Expect(q.screen().Contains("LIST DEMO") && q.screen().Contains("BIG.TXT"),
           "the file viewer did not open BIG.TXT");
  // These only bring the viewer to the point where one more Down scrolls the text. Row 2 is
  // compared across that key, which needs neighbouring lines of the file to differ.
  for (int i = 0; i < 22; ++i) q.Press("Down", 20, 500);
  const std::string top_line = q.screen().Row(2);
  f.scroll = q.Press("Down");
  q.Expect(q.screen().Row(2) != top_line, "the 23rd Down did not scroll the viewer");
  f.viewer = MeasureIdle(q, o.idle_seconds);
  // Read while the program still runs: once it has ended, /proc no longer gives its memory.
  f.peak_kb = PeakResidentKb(q.pid());
  // The three Escs lead from the viewer back to the bar and out of the program, whose last screen
  // is the banner.
  q.Press("Esc", 100);
  q.Press("Esc", 100);
  q.Press("Esc", 100);
  q.Expect(q.screen().Contains("Q X") && q.screen().Contains("4 1 5"),
           "Esc on the bar did not show the banner");
  const auto banner_shown = q.last_read_at();
  q.Expect(q.WaitExit(8000), "the program did not end after its banner");
  f.banner_ms = MsSince(banner_shown);
  return f;
}

// The same places on a terminal that reports no mouse: there the key
// reader tests only the keyboard.
IdlePlaces MeasureQx415WithoutMouse(const Options& o, const std::string& dir) {
  IdlePlaces p;
  Child q("qx415 (TERM=ansi)", {o.qx415}, dir, "ansi");
  // Asks for the mouse line itself instead of SplashComplete, so the session stops if the program
  // finds a mouse after all and the idle figures would not be those of a keyboard alone.
  q.WaitFor([](const VtScreen& s) { return s.Contains("No mouse present"); }, "splash screen", 5000,
            q.started());
  q.WaitForText(kHelpLine, 5000);
  p.menu = MeasureIdle(q, o.idle_seconds);
  GoToPrompt(q);
  p.prompt = MeasureIdle(q, o.idle_seconds);
  LeavePromptAndOpenViewer(q);
  q.Press("Enter", 100, 5000);
  q.Expect(q.screen().Contains("LIST DEMO"), "the file viewer did not open BIG.TXT");
  p.viewer = MeasureIdle(q, o.idle_seconds);
  return p;
}

// One run of keys: both programs at their menus (qx415's splash ended by
// a key), each given keys in turn in short blocks, so that a spell of
// load on the machine falls on both alike. Their start-ups count too.
void MeasureKeysInTurn(const Options& o, const std::optional<std::string>& dialog, const std::string& dir,
                       Runs& qx_runs, Runs& dialog_runs) {
  Child q("qx415", {o.qx415}, dir);
  qx_runs.startup_ms.push_back(StartUpMs(q, SplashComplete, "splash screen"));
  q.Press("Space", 100);
  q.WaitForText(kHelpLine, 5000);
  // The menu must be quiet before dialog starts and the keys begin, or the end of its drawing
  // would be timed as the first key's update.
  q.Collect(Clock::now(), 100, 1000);
  std::optional<Child> d;
  if (dialog) {
    d.emplace("dialog", DialogMenu(*dialog), dir);
    dialog_runs.startup_ms.push_back(StartUpMs(*d, DialogComplete, "menu"));
  }
  constexpr int kBlock = 20;  // even: each block leaves the highlight where it found it
  Latency ours, theirs;
  const auto append = [](Latency& to, const Latency& from) {
    to.first.insert(to.first.end(), from.first.begin(), from.first.end());
    to.last.insert(to.last.end(), from.last.begin(), from.last.end());
  };
  // 200 keys make ten blocks of 20, and 50 make 20, 20 and 10. main rounds the number up to an
  // even one, so the last block too ends where it began.
  for (int done = 0; done < o.keys; done += kBlock) {
    const int n = std::min(kBlock, o.keys - done);
    append(ours, KeyLatency(q, "Right", "Left", n));
    if (d) append(theirs, KeyLatency(*d, "Down", "Up", n));
  }
  qx_runs.keys.push_back(ours);
  if (d) dialog_runs.keys.push_back(theirs);
}

double StartOnce(const std::string& name, const std::vector<std::string>& argv, const std::string& dir,
                 bool (*complete)(const VtScreen&), const std::string& what,
                 const char* term = "xterm-256color") {
  Child c(name, argv, dir, term);
  return StartUpMs(c, complete, what);
}

DialogSession MeasureDialog(const Options& o, const std::string& dialog, const std::string& dir, Runs& runs) {
  Child d("dialog", DialogMenu(dialog), dir);
  DialogSession f;
  runs.startup_ms.push_back(StartUpMs(d, DialogComplete, "menu"));
  f.first = {d.total(), FirstScreenBound(d.screen())};
  f.move = d.Press("Down", 60);
  d.Expect(f.move.bytes > 0, "Down did not move the highlight");
  // Puts the highlight back on the first item before the idle watch.
  d.Press("Up", 60);
  f.idle = MeasureIdle(d, o.idle_seconds);
  d.Press("Esc", 100, 3000);
  d.Expect(d.WaitExit(5000), "dialog did not end after Esc");
  return f;
}

DepthFigures MeasureDepth(const Options& o, const std::string& dir, const char* what, const Child::Env& env) {
  Child q(std::string("qx415 (") + what + ")", {o.qx415}, dir, "xterm-256color", env);
  q.WaitFor(SplashComplete, "splash screen", 5000, q.started());
  q.Collect(Clock::now(), 50, 2000);
  // The byte count covers everything since the start, so it is taken after the splash has settled
  // and before Space brings the menu.
  DepthFigures f{what, {q.total(), FirstScreenBound(q.screen())}, {}, {}};
  q.Press("Space", 100);
  q.WaitForText(kHelpLine, 5000);
  q.Collect(Clock::now(), 100, 1000);
  f.bar_move = q.Press("Right");
  q.Press("Right");
  f.pull_open = q.Press("Enter", 60);
  q.Expect(q.screen().Contains("Reattribute"), "Enter on Shadows did not open its pull-down");
  return f;
}

ShortFigures MeasureShortTerminal(const Options& o, const std::string& dir) {
  Child q("qx415 (80 x 24)", {o.qx415}, dir, "xterm-256color", {}, 24, 80);
  q.WaitFor(SplashComplete, "splash screen", 5000, q.started());
  q.Press("Space", 100);
  // Both conditions are needed: the bar must be on the top row and the splash text gone, so that a
  // half-repainted screen does not pass.
  q.WaitFor(
      [](const VtScreen& s) { return s.RowContains(1, "Quit") && !s.Contains("monitor in video mode"); },
      "the bar on the first row", 5000, Clock::now());
  q.Collect(Clock::now(), 100, 1000);
  ShortFigures f;
  f.bar_move = q.Press("Right");
  q.Press("Right");
  f.pull_open = q.Press("Enter", 60);
  q.Expect(q.screen().Contains("Reattribute"), "Enter on Shadows did not open its pull-down");
  f.pull_move = q.Press("Down");
  f.pull_close = q.Press("Esc", 100);
  q.Expect(!q.screen().Contains("Reattribute") && q.screen().RowContains(1, "Shadows"),
           "Esc did not close the pull-down");
  return f;
}

}  // namespace

// The first match in PATH order wins. An empty entry between two colons is taken as "."; with PATH
// unset, /usr/bin and /bin are searched; with PATH set but empty there is nothing to search and
// the result is nullopt.
std::optional<std::string> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');) {
    const std::string candidate = (d.empty() ? "." : d) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

Figures MeasureAll(const Options& o, const std::string& dir, const std::optional<std::string>& dialog) {
  Figures f;
  // Each key costs the 40 ms of silence KeyLatency waits for and a little for the update itself.
  // 200 keys come to 8.4 s, so a run with both programs is announced as 2 * 8.4 + 3, about 20 s.
  // The figure is used in the message only.
  const double key_s = o.keys * 0.042;
  std::fprintf(stderr, "bench: running qx415 (about %d s)...\n", 3 * o.idle_seconds + 20);
  f.qx = MeasureQx415(o, dir);
  f.qx_runs.startup_ms.push_back(f.qx.startup_ms);
  std::fprintf(stderr, "bench: running qx415 without a mouse (about %d s)...\n", 3 * o.idle_seconds + 10);
  f.plain = MeasureQx415WithoutMouse(o, dir);
  // Without dialog its figures keep their defaults and its lists stay empty.
  if (dialog) {
    std::fprintf(stderr, "bench: running dialog (about %d s)...\n", o.idle_seconds + 3);
    f.dlg = MeasureDialog(o, *dialog, dir, f.dialog_runs);
  }
  for (int run = 1; run <= o.runs; ++run) {
    std::fprintf(stderr, "bench: keys, run %d of %d (about %.0f s)...\n", run, o.runs,
                 (dialog ? 2 : 1) * key_s + 3);
    MeasureKeysInTurn(o, dialog, dir, f.qx_runs, f.dialog_runs);
  }
  // A start takes a few milliseconds, which the machine's other work
  // easily doubles: more of them, again in turn.
  const size_t starts = 4 * size_t(o.runs) + 1;
  std::fprintf(stderr, "bench: %zu starts of each program...\n", starts);
  // With 5 runs the goal is 21 starts. The first session and the five key runs have already given
  // 6, so 15 rounds follow; dialog's list keeps pace, while the TERM=xterm list gets only these
  // 15. The goal is always odd, so Median picks a true middle value.
  while (f.qx_runs.startup_ms.size() < starts) {
    f.qx_runs.startup_ms.push_back(StartOnce("qx415", {o.qx415}, dir, SplashComplete, "splash screen"));
    f.unanswered_startup_ms.push_back(
        StartOnce("qx415 (TERM=xterm)", {o.qx415}, dir, SplashComplete, "splash screen", "xterm"));
    if (dialog)
      f.dialog_runs.startup_ms.push_back(
          StartOnce("dialog", DialogMenu(*dialog), dir, DialogComplete, "menu"));
  }
  std::fprintf(stderr, "bench: timing the headless runner...\n");
  f.scaling = MeasureScaling(o, dir);
  std::fprintf(stderr, "bench: running qx415 at each colour depth (about 10 s)...\n");
  // The elements of a braced list are evaluated from left to right, so the three sessions run one
  // after another and do not load the machine together.
  f.depths = {
      MeasureDepth(o, dir, "theme's 16, QX415_COLORS=theme", {{"QX415_COLORS", "theme"}}),
      MeasureDepth(o, dir, "256, xterm-256color", {}),
      MeasureDepth(o, dir, "24-bit, COLORTERM=truecolor", {{"COLORTERM", "truecolor"}}),
  };
  std::fprintf(stderr, "bench: running qx415 in 80 x 24...\n");
  f.short_terminal = MeasureShortTerminal(o, dir);
  return f;
}

}  // namespace qx415::bench
