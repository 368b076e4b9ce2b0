#include "reliability/monkey_run.h"

#include <cstdio>
#include <exception>
#include <optional>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/entry/calculator.h>
#include <qx415/entry/field_editor.h>
#include <qx415/machine/machine.h>
#include <qx415/menus/linking.h>
#include <qx415/program/program_run.h>
#include <qx415/shared/cp437.h>
#include <qx415/windows/stack.h>
#include "demo/demo.h"
#include "frontends/scripted/scripted_frontend.h"

namespace qx415::monkey {

namespace {

constexpr int kDesktopAttr = 0x17;
constexpr int kHelpAttr = 0x30;
constexpr const char* kHelpText = "Use arrow keys to change selection - Return to select";

// Thrown out of a wait when a property fails, to end the stream there.
struct PropertyFailed {
  std::string property;
  std::string detail;
};

// Screen cells as the cell memory holds them: character, attribute, ...,
// row by row.
using Cells = std::vector<uint8_t>;

// Rows 2 to 25 as the main bar leaves them while it waits: the single-line
// desktop box over rows 2 to 24 (corners DAh BFh C0h D9h, lines C4h and
// B3h, all in 17h) and the help line, 13 blanks, the sentence and 14
// blanks, in 30h.
Cells ExpectedDesktop() {
  Cells out;
  const auto cell = [&out](uint8_t ch, int attr) {
    out.push_back(ch);
    out.push_back(static_cast<uint8_t>(attr));
  };
  const auto row = [&cell](uint8_t left, uint8_t fill, uint8_t right) {
    cell(left, kDesktopAttr);
    for (int c = 0; c < 78; ++c) cell(fill, kDesktopAttr);
    cell(right, kDesktopAttr);
  };
  row(0xDA, 0xC4, 0xBF);
  for (int r = 3; r <= 23; ++r) row(0xB3, ' ', 0xB3);
  row(0xC0, 0xC4, 0xD9);
  const std::string help = std::string(13, ' ') + kHelpText + std::string(14, ' ');
  for (const char c : help) cell(static_cast<uint8_t>(c), kHelpAttr);
  return out;
}

// The cells from screen row `first_row` down, copied in one piece from the
// cell memory (which always holds a whole text screen).
Cells ScreenCells(const Machine& m, int first_row) {
  const ScreenInfo s = m.Screen();
  const uint32_t from = (uint32_t{s.segment} << 4) + static_cast<uint32_t>((first_row - 1) * s.cols * 2);
  const uint32_t size = static_cast<uint32_t>((s.rows - first_row + 1) * s.cols * 2);
  const uint8_t* cells = m.memory().Span(from, size);
  return cells ? Cells(cells, cells + size) : Cells{};
}

std::string Hex(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", v);
  return text;
}

std::string Describe(const Cells& cells, size_t i) {
  std::string out = "'";
  AppendUtf8(out, Cp437ToUnicode(cells[i]));
  return out + "' " + Hex(cells[i + 1]);
}

// Where two screens of `cols` columns first differ, from screen row
// `first_row`; empty when they are the same.
std::string FirstDifference(const Cells& found, const Cells& expected, int first_row, int cols) {
  if (found.size() != expected.size())
    return std::to_string(found.size() / 2) + " cells where " + std::to_string(expected.size() / 2) +
           " were expected";
  if (found == expected) return "";
  size_t i = 0;
  while (found[i] == expected[i] && found[i + 1] == expected[i + 1]) i += 2;
  const int cell = static_cast<int>(i / 2);
  return "row " + std::to_string(first_row + cell / cols) + ", column " + std::to_string(1 + cell % cols) +
         ": " + Describe(found, i) + " where " + Describe(expected, i) + " belongs";
}

std::string Seconds(uint64_t us) { return std::to_string(us / 1'000'000) + " s"; }

// Watches the run from the front end's polls and waits.
class Watch {
 public:
  Watch(Machine& m, ScriptedFrontEnd& fe, const MonkeyLimits& limits)
      : m_(m),
        fe_(fe),
        limits_(limits),
        total_us_(limits.base_us + limits.per_event_us * fe.Pending()),
        pending_(fe.Pending()) {}

  // Before the front end may hand over the next event.
  void OnPoll() {
    if (BarActive && WinCount == 1 && !InFlight()) CheckBarWait();
  }
  void OnWait() { GuardTime(); }

  // Events the program has taken: all handed over, as the checks run only
  // when none waits in the keyboard buffer or the mouse driver, and a
  // program that has ended takes nothing more.
  size_t Taken(size_t total) const { return total - fe_.Pending(); }
  int bar_waits() const { return bar_waits_; }

 private:
  bool InFlight() const { return m_.KeyBuffered() || m_.MouseEventUnseen(); }

  void GuardTime() {
    if (fe_.Pending() != pending_) {
      pending_ = fe_.Pending();
      last_taken_us_ = m_.Now();
    } else if (m_.Now() - last_taken_us_ > limits_.idle_us) {
      throw PropertyFailed{
          "the program stops taking events",
          "it ran " + Seconds(m_.Now() - last_taken_us_) + " of machine time without taking the next event"};
    }
    if (m_.Now() > total_us_)
      throw PropertyFailed{"the stream runs too long",
                           "it ran over " + Seconds(total_us_) + " of machine time"};
  }

