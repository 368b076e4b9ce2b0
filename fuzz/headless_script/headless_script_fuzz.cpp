// qx415-headless's whole command (HeadlessMain with the demonstration)
// with arbitrary text as its script on standard input and a small drive C:.
//
// Property: the command either runs the script, or refuses it with exit
// status 2 and one line on standard error that names the line and the
// word:
//   qx415-headless: line N: <problem>: <word>
// where N is a line of the script and <word> stands on that line. A run
// ends with status 0 (the script ran out, or the program ended) and no
// message, or with status 3 and the stall message naming a line of the
// script; never with anything else. Its dumps end with the one headed
// "end", and there are no more "screen" dumps than the script asks for.
//
// A script whose first line starts with "#!" (a comment to the script)
// runs with the options that line names among --adapter A, --mode N,
// --mouse, --no-mouse, --pointing, --attrs and --cwd PATH (a value may be
// any word); a bad one must give status 2 and the option parser's
// message, and --help or --version as a value the usage or the version
// with status 0.
//
// A script that parses but asks for more than a minute of waiting in all
// is only parsed: running it would only measure the machine's clock.

#include <stdio.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/frontends/headless/headless_options.h>
#include <qx415/frontends/headless/headless_run.h>
#include <qx415/frontends/scripted/script.h>
#include "demo/demo.h"
#include "support/fuzz_check.h"
#include "support/temp_dir.h"

