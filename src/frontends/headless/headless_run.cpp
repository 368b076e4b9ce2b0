/*
 * Plays a scripted run of a program and turns what comes of it into screen dumps, messages and an
 * exit status. The command path goes from HeadlessMain through RunCommand, which settles options,
 * script and picture folder before it calls RunHeadlessProgram; RunHeadless takes the same core
 * but keeps the dumps in memory. RunHeadlessProgram owns the recordings, front end and machine of
 * one run and hands its dumps to the caller's writer while the machine still exists. A run refused
 * before the program starts comes back as kExitUsage, or as kExitFailed when it is nested.
 */
#include <qx415/frontends/headless/headless_run.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <qx415/machine/host_files.h>
#include <qx415/machine/machine.h>
#include <qx415/program/program_run.h>
#include "frontends/headless/run_recordings.h"
#include "frontends/png/screen_png.h"
#include "frontends/scripted/screen_dump.h"
#include "frontends/scripted/scripted_frontend.h"
#include "machine/files/program_files.h"
#include "program/command_line.h"
#include "program/last_resort.h"

namespace qx415 {

namespace {

// Where messages go, each a line that starts with the program's name.
struct Messages {
  std::FILE* err;
  // Borrowed, not copied: the string must outlive this object.
  const std::string& name;
  void operator()(const std::string& message) const {
    std::fprintf(err, "%s: %s\n", name.c_str(), message.c_str());
  }
};

// Flushes `out`, saying so when what it holds could not be written.
bool Flushed(std::FILE* out, const Messages& complain, const char* what) {
  // Cleared so that the message below cannot show an errno left by an unrelated earlier call.
  errno = 0;
  // The callers ignore what fputs and fwrite return; the stream's sticky error flag reports those
  // earlier failures even when this flush succeeds.
  if (std::fflush(out) == 0 && !std::ferror(out)) return true;
  complain(std::string("cannot write ") + what + ": " + std::strerror(errno));
  return false;
}

// Writes the text of --help or --version.
int Print(const std::string& text, std::FILE* out, const Messages& complain, const char* what) {
  std::fputs(text.c_str(), out);
  return Flushed(out, complain, what) ? 0 : kExitFailed;
}

std::string StallMessage(const ScriptStalled& stall, uint64_t limit_us) {
  const std::string polled = "the program went on polling for " + std::to_string(limit_us / 1'000'000) +
                             " s of machine time without taking ";
  if (!stall.event) return polled + "the input waiting for it";
  return "line " + std::to_string(stall.event->line) + ": " + polled + ScriptWord(*stall.event);
}

// Reads all of `f`, or stops once it has more than a script may hold;
// false with errno's text in `error` when it fails.
bool ReadAll(std::FILE* f, std::string& text, std::string& error) {
  char chunk[1 << 14];
  size_t n;
  // The size is tested before a read, so the text can end up to 16384 bytes past the limit; that
  // still counts as success here.
  while (text.size() <= kMaxScriptBytes && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    text.append(chunk, n);
  if (std::ferror(f)) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool ReadScript(const std::string& path, std::FILE* in, std::string& text, std::string& error) {
  if (path == "-") {
    if (ReadAll(in, text, error)) return true;
    error = "cannot read the script from standard input: " + error;
    return false;
  }
  std::FILE* f = files::OpenFile(path, "rb");
  bool ok = f != nullptr;
  if (ok) {
    ok = ReadAll(f, text, error);
    // ReadAll has already put errno into words, so closing cannot spoil the reason.
    std::fclose(f);
  } else {
    error = std::strerror(errno);
  }
  if (!ok) error = "cannot read the script " + path + ": " + error;
  return ok;
}

// Draws the dumps into a directory, when one is given; after the first
// failure it only remembers it.
class PngWriter {
 public:
  bool Open(const std::string& dir, std::string& error) {
    HostFiles& host = SystemFiles();
    // A folder is made only when the path has a problem. EEXIST is let through: something already
    // has that name, and the check below decides whether it will do.
    if (!host.DirectoryProblem(dir).empty() && files::MakeFolder(dir) != 0 && errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
    error = host.DirectoryProblem(dir);
    if (!error.empty()) return false;
    if (!font_.Load(error)) return false;
    // Set last: while `dir_` is empty Write does nothing, so a failed Open leaves the writer idle.
    dir_ = dir;
    return true;
  }
  void Write(const Machine& m, const std::string& title) {
    if (dir_.empty() || !error_.empty()) return;
    WriteScreenPng(m, font_, dir_ + "/" + PngFileName(title), error_);
  }
  const std::string& error() const { return error_; }

 private:
  std::string dir_;
  Cp437Font font_;
  std::string error_;
};

}  // namespace

// For "screen 7" the blank is at 6, the number 7 is padded to 0007 and the name becomes
// "screen-0007.png"; "end" has no blank and becomes "end.png". Padding keeps names in numeric
// order up to 9999, and longer numbers are written in full.
std::string PngFileName(const std::string& title) {
  const size_t blank = title.find(' ');
  if (blank == std::string::npos) return title + ".png";
  char number[16];
  std::snprintf(number, sizeof number, "%04d", std::atoi(title.c_str() + blank + 1));
  return title.substr(0, blank) + "-" + number + ".png";
}

HeadlessResult RunHeadlessProgram(const HeadlessOptions& options, const std::vector<ScriptEvent>& events,
                                  const DumpWriter& write, const HeadlessProgram& program) {
  HeadlessResult result;
  if (ProgramRunning()) {  // before anything of this run is made
    result.exit_code = kExitFailed;
    result.message = kNestedRunMessage;
    return result;
  }
  // Declared before the front end that feeds it, so it is destroyed after it.
  RunRecordings recordings;
  if (!recordings.Open(options, result.message)) {
    result.exit_code = kExitUsage;
    return result;
  }
  ScriptedFrontEnd frontend;
  frontend.Add(events);
  recordings.Watch(frontend);
  Machine machine(options.profile, &frontend);
  machine.on_run_error = [&result](const std::string& text) { result.message = text; };
  int screens = 0;
  auto dump = [&](const std::string& title) {
    write(machine, title, DumpScreen(machine, title, options.attrs));
  };
  // The counter is raised first, so titles start at "screen 1".
  frontend.on_screen = [&](Machine&) { dump("screen " + std::to_string(++screens)); };
  try {
    // 256 becomes 0 and -1 becomes 255.
    result.exit_code = RunProgram(machine, program) & 0xFF;  // as DOS keeps it: one byte
  } catch (const ScriptEnded&) {
    result.exit_code = 0;
  } catch (const ScriptStalled& stall) {
    result.exit_code = kExitStalled;
    result.message = StallMessage(stall, frontend.stall_limit_us);
  } catch (...) {
    // Swallowing everything lets the last dump and the closing of the recordings below still
    // happen.
    result.exit_code = kExitFailed;
    result.message = "the run broke down: " + CurrentFailure();
  }
  dump("end");
  // A recording that fails overrides even the program's own exit code, while its text stays apart
  // from `message`.
  if (!recordings.Finish(machine, result.recording_message)) result.exit_code = kExitFailed;
  return result;
}

// Cuts off the heading line: with the first newline at index 10 the text starts at 11. Empty when
// the run never got as far as a dump or the last one has no newline.
std::string HeadlessRun::LastScreen() const {
  if (screens.empty()) return {};
  const std::string& last = screens.back();
  const size_t header_end = last.find('\n');
  return header_end == std::string::npos ? std::string() : last.substr(header_end + 1);
}

HeadlessRun RunHeadless(const HeadlessProgram& program, std::string_view script,
                        const HeadlessOptions& options) {
  HeadlessRun run;
  std::vector<ScriptEvent> events;
  if (const auto bad = ParseScript(script, events)) {
    run.exit_code = kExitUsage;
    run.message = DescribeScriptError(*bad);
    return run;
  }
  const HeadlessResult result = RunHeadlessProgram(
      options, events,
      [&](const Machine&, const std::string&, const std::string& dump) { run.screens.push_back(dump); },
      program);
  run.exit_code = result.exit_code;
  run.message = result.message;
  // Two messages "a" and "b" become "a; b"; a lone one gets no separator.
  if (!result.recording_message.empty())
    run.message += (run.message.empty() ? "" : "; ") + result.recording_message;
  return run;
}

namespace {

int RunCommand(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err,
               const HeadlessProgram& program, const ProgramInfo& info) {
  const Messages complain{err, info.name};
  if (ProgramRunning()) {  // the script and the streams are the running program's
    complain(kNestedRunMessage);
    return kExitFailed;
  }
  HeadlessOptions options;
  std::string error;
  if (!ParseHeadlessOptions(args, options, error)) {
    complain(error);
    return kExitUsage;
  }
  if (options.help) return Print(HeadlessUsage(UsageCommand(info)), out, complain, "the usage");
  if (options.version) return Print(VersionText(info), out, complain, "the version");
  std::string text;
  if (!ReadScript(options.script, in, text, error)) {
    complain(error);
    return kExitUsage;
  }
  std::vector<ScriptEvent> events;
  if (const auto bad = ParseScript(text, events)) {
    complain(DescribeScriptError(*bad));
    return kExitUsage;
  }
  PngWriter png;
  // Comes after parsing, so a bad script leaves no new folder behind.
  if (!options.png_dir.empty() && !png.Open(options.png_dir, error)) {
    complain("--png " + options.png_dir + ": " + error);
    return kExitUsage;
  }
  const HeadlessResult result = RunHeadlessProgram(
      options, events,
      [&](const Machine& m, const std::string& title, const std::string& dump) {
        std::fwrite(dump.data(), 1, dump.size(), out);
        png.Write(m, title);
      },
      program);
  // Flushed before the messages, so the dumps come first when both streams share a destination.
  const bool written = Flushed(out, complain, "the screens");
  if (!result.message.empty()) complain(result.message);
  if (!result.recording_message.empty()) complain(result.recording_message);
  if (!png.error().empty()) complain(png.error());
  // Lost dumps or a failed picture outrank the program's code: a run that ended with 5 then
  // returns kExitFailed.
  return written && png.error().empty() ? result.exit_code : kExitFailed;
}

}  // namespace

int HeadlessMain(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err,
                 const HeadlessProgram& program, const ProgramInfo& info) {
  return LastResort(info.name, err, [&] { return RunCommand(args, in, out, err, program, info); });
}

int HeadlessMain(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err,
                 const HeadlessProgram& program) {
  return HeadlessMain(args, in, out, err, program, ProgramInfo{"qx415-headless", "", ""});
}

int HeadlessMain(int argc, char** argv, const HeadlessProgram& program) {
  const ProgramInfo info{ProgramNameOf(argc > 0 ? argv[0] : nullptr, "qx415-headless"), "", ""};
  return HeadlessMain({argv + (argc > 0 ? 1 : 0), argv + argc}, stdin, stdout, stderr, program, info);
}

}  // namespace qx415
