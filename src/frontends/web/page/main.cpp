// A QX415 web page's program: the program the page is built with
// (PageProgram) on the web front end, run again each time the page asks,
// and the calls the page makes into it (keys, pointer, files, the test
// hooks).

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include <qx415/machine/host_files.h>
#include <qx415/machine/machine.h>
#include <qx415/machine/memory_files.h>
#include <qx415/program/program_run.h>
#include "frontends/web/browser_keys.h"
#include "frontends/web/page/emscripten_port.h"
#include "frontends/web/page/glyph_table.h"
#include "frontends/web/page/page_program.h"
#include "frontends/web/page_choices.h"
#include "frontends/web/screen_json.h"
#include "frontends/web/uploads.h"
#include "frontends/web/web_frontend.h"

namespace {

// Drive C: of the page: the page's own folder (embedded at /c, or empty),
// and the folder of uploaded files in it.
const char* const kDriveRoot = "/c";
const char* const kUploads = "/c/UPLOADS";

const char* const kAdapters[] = {"mono", "cga", "ega", "mcga", "vga"};

// Keys typed before the first run begins wait for it; this many at most.
constexpr size_t kMaxEarlyKeys = 4096;

// How a run ended, as the page tells the visitor: by itself (or halted
// with a code), with an exception, or out of memory.
enum RunEnd { kEndedNormally = 0, kEndedWithException = 1, kEndedOutOfMemory = 2 };

}  // namespace

// Resolves with the choices of the next run: the adapter's index times
// four, plus one with a mouse and two when the mouse points.
// The bodies are JavaScript.
// clang-format off
EM_ASYNC_JS(int, qx415_js_wait_for_start, (), { return await Module.page.waitForStart(); });
EM_JS(void, qx415_js_ended, (int status, int how, const char* message, const char* screen), {
  Module.page.ended(status, how, UTF8ToString(message), JSON.parse(UTF8ToString(screen)));
});
// clang-format on

namespace qx415 {
namespace {

const Cp437Font& Font() {
  static const Cp437Font font(kGlyphTable);
  return font;
}

// Drive C: in memory: the page's own tree, copied once from where the page
// embeds it, with the same size and free space, and the dropped files.
std::shared_ptr<MemoryFiles> DrivePointer() {
  static const std::shared_ptr<MemoryFiles> drive = [] {
    auto files = std::make_shared<MemoryFiles>();
    if (!CopyTree(SystemFiles(), kDriveRoot, *files, kDriveRoot))
      std::fprintf(stderr, "qx415: the built-in drive C: could not be read whole\n");
    HostSpace space;
    if (SystemFiles().Space(kDriveRoot, space)) files->SetSpace(space);
    return files;
  }();
  return drive;
}
MemoryFiles& Drive() { return *DrivePointer(); }

EmscriptenPort& Port() {
  static EmscriptenPort port(Font());
  return port;
}

struct PageRun {
  WebFrontEnd* frontend = nullptr;
  Machine* machine = nullptr;
};
PageRun g_run;
std::deque<PcKey> g_early_keys;

PageChoices ChoicesFrom(int code) {
  PageChoices c;
  const int adapter = code / 4;
  if (adapter >= 0 && adapter < static_cast<int>(std::size(kAdapters))) c.adapter = kAdapters[adapter];
  c.mouse = (code & 1) != 0;
  c.pointing = (code & 2) != 0;
  return c;
}

// One run of `program` on `machine`, its exit status as DOS keeps it.
int RunProgramOnPage(Machine& machine, Program program, int& how, std::string& failure) {
  try {
    return RunProgram(machine, program) & 0xFF;
  } catch (const std::bad_alloc&) {
    how = kEndedOutOfMemory;
    failure = "out of memory";
  } catch (const std::exception& e) {
    how = kEndedWithException;
    failure = e.what();
  } catch (...) {
    how = kEndedWithException;
    failure = "the program ended with an exception that is not a std::exception";
  }
  return 1;
}

// The run's exit status; `how` and `failure` say how it ended, `screen`
// is the test hook's view of the screen it left.
int Run(const Profile& profile, int& how, std::string& failure, std::string& screen) {
  WebFrontEnd frontend(Port());
  Machine machine(profile, &frontend);
  g_run = {&frontend, &machine};
  frontend.Start(machine);
  for (const PcKey& k : g_early_keys) frontend.Key(k);
  g_early_keys.clear();
  const int status = RunProgramOnPage(machine, PageProgram(), how, failure);
  Port().Present(machine);  // the screen the program left
  screen = ScreenJson(machine);
  g_run = {};
  return status;
}

}  // namespace
}  // namespace qx415

