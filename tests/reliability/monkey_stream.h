#pragma once
// One random event stream for the whole demonstration: the machine it runs
// on and its events. The events are drawn as script words, so that every
// one of them can be written back for qx415-headless.

#include <cstdint>
#include <string>
#include <vector>

#include <qx415/frontends/scripted/script.h>
#include <qx415/machine/profile.h>

namespace qx415::monkey {

// The keys every stream ends with: groups of Esc, "#" and nine Del, enough
// to leave the deepest screen of the demonstration (the calculator over the
// payment form over the Demos pull-down) and then the menu bar, which ends
// the program. Esc alone leaves every screen but a numeric field holding a
// value the editor refuses: that keeps the user in the field whatever the
// key, with the cursor put on the first cell. There a typed character (the
// "#", itself refused) empties the field in overwrite mode, and nine Del
// (the widest numeric field) do in insert mode; the next Esc leaves. Every
// other screen ignores "#" and Del or takes them as a key at a prompt.
constexpr const char* kClosingGroup = "Esc \"#\" Del Del Del Del Del Del Del Del Del";
constexpr int kClosingGroups = 6;
constexpr int kClosingEvents = 11 * kClosingGroups;
// "6 x (Esc "#" 9 x Del)", for messages.
constexpr const char* kClosingText = "6 x (Esc \"#\" 9 x Del)";

struct MonkeySetup {
  bool deep = false;  // no Esc in the random part: it rarely ends the program
  Adapter adapter = Adapter::kVga;
  bool mouse = true;
  std::string cwd;        // current directory on C:, "" for the root
  bool pointing = false;  // the mouse points (--pointing): its moves and clicks act where they land
};

struct MonkeyStream {
  uint32_t run_seed = 0;
  uint32_t index = 0;  // stream number within the run, from 0
  uint32_t seed = 0;   // StreamSeed(run_seed, index)
  MonkeySetup setup;
  std::vector<ScriptEvent> events;  // the random events, then the closing keys
  size_t random_events = 0;         // events before the closing keys
};

// Stream `index` of the run with `run_seed`: at least `events` random
// events (a typed name may go a few past), then the closing keys.
MonkeyStream GenerateStream(uint32_t run_seed, uint32_t index, int events);

// The profile the stream runs on, drive C: at `drive_root` ("" for none).
Profile StreamProfile(const MonkeySetup& setup, const std::string& drive_root);

// The qx415-headless options that give the same machine.
std::vector<std::string> HeadlessArgs(const MonkeySetup& setup, const std::string& drive_root);

// The closing keys as events.
std::vector<ScriptEvent> ClosingEvents();

// Names typed into the demonstration's file prompt, with and without
// matching files of the fixture drive.
const std::vector<std::string>& TypedNames();

}  // namespace qx415::monkey