namespace qx415 {
namespace {

using fuzz::Escaped;

constexpr uint64_t kMaxWaitMs = 60'000;
constexpr std::string_view kPrefix = "qx415-headless: ";

// A drive with something to list and to show in the file viewer.
const std::string& Drive() {
  static const std::string root = [] {
    std::string dir = fuzz::TempDir() + "/drive";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/DOCS").c_str(), 0755);
    fuzz::WriteFile(dir + "/README.TXT",
                    "first line\r\nsecond line\nthird\r\n\x1A"
                    "after");
    fuzz::WriteFile(dir + "/DOCS/NOTES.TXT", std::string(300, 'x') + "\n" + std::string(80, 'y'));
    fuzz::WriteFile(dir + "/a long name.text", "long\n");
    fuzz::WriteFile(dir + "/caf\xC3\xA9.txt",
                    "\xEF\xBB\xBF"
                    "Caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x82\xAC\r\n");
    return dir;
  }();
  return root;
}

// Captures what the command writes on one stream.
class Capture {
 public:
  Capture() : file_(open_memstream(&buffer_, &size_)) { FUZZ_CHECK(file_ != nullptr, "open_memstream"); }
  ~Capture() {
    if (file_) fclose(file_);
    free(buffer_);
  }
  FILE* file() { return file_; }
  std::string Text() {
    fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  FILE* file_;
};

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// Whether `shown` (the message's form of a word: control bytes as \xNN,
// a word of more than 40 characters cut with "...") matches `text` at
// `at`. A \xNN stands for its byte or for itself, as a backslash of the
// script's own reads the same.
bool MatchesAt(std::string_view shown, std::string_view text, size_t at) {
  if (shown.empty()) return true;
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (shown.size() >= 4 && shown[0] == '\\' && shown[1] == 'x' && hex(shown[2]) && hex(shown[3])) {
    const char byte = static_cast<char>(std::stoi(std::string(shown.substr(2, 2)), nullptr, 16));
    if (at < text.size() && text[at] == byte && MatchesAt(shown.substr(4), text, at + 1)) return true;
  }
  return at < text.size() && text[at] == shown[0] && MatchesAt(shown.substr(1), text, at + 1);
}

bool StandsIn(std::string_view shown, std::string_view line) {
  if (shown.size() > 3 && shown.substr(shown.size() - 3) == "...") {
    for (size_t at = 0; at <= line.size(); ++at)
      if (MatchesAt(shown.substr(0, shown.size() - 3), line, at)) return true;
  }
  for (size_t at = 0; at <= line.size(); ++at)
    if (MatchesAt(shown, line, at)) return true;
  return false;
}

// "line N: rest" -> N and rest; false when the message does not start so.
bool LineNumber(std::string_view message, int& line, std::string_view& rest) {
  if (message.substr(0, 5) != "line ") return false;
  size_t i = 5;
  line = 0;
  while (i < message.size() && message[i] >= '0' && message[i] <= '9' && line < 10'000'000)
    line = line * 10 + (message[i++] - '0');
  if (i == 5 || message.substr(i, 2) != ": ") return false;
  rest = message.substr(i + 2);
  return true;
}

void CheckRefusal(std::string_view script, const std::string& err, const std::string& out) {
  const std::string what = "refused script " + Escaped(script) + "\n  stderr: " + Escaped(err);
  FUZZ_CHECK(out.empty(), what + "\n  but it wrote screens");
  FUZZ_CHECK(err.size() > kPrefix.size() && err.substr(0, kPrefix.size()) == kPrefix && err.back() == '\n' &&
                 err.find('\n') == err.size() - 1,
             what + "\n  is not one line of qx415-headless");
  const std::string_view message =
      std::string_view(err).substr(kPrefix.size(), err.size() - kPrefix.size() - 1);
  int line = 0;
  std::string_view rest;
  FUZZ_CHECK(LineNumber(message, line, rest), what + "\n  names no line");
  const std::vector<std::string_view> lines = Lines(script);
  FUZZ_CHECK(line >= 1 && static_cast<size_t>(line) <= lines.size(),
             what + "\n  names a line the script lacks");
  static const char* const kProblems[] = {"unknown word: ", "text without its closing quote: ",
                                          "text that is not UTF-8: ", "character not in code page 437: "};
  std::string_view shown;
  for (const char* problem : kProblems)
    if (rest.substr(0, std::strlen(problem)) == problem) shown = rest.substr(std::strlen(problem));
  FUZZ_CHECK(!shown.empty(), what + "\n  names no known problem and word");
  FUZZ_CHECK(StandsIn(shown, lines[line - 1]),
             what + "\n  the word does not stand on line " + std::to_string(line));
}

void CheckRun(std::string_view script, int status, const std::string& err, const std::string& out,
              size_t screens_asked) {
  const std::string what =
      "script " + Escaped(script) + "\n  status " + std::to_string(status) + ", stderr: " + Escaped(err);
  FUZZ_CHECK(status == 0 || status == kExitStalled, what + "\n  a run ends with 0 or 3");
  if (status == 0) {
    FUZZ_CHECK(err.empty(), what + "\n  a run that ends well says nothing");
  } else {
    const std::string_view message = std::string_view(err).substr(
        err.size() > kPrefix.size() ? kPrefix.size() : 0, err.empty() ? 0 : err.size() - kPrefix.size() - 1);
    FUZZ_CHECK(
        err.substr(0, kPrefix.size()) == kPrefix && err.back() == '\n' && err.find('\n') == err.size() - 1,
        what + "\n  is not one line of qx415-headless");
    int line = 0;
    std::string_view rest;
    FUZZ_CHECK(LineNumber(message, line, rest) && line >= 1 &&
                   static_cast<size_t>(line) <= Lines(script).size() &&
                   rest.find("the program went on polling for 60 s of machine time without taking ") == 0,
               what + "\n  a stall names a line of the script and what was not taken");
  }
  FUZZ_CHECK(out.rfind("--- end ", 0) == 0 || out.find("\n--- end ") != std::string::npos,
             what + "\n  the dumps lack the last one");
  size_t screens = 0;
  for (size_t at = out.find("--- screen "); at != std::string::npos; at = out.find("--- screen ", at + 1))
    if (at == 0 || out[at - 1] == '\n') ++screens;
  FUZZ_CHECK(screens <= screens_asked, what + "\n  more screens than the script asks for");
}

// The options of a first line "#! --adapter mono --mouse ...", then the
// drive and standard input.
std::vector<std::string> Arguments(std::string_view script) {
  std::vector<std::string> args;
  if (script.substr(0, 2) == "#!") {
    const std::string_view line = script.substr(2, script.find('\n') - 2);
    bool value_next = false;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      const std::string word(line.substr(i, j - i));
      i = j;
      if (word.empty() || word.find('\0') != std::string::npos) continue;  // no argument holds a zero byte
      if (value_next) {
        args.push_back(word);
        value_next = false;
      } else if (word == "--adapter" || word == "--mode" || word == "--cwd") {
        args.push_back(word);
        value_next = true;
      } else if (word == "--mouse" || word == "--no-mouse" || word == "--pointing" || word == "--attrs") {
        args.push_back(word);
      }
    }
  }
  for (const char* a : {"--drive", Drive().c_str(), "-"}) args.push_back(a);
  return args;
}

}  // namespace
}  // namespace qx415

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx415;
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEvent> events;
  const bool parses = !ParseScript(script, events).has_value();
  uint64_t wait_ms = 0;
  size_t screens_asked = 0;
  for (const ScriptEvent& e : events) {
    if (e.kind == ScriptEvent::Kind::kWait) wait_ms += e.ms;
    if (e.kind == ScriptEvent::Kind::kScreen) ++screens_asked;
  }
  if (parses && wait_ms > kMaxWaitMs) return 0;

  static char empty = 0;
  FILE* in = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fmemopen(&empty, 1, "r");
  FUZZ_CHECK(in != nullptr, "fmemopen");
  if (size == 0) fgetc(in);  // an empty script: standard input at its end
  Capture out, err;
  const std::vector<std::string> args = Arguments(script);
  HeadlessOptions options;
  std::string option_error;
  const bool options_read = ParseHeadlessOptions(args, options, option_error);
  const int status = HeadlessMain(args, in, out.file(), err.file(), DemoMain);
  fclose(in);
  if (!options_read) {
    FUZZ_CHECK(status == kExitUsage && err.Text() == std::string(kPrefix) + option_error + "\n",
               "bad options " + Escaped(script.substr(0, script.find('\n'))) + " gave status " +
                   std::to_string(status) + " and " + Escaped(err.Text()));
    return 0;
  }
  if (options.help || options.version) {  // they win over anything else, the script is not read
    const std::string shown = out.Text();
    FUZZ_CHECK(status == 0 && err.Text().empty() &&
                   shown.rfind(options.help ? "Usage: qx415-headless " : "qx415-headless", 0) == 0,
               "--help or --version in " + Escaped(script.substr(0, script.find('\n'))) + " gave status " +
                   std::to_string(status) + " and " + Escaped(shown));
    return 0;
  }
  if (parses)
    CheckRun(script, status, err.Text(), out.Text(), screens_asked);
  else {
    FUZZ_CHECK(status == kExitUsage,
               "refused script " + Escaped(script) + " gave status " + std::to_string(status));
    CheckRefusal(script, err.Text(), out.Text());
  }
  return 0;
}
