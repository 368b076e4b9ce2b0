#include "frontends/headless/headless_run.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "demo/demo.h"
#include "frontends/scripted/screen_dump.h"
#include "frontends/scripted/scripted_frontend.h"
#include "machine/machine.h"

namespace qx415 {

namespace {

constexpr const char* kName = "qx415-headless";

void Complain(std::FILE* err, const std::string& message) {
  std::fprintf(err, "%s: %s\n", kName, message.c_str());
}

// Flushes `out`, saying on `err` when what it holds could not be written.
bool Flushed(std::FILE* out, std::FILE* err, const char* what) {
  errno = 0;
  if (std::fflush(out) == 0 && !std::ferror(out)) return true;
  Complain(err, std::string("cannot write ") + what + ": " + std::strerror(errno));
  return false;
}

std::string StallMessage(const ScriptStalled& stall, uint64_t limit_us) {
  const std::string polled =
      "the program went on polling for " + std::to_string(limit_us / 1'000'000) +
      " s of machine time without taking ";
  if (!stall.event) return polled + "the input waiting for it";
  return "line " + std::to_string(stall.event->line) + ": " + polled + ScriptWord(*stall.event);
}

// Reads all of `f`; false with errno's text in `error` when it fails.
bool ReadAll(std::FILE* f, std::string& text, std::string& error) {
  char chunk[1 << 14];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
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
  std::FILE* f = std::fopen(path.c_str(), "rb");
  bool ok = f != nullptr;
  if (ok) {
    ok = ReadAll(f, text, error);
    std::fclose(f);
  } else {
    error = std::strerror(errno);
  }
  if (!ok) error = "cannot read the script " + path + ": " + error;
  return ok;
}

}  // namespace

HeadlessResult RunHeadlessProgram(const HeadlessOptions& options, const std::vector<ScriptEvent>& events,
                                  const DumpWriter& write, HeadlessProgram program) {
  ScriptedFrontEnd frontend;
  frontend.Add(events);
  Machine machine(options.profile, &frontend);
  int screens = 0;
  frontend.on_screen = [&](Machine& m) {
    write(DumpScreen(m, "screen " + std::to_string(++screens), options.attrs));
  };
  HeadlessResult result;
  try {
    program();
    machine.Halt(0);
  } catch (const ProgramHalted& halted) {
    result.exit_code = halted.code & 0xFF;  // as DOS keeps it: one byte
  } catch (const ScriptEnded&) {
    result.exit_code = 0;
  } catch (const ScriptStalled& stall) {
    result.exit_code = kExitStalled;
    result.message = StallMessage(stall, frontend.stall_limit_us);
  } catch (const std::exception& e) {
    result.exit_code = kExitFailed;
    result.message = std::string("the run broke down: ") + e.what();
  }
  write(DumpScreen(machine, "end", options.attrs));
  return result;
}

int HeadlessMain(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
  HeadlessOptions options;
  std::string error;
  if (!ParseHeadlessOptions(args, options, error)) {
    Complain(err, error);
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(kHeadlessUsage, out);
    return Flushed(out, err, "the usage") ? 0 : kExitFailed;
  }
  std::string text;
  if (!ReadScript(options.script, in, text, error)) {
    Complain(err, error);
    return kExitUsage;
  }
  std::vector<ScriptEvent> events;
  if (const auto bad = ParseScript(text, events)) {
    Complain(err, DescribeScriptError(*bad));
    return kExitUsage;
  }
  const HeadlessResult result = RunHeadlessProgram(
      options, events, [out](std::string_view dump) { std::fwrite(dump.data(), 1, dump.size(), out); },
      DemoMain);
  if (!Flushed(out, err, "the screens")) return kExitFailed;
  if (!result.message.empty()) Complain(err, result.message);
  return result.exit_code;
}

}  // namespace qx415
