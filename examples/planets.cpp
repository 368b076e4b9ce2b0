// planets: a small program on the QX415 toolkit. A menu bar with two
// pull-downs, a list of the planets to browse, and a form to add a planet
// or change one.
//
//   planets [OPTIONS]            runs in the terminal (the options are those
//                                of qx415: planets --help lists them)
//   planets --headless [OPTIONS] runs on the headless machine: the script
//                                comes from standard input, the screens go
//                                to standard output (the options are those
//                                of qx415-headless: planets --headless --help)
//
// Built with Emscripten, the same program is a web page of its own
// (qx415_add_web_page in CMakeLists.txt): the page has its own main and
// runs PlanetsProgram.

#include <qx415/qx415.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace qx415;

struct Planet {
  std::string Name;
  double Distance;  // from the Sun, in astronomical units
};

std::vector<Planet> Planets = {
    {"Mercury", 0.39}, {"Venus", 0.72},  {"Earth", 1.00},   {"Mars", 1.52},
    {"Jupiter", 5.20}, {"Saturn", 9.54}, {"Uranus", 19.19}, {"Neptune", 30.07},
};
constexpr size_t kMaxPlanets = 20;

// Colours.
const int16_t kMenuAttr = MakeAttr(0, 7);
const int16_t kMenuHiAttr = MakeAttr(15, 1);
const int16_t kMenuHotAttr = MakeAttr(4, 7);
const int16_t kDesktopAttr = MakeAttr(7, 1);
const int16_t kStatusAttr = MakeAttr(14, 1);
const int16_t kHelpAttr = MakeAttr(0, 3);
const int16_t kFormAttr = MakeAttr(0, 3);
const int16_t kFormTitleAttr = MakeAttr(15, 3);
const int16_t kShadowAttr = 0x08;

// Exit codes of form input: Esc, and the scan code of F2.
constexpr int16_t kExitEsc = 0;
constexpr int16_t kExitF2 = key::kF2;

enum BarItem : int16_t { kPlanetsItem = 1, kHelpItem, kQuitItem };
enum PlanetsItem : int16_t { kBrowseItem = 1, kAddItem };
enum HelpItem : int16_t { kKeysItem = 1, kAboutItem };

BarMenuRec Bar;
PopMenuRec PlanetsMenu;
PopMenuRec HelpMenu;

std::string Padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string TrimmedRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// What happened last, on the desktop's bottom interior row.
void ShowStatus(const std::string& text) { PutStr(23, 3, Padded(text, 76), kStatusAttr); }

std::string PlanetCount() { return std::to_string(Planets.size()) + " planets."; }

// A window of a few centred lines, closed by any key.
void MessageWindow(const std::string& title, const std::vector<std::string>& lines) {
  const auto height = static_cast<int16_t>(lines.size() + 4);
  OpenWindow(7, 18, height, 46, kFormAttr, kFormAttr, 2, kShadowAttr, 1, 0);
  TitleWindow(2, kFormTitleAttr, title);
  TitleWindow(5, kFormTitleAttr, " Press any key ");
  int16_t row = 2;
  for (const std::string& line : lines) CenterWin(row++, line);
  char ch, ext;
  GetKey(ch, ext);
  CloseWindow();
}

// The form of one planet: F2 keeps what was typed, Esc drops it. Gives
// true when `planet` was changed.
bool EditPlanet(Planet& planet, const std::string& title) {
  static const std::array<FieldSpec, 2> kSpecs = {"S0217120", "N0317082"};
  OpenWindow(9, 20, 7, 40, kFormAttr, kFormTitleAttr, 2, kShadowAttr, 1, 0);
  TitleWindow(2, kFormTitleAttr, title);
  TitleWindow(5, kFormTitleAttr, " F2 Keep   Esc Drop ");
  WriteWin(2, 3, "Name:");
  WriteWin(3, 3, "Distance:");
  WriteWin(3, 27, "AU");
  std::array<std::string, 2> values = {planet.Name,
                                       planet.Distance == 0 ? "" : FormatNumber(planet.Distance, 8, 2)};
  int16_t exit_code = kExitEsc;
  int16_t current = 1;
  CursorNormal();
  for (;;) {
    InputForm(kSpecs, values, 2, exit_code, current, true, MakeAttr(15, 1), kFormAttr);
    if (exit_code == kExitEsc) break;
    if (exit_code == kExitF2 && !TrimmedRight(values[0]).empty()) break;
    EntryBeep();  // another key, or a planet without a name
    if (exit_code == kExitF2) current = 1;
  }
  CursorHidden();
  CloseWindow();
  if (exit_code == kExitEsc) return false;
  planet.Name = TrimmedRight(values[0]);
  ReadNumber(values[1], planet.Distance);  // an empty field reads as 0
  return true;
}

std::string PlanetLine(const Planet& p) {
  return Padded(p.Name, 14) + FormatNumber(p.Distance, 8, 2) + " AU";
}