extern "C" {

// A keydown; returns 1 when it is a PC key (the page then keeps it from
// the browser). Modifier bits: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta. Keys
// before the first run wait for it.
EMSCRIPTEN_KEEPALIVE int qx415_key(const char* key, const char* code, int modifiers) {
  const qx415::BrowserKey k{
      key, code, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0};
  const auto pc = qx415::PcKeyFor(k);
  if (!pc) return 0;
  if (qx415::g_run.frontend)
    qx415::g_run.frontend->Key(*pc);
  else if (qx415::g_early_keys.size() < kMaxEarlyKeys)
    qx415::g_early_keys.push_back(*pc);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void qx415_pointer(int x_units, int y_units) {
  if (qx415::g_run.frontend) qx415::g_run.frontend->Pointer(x_units, y_units);
}

EMSCRIPTEN_KEEPALIVE void qx415_buttons(int state) {
  if (qx415::g_run.frontend) qx415::g_run.frontend->Buttons(static_cast<uint16_t>(state & 3));
}

EMSCRIPTEN_KEEPALIVE void qx415_wheel(int up) {
  if (qx415::g_run.frontend) qx415::g_run.frontend->Wheel(up != 0);
}

EMSCRIPTEN_KEEPALIVE void qx415_stop() {
  if (qx415::g_run.frontend) qx415::g_run.frontend->Stop();
}

// The test hook's screen as JSON, or "null" between runs.
EMSCRIPTEN_KEEPALIVE const char* qx415_screen_json() {
  static std::string json;
  json = qx415::g_run.machine ? qx415::ScreenJson(*qx415::g_run.machine) : "null";
  return json.c_str();
}

// An uploaded file; returns its DOS name, or "" with the reason after a
// newline when it could not be added.
EMSCRIPTEN_KEEPALIVE const char* qx415_upload(const char* name, const void* data, int size) {
  static std::string answer;
  const qx415::UploadResult r =
      qx415::WriteUpload(qx415::Drive(), kUploads, name, data, size > 0 ? static_cast<size_t>(size) : 0);
  answer = r.ok ? r.dos_name : "\n" + r.error;
  return answer.c_str();
}

// The 16 rows of the PC's glyph for code page 437 character `c` (bit 7
// leftmost), for the page's icon.
EMSCRIPTEN_KEEPALIVE const uint8_t* qx415_glyph(int c) {
  return qx415::Font().Glyph(static_cast<uint8_t>(c)).data();
}

// For the page's tests: 1 makes the program trap, 2 run out of memory, at
// the end of its next sleep.
EMSCRIPTEN_KEEPALIVE void qx415_fault(int kind) {
  using Fault = qx415::EmscriptenPort::Fault;
  qx415::Port().FailAfterSleep(kind == 1 ? Fault::kTrap : kind == 2 ? Fault::kMemory : Fault::kNone);
}

}  // extern "C"

int main() {
  std::string error;
  mkdir(kDriveRoot, 0755);  // a page without a folder of its own gets an empty drive
  if (!qx415::MakeUploadFolder(qx415::Drive(), kUploads, error))
    std::fprintf(stderr, "qx415: %s\n", error.c_str());
  for (;;) {
    const qx415::PageChoices choices = qx415::ChoicesFrom(qx415_js_wait_for_start());
    qx415::Profile profile;
    std::string failure, screen = "null";
    int status = 1, how = kEndedWithException;
    if (qx415::ProfileForPage(choices, kDriveRoot, profile, failure)) {
      profile.files = qx415::DrivePointer();
      how = kEndedNormally;
      status = qx415::Run(profile, how, failure, screen);
    }
    qx415_js_ended(status, how, failure.c_str(), screen.c_str());
  }
}
