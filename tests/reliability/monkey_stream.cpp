/*
 * Turns a run seed and a stream number into one repeatable stream of input and the machine it runs
 * on. GenerateStream seeds one generator, draws the setup from it, then draws script words until
 * there are enough events. A weighted table picks the function that makes each word, and Parse
 * turns the word into events; the closing keys come last. All draws share that generator, so one
 * added, dropped or moved changes what follows it in the stream. StreamProfile and HeadlessArgs
 * each translate the setup, and the two must keep describing the same machine.
 */
#include "reliability/monkey_stream.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "reliability/monkey_random.h"

namespace qx415::monkey {

namespace {

using Draw = std::string (*)(MonkeyRandom&);

// N comes from the array itself, so a word added to a list widens the draw with no count to keep
// in step.
template <size_t N>
std::string OneOf(MonkeyRandom& r, const std::array<const char*, N>& words) {
  return words[r.Below(N)];
}

// A script text typing `s`: quotes and backslashes escaped.
std::string TextWord(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Arrow(MonkeyRandom& r) { return OneOf(r, std::array{"Up", "Down", "Left", "Right"}); }
std::string Enter(MonkeyRandom&) { return "Enter"; }
std::string Escape(MonkeyRandom&) { return "Esc"; }
std::string PageKey(MonkeyRandom& r) { return OneOf(r, std::array{"Home", "End", "PgUp", "PgDn"}); }
std::string TabKey(MonkeyRandom& r) { return OneOf(r, std::array{"Tab", "ShiftTab"}); }
std::string EditKey(MonkeyRandom& r) {
  return OneOf(r, std::array{"Backspace", "Space", "Ins", "Del", "CtrlLeft", "CtrlRight"});
}
std::string FunctionKey(MonkeyRandom& r) { return "F" + std::to_string(r.Between(1, 10)); }
std::string AltKey(MonkeyRandom& r) { return std::string("Alt+") + static_cast<char>('A' + r.Below(26)); }
std::string Letter(MonkeyRandom& r) {
  const char base = r.Chance(50) ? 'a' : 'A';
  return TextWord(std::string(1, static_cast<char>(base + r.Below(26))));
}
// The hot letters of the menus but Q, in either case.
std::string HotLetter(MonkeyRandom& r) {
  static constexpr char kLetters[] = "FTSDRLMHAPZfrtsdlmhapz";
  // The array ends in a NUL, so the bound is one less than its size: 22 letters, not 23.
  return TextWord(std::string(1, kLetters[r.Below(sizeof kLetters - 1)]));
}
std::string NumberChar(MonkeyRandom& r) {
  static constexpr char kChars[] = "0123456789.-+Ee";
  return TextWord(std::string(1, kChars[r.Below(sizeof kChars - 1)]));
}
std::string Printable(MonkeyRandom& r) {
  // Starts just past the space, which EditKey draws under its name Space.
  return TextWord(std::string(1, static_cast<char>(r.Between(0x21, 0x7E))));
}
std::string Byte(MonkeyRandom& r) {
  // Holds "0x", two digits and the NUL; the upper bound FFh keeps the number to two digits.
  char word[5];
  std::snprintf(word, sizeof word, "0x%02X", static_cast<unsigned>(r.Between(0x01, 0xFF)));
  return word;
}
// One word here gives an event for each character, so this draw can carry a stream past the count
// asked for.
std::string TypedName(MonkeyRandom& r) {
  const auto& names = TypedNames();
  return TextWord(names[r.Below(static_cast<uint32_t>(names.size()))]);
}
std::string Move(MonkeyRandom& r) {
  const std::string dir = OneOf(r, std::array{"up", "down", "left", "right"});
  const uint32_t kind = r.Below(100);
  // 70 in 100 moves are of 1 to 3 cells, 25 of 4 to 15 and 5 of 16 to 100. Only the chosen branch
  // draws, so a move always takes three draws.
  const int cells = kind < 70 ? r.Between(1, 3) : kind < 95 ? r.Between(4, 15) : r.Between(16, 100);
  return "move:" + dir + ":" + std::to_string(cells);
}
std::string LeftClick(MonkeyRandom&) { return "click:left"; }
std::string RightClick(MonkeyRandom&) { return "click:right"; }
std::string BothClick(MonkeyRandom&) { return "click:both"; }
std::string Wait(MonkeyRandom& r) {
  const uint32_t kind = r.Below(100);
  const int ms = kind < 60 ? r.Between(1, 100) : kind < 90 ? r.Between(101, 1000) : r.Between(1001, 3000);
  return "wait:" + std::to_string(ms);
}

// Each group with its weights in thousandths, for a full stream and for a
// deep one. Most go to what moves through the menus and fills the fields,
// and letters lean to the menus' hot letters. A full stream draws from
// everything; a deep one leaves out Esc and the right button and seldom
// presses Enter or the left button, which end the program from the bar, so
// that it stays in the demonstration up to its closing keys.
struct Group {
  Draw draw;
  uint32_t full, deep;
};
// Reordering the rows keeps the odds but changes which word a pick stands for, and with it every
// stream of a known seed.
constexpr Group kGroups[] = {
    {Arrow, 300, 340},      {Enter, 40, 10},       {Escape, 10, 0},   {PageKey, 50, 50},    {TabKey, 30, 30},
    {EditKey, 80, 80},      {FunctionKey, 80, 80}, {AltKey, 20, 20},  {HotLetter, 60, 100}, {Letter, 30, 15},
    {NumberChar, 100, 110}, {Printable, 50, 30},   {Byte, 10, 10},    {TypedName, 20, 20},  {Move, 82, 90},
    {LeftClick, 18, 3},     {RightClick, 8, 0},    {BothClick, 4, 4}, {Wait, 8, 8},
};

constexpr uint32_t Weight(const Group& g, bool deep) { return deep ? g.deep : g.full; }

constexpr uint32_t TotalWeight(bool deep) {
  uint32_t sum = 0;
  for (const Group& g : kGroups) sum += Weight(g, deep);
  return sum;
}
// A weight raised in one column must be taken off another row of the same column, or this stops
// the build.
static_assert(TotalWeight(false) == 1000 && TotalWeight(true) == 1000);

std::string DrawWord(MonkeyRandom& r, bool deep) {
  uint32_t pick = r.Below(TotalWeight(deep));
  for (const Group& g : kGroups) {
    // Walks the table, taking off each weight passed. A full pick of 345 leaves 45 after Arrow and
    // 5 after Enter, below Escape's 10, so it gives Esc; a deep 345 leaves 5 after Arrow and gives
    // Enter. A weight of 0 can't be chosen, since no unsigned pick is below it.
    if (pick < Weight(g, deep)) return g.draw(r);
    pick -= Weight(g, deep);
  }
  return "Enter";  // not reached: the picks cover the total weight
}

std::vector<ScriptEvent> Parse(const std::string& word) {
  std::vector<ScriptEvent> events;
  // The words are made here, so one that does not parse is an error in the generator; it throws
  // instead of leaving a gap in the stream.
  if (const auto error = ParseScript(word, events))
    throw std::logic_error("monkey word that does not parse: " + DescribeScriptError(*error));
  return events;
}

MonkeySetup DrawSetup(MonkeyRandom& r) {
  MonkeySetup s;
  s.deep = r.Chance(65);
  const uint32_t adapter = r.Below(100);
  // One draw split by running bounds: 55 in 100 get VGA, 15 MDA and 10 each of the other three.
  s.adapter = adapter < 55   ? Adapter::kVga
              : adapter < 70 ? Adapter::kMda
              : adapter < 80 ? Adapter::kCga
              : adapter < 90 ? Adapter::kEgaColor
                             : Adapter::kMcga;
  s.mouse = r.Chance(80);
  const uint32_t dir = r.Below(100);
  s.cwd = dir < 60 ? "" : dir < 80 ? "\\DOCS" : dir < 90 ? "\\MANY" : "\\EMPTYDIR";
  return s;
}

}  // namespace

// Built at the first call and kept, so the reference stays valid. TypedName draws by the list's
// size: a name added here changes the streams of known seeds.
const std::vector<std::string>& TypedNames() {
  static const std::vector<std::string> kNames = {
      "readme.txt",     "notes.txt",      "long.txt",      "mixed.txt",
      "empty.txt",      "big.txt",        "docs\\a.txt",   "\\docs\\deep\\inner.txt",
      "c:\\readme.txt", "..\\readme.txt", "many\\f07.txt", "nofile.txt",
      "*.txt",          "docs",           "emptydir",      "a:\\x.txt",
      "READ ME.TXT",    "a.txt",
  };
  return kNames;
}

std::vector<ScriptEvent> ClosingEvents() {
  std::vector<ScriptEvent> out;
  for (int i = 0; i < kClosingGroups; ++i) {
    const std::vector<ScriptEvent> group = Parse(kClosingGroup);
    out.insert(out.end(), group.begin(), group.end());
  }
  return out;
}

MonkeyStream GenerateStream(uint32_t run_seed, uint32_t index, int events) {
  MonkeyStream s;
  s.run_seed = run_seed;
  s.index = index;
  // The seed depends on the run seed and the index alone, so one stream can be made again without
  // those before it.
  s.seed = StreamSeed(run_seed, index);
  MonkeyRandom r(s.seed);
  s.setup = DrawSetup(r);
  // Every third stream with a mouse points; taken from the index, not
  // drawn, so that the streams' events stay what they were.
  s.setup.pointing = s.setup.mouse && index % 3 == 2;
  // Checked between words, never inside one, so a typed name stays whole. A count of 0 or less
  // gives the closing keys alone.
  while (static_cast<int>(s.events.size()) < events) {
    const std::string word = DrawWord(r, s.setup.deep);
    const std::vector<ScriptEvent> parsed = Parse(word);
    s.events.insert(s.events.end(), parsed.begin(), parsed.end());
  }
  // Taken before the closing keys go in, as it marks where they begin.
  s.random_events = s.events.size();
  const std::vector<ScriptEvent> closing = ClosingEvents();
  s.events.insert(s.events.end(), closing.begin(), closing.end());
  return s;
}

Profile StreamProfile(const MonkeySetup& setup, const std::string& drive_root) {
  Profile p = setup.adapter == Adapter::kMda ? Profile::Mono() : Profile::Vga().WithAdapter(setup.adapter);
  if (setup.mouse) p.WithMouse();
  p.pointing = setup.pointing;
  // Without a drive the setup's directory is dropped; HeadlessArgs does the same with --cwd.
  if (!drive_root.empty()) p.WithDrive(drive_root, setup.cwd);
  return p;
}

std::vector<std::string> HeadlessArgs(const MonkeySetup& setup, const std::string& drive_root) {
  std::vector<std::string> args;
  switch (setup.adapter) {
    case Adapter::kMda: args.insert(args.end(), {"--adapter", "mono"}); break;
    case Adapter::kCga: args.insert(args.end(), {"--adapter", "cga"}); break;
    case Adapter::kEgaColor: args.insert(args.end(), {"--adapter", "ega"}); break;
    case Adapter::kMcga: args.insert(args.end(), {"--adapter", "mcga"}); break;
    default: break;  // VGA, the runner's own default
  }
  if (setup.mouse) args.push_back("--mouse");
  if (setup.pointing) args.push_back("--pointing");
  if (!drive_root.empty()) {
    args.insert(args.end(), {"--drive", drive_root});
    if (!setup.cwd.empty()) args.insert(args.end(), {"--cwd", setup.cwd});
  }
  return args;
}

}  // namespace qx415::monkey