// The planets in a list window; Enter on one opens its form.
void BrowsePlanets() {
  LineTable lines{};
  uint16_t count = 0;
  FarPtr mark;
  Mark(mark);  // every line is a heap block; Release gives them all back
  for (const Planet& p : Planets) AddLine(lines, count, PlanetLine(p));
  OpenWindow(4, 22, 12, 32, MakeAttr(0, 7), MakeAttr(1, 7), 1, kShadowAttr, 1, 0);
  TitleWindow(2, MakeAttr(1, 7), " Planets ");
  TitleWindow(5, MakeAttr(1, 7), " Enter edits ");
  const uint16_t chosen = ListWindow(lines, count, 1, static_cast<uint8_t>(kMenuHiAttr));
  CloseWindow();
  Release(mark);
  if (chosen == 0) return;
  Planet& planet = Planets[chosen - 1u];
  if (EditPlanet(planet, " Change a planet ")) ShowStatus("Changed " + planet.Name + ". " + PlanetCount());
}

void AddPlanet() {
  if (Planets.size() >= kMaxPlanets) {
    MessageWindow(" Add a planet ", {"The list is full:", "change a planet instead."});
    return;
  }
  Planet planet{"", 0};
  if (!EditPlanet(planet, " Add a planet ")) return;
  Planets.push_back(planet);
  ShowStatus("Added " + planet.Name + ". " + PlanetCount());
}

void ShowKeys() {
  MessageWindow(" Keys ", {"Left, Right: along the bar and between", "pull-downs. Up, Down: in menus, lists",
                           "and forms. Enter chooses, Esc goes back;", "a first letter chooses at once."});
}

void ShowAbout() { MessageWindow(" About ", {"Planets", "an example program on QX415"}); }

void RunPlanetsItem(int16_t item) {
  if (item == kBrowseItem) BrowsePlanets();
  if (item == kAddItem) AddPlanet();
}

void RunHelpItem(int16_t item) {
  if (item == kKeysItem) ShowKeys();
  if (item == kAboutItem) ShowAbout();
}

// A pull-down under the bar, open while its commands run. Esc goes back
// to the bar; Left and Right go on to the neighbouring pull-down.
void RunPullDown(PopMenuRec& menu, int16_t left, void (*run)(int16_t)) {
  OpenWindow(2, left, static_cast<int16_t>(menu.Count + 2), 20, kMenuAttr, kMenuAttr, 1, kShadowAttr, 1, 0);
  for (;;) {
    PopMenu(menu);
    if (menu.Current == 0) break;
    run(menu.Current);
  }
  CloseWindow();
}

void SetUpPullDown(PopMenuRec& menu, std::array<std::string, 10> items, int16_t count) {
  menu = PopMenuRec{};
  menu.Items = std::move(items);
  menu.Active = std::string(static_cast<size_t>(count), '1');
  menu.Count = count;
  menu.HiAttr = kMenuHiAttr;
  menu.HotAttr = kMenuHotAttr;
  menu.OffAttr = MakeAttr(8, 7);
  menu.HiStyle = 1;
  menu.HotKeys = true;
}

void SetUpMenus() {
  Bar = BarMenuRec{};
  Bar.Items = {"Planets", "Help", "Quit"};
  Bar.PullDown = "11";
  Bar.Count = 3;
  Bar.Default = kPlanetsItem;
  Bar.HiAttr = kMenuHiAttr;
  Bar.HotAttr = kMenuHotAttr;
  Bar.Spacing = 3;
  Bar.RowOffset = 0;  // the bar is the full-screen window's top row
  Bar.HotKeys = true;
  SetUpPullDown(PlanetsMenu, {"Browse the list", "Add a planet"}, 2);
  SetUpPullDown(HelpMenu, {"Keys", "About"}, 2);
}

void DrawDesktop() {
  // The full-screen window saves the screen as the program found it.
  OpenWindow(1, 1, 25, 80, kMenuAttr, kMenuAttr, 0, 0, 0, 0);
  DrawBox(2, 1, 23, 80, kDesktopAttr, MakeAttr(11, 1), 2, 0, 0, 0);
  CenterStr(4, 2, 79, "The planets of the Sun", MakeAttr(15, 1));
  PutStr(25, 1, Padded("  Arrows move   Enter chooses   Esc goes back   A first letter chooses", 80),
         kHelpAttr);
  ShowStatus(PlanetCount() + " Choose Planets to browse them or add one.");
}

}  // namespace

// The program's entry, for every front end: main below, and the web page.
void PlanetsProgram() {
  using namespace qx415;
  ConsoleStartup();
  InitWindows();
  MousePointing = MousePointingAsked();  // a mouse that points where the front end asks for one
  CursorHidden();
  SetUpMenus();
  DrawDesktop();
  for (bool quit = false; !quit;) {
    BarMenu(Bar);  // Bar.Current is 0 after Esc
    switch (Bar.Current) {
      case kPlanetsItem: RunPullDown(PlanetsMenu, 3, RunPlanetsItem); break;
      case kHelpItem: RunPullDown(HelpMenu, 13, RunHelpItem); break;
      default: quit = true; break;
    }
  }
  CloseWindow();  // the screen as it was found comes back
  CursorNormal();
}

#ifndef __EMSCRIPTEN__
constexpr const char* kVersion = "1.0";

int main(int argc, char** argv) {
  // Messages, --help and --version name the program as it was started.
  const std::string name = qx415::ProgramNameOf(argc > 0 ? argv[0] : nullptr, "planets");
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty() && args[0] == "--headless")
    return qx415::HeadlessMain({args.begin() + 1, args.end()}, stdin, stdout, stderr, PlanetsProgram,
                               {name, kVersion, name + " --headless"});
  return qx415::RunOnTerminal(args, PlanetsProgram, {name, kVersion, ""});
}
#endif
