// The layers hold: every #include in src/ and include/ names a header of
// its own layer or of one before it in the include order that
// docs/architecture.md gives, unless the allow-list below says why not;
// and that map names every folder under src/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qx415 {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = QX415_SOURCE_DIR;

// An include that goes against the order, and why it may.
struct Allowed {
  const char* file;     // from the top of the tree
  const char* include;  // as the file writes it
  const char* reason;
};

const Allowed kAllowed[] = {
    {"src/frontends/terminal/main.cpp", "demo/demo.h", "qx415: the demonstration on the terminal front end"},
    {"src/frontends/console/main.cpp", "demo/demo.h", "qx415.exe: the demonstration in the Windows console"},
    {"src/frontends/headless/main.cpp", "demo/demo.h", "qx415-headless: the demonstration, headless"},
    {"src/windows/stack.cpp", "qx415/input/mouse.h",
     "InitWindows gives the mouse variables their start values"},
    {"src/windows/stack.cpp", "qx415/menus/linking.h", "InitWindows gives the menu linking its start values"},
    {"src/windows/stack.cpp", "qx415/entry/upper_case_input.h", "InitWindows sets UpperCaseInput"},
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The include order: the `folders` of the paragraph of the map that
// starts "Include order", lowest first.
std::vector<std::string> IncludeOrder(const std::string& map) {
  const size_t start = map.find("Include order");
  if (start == std::string::npos) return {};
  const size_t end = map.find("\n\n", start);
  const std::string paragraph = map.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::vector<std::string> order;
  const std::regex folder("`([a-z0-9_/]+)`");
  for (std::sregex_iterator i(paragraph.begin(), paragraph.end(), folder), e; i != e; ++i)
    order.push_back((*i)[1]);
  return order;
}

// The layer of a path inside src/ or include/qx415/ ("screen/cells.cpp",
// "frontends/vt/renderer.h"): the place in `order` of the longest folder
// it lies in, or none.
std::optional<size_t> LayerOf(const std::string& path, const std::vector<std::string>& order) {
  std::optional<size_t> layer;
  size_t longest = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string folder = order[i] + "/";
    if (path.rfind(folder, 0) == 0 && folder.size() > longest) {
      layer = i;
      longest = folder.size();
    }
  }
  return layer;
}

// A source of the tree: its path from the top and its text.
struct Source {
  std::string path;
  std::string text;
};

// The path inside src/ or include/qx415/ of a source, or "" for one
// above every layer (qx415.h, which includes them all).
std::string InsidePath(const std::string& path) {
  for (const std::string top : {"src/", "include/qx415/"})
    if (path.rfind(top, 0) == 0) {
      const std::string inside = path.substr(top.size());
      return inside.find('/') == std::string::npos ? "" : inside;
    }
  return "";
}

bool IsAllowed(const std::string& file, const std::string& include) {
  return std::any_of(std::begin(kAllowed), std::end(kAllowed),
                     [&](const Allowed& a) { return file == a.file && include == a.include; });
}

// Every include of `sources` that goes against `order` and is not
// allowed, and every source in no layer, one line each.
std::vector<std::string> Breaks(const std::vector<Source>& sources, const std::vector<std::string>& order) {
  std::vector<std::string> breaks;
  const std::regex include_line(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  for (const Source& s : sources) {
    const std::string inside = InsidePath(s.path);
    if (inside.empty()) continue;
    const std::optional<size_t> layer = LayerOf(inside, order);
    if (!layer) {
      breaks.push_back(s.path + " lies in no folder of the include order");
      continue;
    }
    std::istringstream lines(s.text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string include = m[1];
      const std::string target = include.rfind("qx415/", 0) == 0 ? include.substr(6) : include;
      const std::optional<size_t> its = LayerOf(target, order);
      if (its && *its > *layer && !IsAllowed(s.path, include))
        breaks.push_back(s.path + " (" + order[*layer] + ") includes " + include + " (" + order[*its] +
                         "), a layer after its own");
    }
  }
  return breaks;
}

std::vector<Source> TreeSources() {
  std::vector<Source> sources;
  for (const char* top : {"src", "include"})
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      sources.push_back({fs::relative(entry.path(), kRoot).generic_string(), ReadFile(entry.path())});
    }
  std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
  return sources;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

class Layers : public ::testing::Test {
 protected:
  const std::string map = ReadFile(kRoot / "docs/architecture.md");
  const std::vector<std::string> order = IncludeOrder(map);
};

TEST_F(Layers, EveryIncludeFollowsTheMapsIncludeOrder) {
  ASSERT_GE(order.size(), 10u) << "docs/architecture.md has no \"Include order\" paragraph";
  const std::vector<std::string> breaks = Breaks(TreeSources(), order);
  EXPECT_TRUE(breaks.empty()) << "includes against the layers (fix them, or allow one with its reason in "
                                 "tests/checks/layers_test.cpp):\n"
                              << Joined(breaks);
}

// The check itself: a cell writer that reached up to the menus is caught.
TEST_F(Layers, ALowerLayerIncludingAHigherOneIsABreak) {
  const std::vector<Source> sources = {
      {"src/screen/cells.cpp", "#include <qx415/screen/cells.h>\n#include <qx415/menus/bar_menu.h>\n"},
      {"src/menus/bar_menu.cpp", "#include <qx415/screen/cells.h>\n#include \"program/module_state.h\"\n"},
      {"src/newthing/a.cpp", "#include <cstdio>\n"},
  };
  EXPECT_EQ(
      Breaks(sources, order),
      (std::vector<std::string>{
          "src/screen/cells.cpp (screen) includes qx415/menus/bar_menu.h (menus), a layer after its own",
          "src/newthing/a.cpp lies in no folder of the include order"}));
}

TEST_F(Layers, EveryAllowedIncludeIsStillThere) {
  for (const Allowed& a : kAllowed) {
    const std::string text = ReadFile(kRoot / a.file);
    EXPECT_TRUE(text.find("#include \"" + std::string(a.include) + "\"") != std::string::npos ||
                text.find("#include <" + std::string(a.include) + ">") != std::string::npos)
        << a.file << " no longer includes " << a.include << ": drop it from the allow-list";
  }
}

// The map names every folder under src/ by its path ("src/machine/dos/").
TEST(ArchitectureMap, NamesEveryFolderUnderSrc) {
  const std::string map = ReadFile(kRoot / "docs/architecture.md");
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
    if (!entry.is_directory()) continue;
    const std::string folder = fs::relative(entry.path(), kRoot).generic_string() + "/";
    EXPECT_TRUE(map.find(folder) != std::string::npos) << "docs/architecture.md does not name " << folder;
  }
}

}  // namespace
}  // namespace qx415
