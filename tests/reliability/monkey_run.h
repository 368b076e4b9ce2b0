#pragma once
// Runs one monkey stream through the whole program on a headless machine
// and checks, at every wait of the main bar and at the end, that the
// program keeps its screen and heap in order:
//
//   - it neither crashes nor ends with an exit code other than 0
//     (203 is the heap overflow), nor stops taking events;
//   - whenever the main bar waits for a key (an input poll while the bar is
//     active with one window open), rows 2 to 25 hold the desktop box and
//     the help line, and the free heap is what it was at the first such wait;
//   - when the program ends, every cell is as the machine showed it at
//     power-on and the whole heap is free again; the closing keys of each
//     stream make sure that it ends.

#include <cstdint>
#include <string>
#include <vector>

#include "reliability/monkey_stream.h"

namespace qx415::monkey {

using MonkeyProgram = void (*)();

struct MonkeyLimits {
  // Machine time the program may run without taking an event.
  uint64_t idle_us = 10ull * 60 * 1'000'000;
  // Machine time for the whole stream, whatever it does: a base and a
  // share for each event (the longest demonstration takes about 10 s).
  uint64_t base_us = 10ull * 60 * 1'000'000;
  uint64_t per_event_us = 10'000'000;
};

struct StreamResult {
  bool passed = true;
  std::string property;      // the property that failed, in a few words
  std::string detail;        // what was found
  size_t events_taken = 0;   // events the program had taken then (or at its end)
  bool ended_early = false;  // the program ended before the closing keys
  int bar_waits = 0;         // bar waits checked
  uint64_t machine_us = 0;   // machine time the stream took
};

// The whole demonstration by default; tests pass faulty programs.
StreamResult RunStream(const MonkeyStream& stream, const std::string& drive_root,
                       MonkeyProgram program = nullptr, const MonkeyLimits& limits = {});

// A script that replays the stream with qx415-headless: a comment header
// with the seed, the failed property and the command line, then the
// events as script words, with a `screen` word where the failure was seen.
std::string ReplayScript(const MonkeyStream& stream, const StreamResult& result,
                         const std::string& drive_root);

// The events written back as script words, runs of typed characters as
// one text, about `width` characters a line.
std::string ScriptText(const std::vector<ScriptEvent>& events, size_t mark = SIZE_MAX, size_t width = 100);

}  // namespace qx415::monkey
