#include "frontends/web/page/emscripten_port.h"

#include <emscripten.h>

#include <qx415/machine/machine.h>
#include "frontends/web/blinking_runs.h"
#include "frontends/web/screen_json.h"

// The page's side of each call is a method of Module.page (web/page.js).
// The bodies are JavaScript.
// clang-format off
EM_JS(double, qx415_js_now_us, (), { return performance.now() * 1000; });
EM_ASYNC_JS(int, qx415_js_sleep, (double ms, int wake_on_input), {
  return await Module.page.sleep(ms, wake_on_input !== 0);
});
// The screen (RGBA, width x height); the cursor's cell with the cursor
// (8 x 16 RGBA, or 0 when no cursor shows) at 0-based cursor_row and
// cursor_col; the screen with blinking characters dark (or 0) and
// run_count runs of blinking cells as row, column, count.
EM_JS(void, qx415_js_present, (const uint8_t* rgba, int width, int height, const uint8_t* cursor,
                               int cursor_row, int cursor_col, const uint8_t* dark, const int* runs,
                               int run_count), {
  const bytes = width * height * 4;
  Module.page.present({
    pixels: HEAPU8.subarray(rgba, rgba + bytes), width, height,
    cursor: cursor ? { pixels: HEAPU8.subarray(cursor, cursor + 8 * 16 * 4), row: cursor_row, col: cursor_col }
                   : null,
    dark: dark ? HEAPU8.subarray(dark, dark + bytes) : null,
    blinking: Array.from(HEAP32.subarray(runs >> 2, (runs >> 2) + run_count * 3)),
  });
});
EM_JS(void, qx415_js_tone, (int on, int hz), { Module.page.tone(on !== 0, hz); });
EM_JS(int, qx415_js_idle_wanted, (), { return Module.page.idleWanted() ? 1 : 0; });
EM_JS(void, qx415_js_idle, (const char* json), { Module.page.idle(UTF8ToString(json)); });
// clang-format on

namespace qx415 {

namespace {

void ToRgba(const Picture& p, std::vector<uint8_t>& out) {
  const size_t pixels = static_cast<size_t>(p.width) * p.height;
  out.resize(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    out[i * 4] = p.rgb[i * 3];
    out[i * 4 + 1] = p.rgb[i * 3 + 1];
    out[i * 4 + 2] = p.rgb[i * 3 + 2];
    out[i * 4 + 3] = 0xFF;
  }
}

}  // namespace

uint64_t EmscriptenPort::WallNow() { return static_cast<uint64_t>(qx415_js_now_us()); }

bool EmscriptenPort::Sleep(uint64_t us, bool wake_on_input) {
  const double ms = us == kForever ? -1.0 : static_cast<double>(us) / 1000.0;
  const bool woken = qx415_js_sleep(ms, wake_on_input ? 1 : 0) != 0;
  if (fault_ != Fault::kNone) RaiseFault();
  return woken;
}

void EmscriptenPort::RaiseFault() {
  const Fault f = fault_;
  fault_ = Fault::kNone;
  if (f == Fault::kTrap) __builtin_trap();
  // All the 2 GiB the page's memory may grow to, which holds the program
  // already: the allocator itself fails.
  hoard_.resize((size_t{1} << 31) - 4096);
}

void EmscriptenPort::Present(const Machine& m) {
  const ScreenInfo s = m.Screen();
  const Picture screen = RenderScreen(m, font_, {true, false});
  ToRgba(screen, screen_);
  const bool cursor = CursorShows(s);
  if (cursor) ToRgba(RenderCell(m, font_, s.cursor_row, s.cursor_col), cursor_);
  runs_.clear();
  for (const CellRun& r : BlinkingRuns(m)) runs_.insert(runs_.end(), {r.row, r.col, r.count});
  if (!runs_.empty()) ToRgba(RenderScreen(m, font_, {false, false}), dark_);
  qx415_js_present(screen_.data(), screen.width, screen.height, cursor ? cursor_.data() : nullptr,
                   s.cursor_row, s.cursor_col, runs_.empty() ? nullptr : dark_.data(), runs_.data(),
                   static_cast<int>(runs_.size() / 3));
}

void EmscriptenPort::Tone(bool on, uint32_t hz) { qx415_js_tone(on ? 1 : 0, static_cast<int>(hz)); }

void EmscriptenPort::Idle(const Machine& m) {
  // Asking first saves building the JSON at each poll when the page does not want it.
  if (qx415_js_idle_wanted()) qx415_js_idle(ScreenJson(m).c_str());
}

}  // namespace qx415