  // The bar polls many times while a wait word holds the next event back;
  // the screen changes only after an event, so once per event is enough.
  void CheckBarWait() {
    if (checked_at_pending_ == fe_.Pending()) return;
    checked_at_pending_ = fe_.Pending();
    ++bar_waits_;
    static const Cells desktop = ExpectedDesktop();
    const std::string diff = FirstDifference(ScreenCells(m_, 2), desktop, 2, m_.Screen().cols);
    if (!diff.empty()) throw PropertyFailed{"the desktop is intact while the bar waits", diff};
    const int32_t avail = m_.heap().MemAvail();
    if (!heap_at_first_bar_) heap_at_first_bar_ = avail;
    if (avail != *heap_at_first_bar_)
      throw PropertyFailed{"the free heap is back at each bar wait",
                           std::to_string(avail) + " bytes free where the first bar wait had " +
                               std::to_string(*heap_at_first_bar_)};
  }

  Machine& m_;
  ScriptedFrontEnd& fe_;
  MonkeyLimits limits_;
  uint64_t total_us_;
  size_t pending_;
  uint64_t last_taken_us_ = 0;
  size_t checked_at_pending_ = SIZE_MAX;
  int bar_waits_ = 0;
  std::optional<int32_t> heap_at_first_bar_;
};

void Fail(StreamResult& r, std::string property, std::string detail) {
  r.passed = false;
  r.property = std::move(property);
  r.detail = std::move(detail);
}

// The command line for a shell, words with blanks quoted.
std::string CommandLine(const std::vector<std::string>& args) {
  std::string out = "qx415-headless";
  for (const std::string& a : args) out += " " + (a.find(' ') == std::string::npos ? a : "'" + a + "'");
  return out + " SCRIPT";
}

}  // namespace

StreamResult RunStream(const MonkeyStream& stream, const std::string& drive_root, MonkeyProgram program,
                       const MonkeyLimits& limits) {
  if (!program) program = DemoMain;
  ScriptedFrontEnd frontend;
  frontend.Add(stream.events);
  Machine machine(StreamProfile(stream.setup, drive_root), &frontend);
  const Cells found = ScreenCells(machine, 1);
  const int32_t heap_at_power_on = machine.heap().MemAvail();
  Watch watch(machine, frontend, limits);
  frontend.on_poll = [&watch](Machine&) { watch.OnPoll(); };
  frontend.on_time = [&watch](Machine&, WaitKind) { watch.OnWait(); };

  StreamResult r;
  const size_t total = stream.events.size();
  try {
    const int code = RunProgram(machine, program);
    if (code != 0) {
      Fail(r, "the program ends with exit code 0",
           "it ended with " + std::to_string(code) +
               (code == 203 ? " (runtime error 203, heap overflow)" : ""));
    } else {
      const std::string diff = FirstDifference(ScreenCells(machine, 1), found, 1, machine.Screen().cols);
      const int32_t avail = machine.heap().MemAvail();
      if (!diff.empty())
        Fail(r, "the end screen is the one the program found", diff);
      else if (avail != heap_at_power_on)
        Fail(r, "the heap is all free again when the program ends",
             std::to_string(avail) + " bytes free where power-on had " + std::to_string(heap_at_power_on));
    }
  } catch (const PropertyFailed& failed) {
    Fail(r, failed.property, failed.detail);
  } catch (const ScriptEnded&) {
    Fail(r, "the closing keys end the program",
         std::string("it still waited for input after ") + kClosingText);
  } catch (const ScriptStalled& stall) {
    Fail(r, "the program takes every event",
         "it polled for " + Seconds(frontend.stall_limit_us) + " of machine time without taking " +
             (stall.event ? ScriptWord(*stall.event) : std::string("the input waiting for it")));
  } catch (const std::exception& e) {
    Fail(r, "the program runs without breaking down", e.what());
  }
  r.events_taken = watch.Taken(total);
  r.ended_early = r.passed && frontend.Pending() >= static_cast<size_t>(kClosingEvents);
  r.bar_waits = watch.bar_waits();
  r.machine_us = machine.Now();
  return r;
}

std::string ScriptText(const std::vector<ScriptEvent>& events, size_t mark, size_t width) {
  std::vector<std::string> words;
  std::string text;  // a run of typed characters, without its quotes
  const auto end_text = [&] {
    if (!text.empty()) words.push_back('"' + text + '"');
    text.clear();
  };
  for (size_t i = 0; i <= events.size(); ++i) {
    if (i == mark) {
      end_text();
      words.push_back("screen");
    }
    if (i == events.size()) break;
    const std::string word = ScriptWord(events[i]);
    if (word.size() >= 3 && word.front() == '"') {
      text += word.substr(1, word.size() - 2);
    } else {
      end_text();
      words.push_back(word);
    }
  }
  end_text();
  std::string out, line;
  for (const std::string& w : words) {
    if (!line.empty() && line.size() + 1 + w.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  }
  if (!line.empty()) out += line + "\n";
  return out;
}

std::string ReplayScript(const MonkeyStream& stream, const StreamResult& result,
                         const std::string& drive_root) {
  std::string out = "# monkey stream " + std::to_string(stream.index) + " of seed " +
                    std::to_string(stream.run_seed) + " (stream seed " + std::to_string(stream.seed) + "), " +
                    std::to_string(stream.random_events) + (stream.setup.deep ? " deep" : " full") +
                    " random events, then " + kClosingText + "\n";
  if (!result.passed) {
    out += "# failed: " + result.property + "\n";
    out += "# " + result.detail + "\n";
    out += "# after " + std::to_string(result.events_taken) + " events; the screen word marks the place\n";
  }
  out += "# replay: " + CommandLine(HeadlessArgs(stream.setup, drive_root)) + "\n";
  out += ScriptText(stream.events, result.passed ? SIZE_MAX : result.events_taken);
  return out;
}

}  // namespace qx415::monkey
