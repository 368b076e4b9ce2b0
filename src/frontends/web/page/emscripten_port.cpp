/*
 * Carries the port's calls over to the page's JavaScript and turns the machine's screen into
 * pixels for the canvas. A picture is rendered as RGB, widened to RGBA in a buffer kept between
 * draws, and handed over with a flag for blinking. Present remembers the machine by pointer so
 * that Redraw can show it in another blink phase; that machine must stay alive until Show replaces
 * the pointer.
 */
#include "frontends/web/page/emscripten_port.h"

#include <emscripten.h>

#include <qx415/machine/machine.h>
#include "frontends/web/screen_json.h"

// The page's side of each call is a method of Module.page (web/page.js).
// The bodies are JavaScript.
// clang-format off
EM_JS(double, qx415_js_now_us, (), { return performance.now() * 1000; });
EM_ASYNC_JS(int, qx415_js_sleep, (double ms, int wake_on_input), {
  return await Module.page.sleep(ms, wake_on_input !== 0);
});
// The page gets a view of the program's memory, not a copy, so it must use the pixels before the
// buffer changes.
EM_JS(void, qx415_js_present, (const uint8_t* rgba, int width, int height, int blinks), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, blinks !== 0);
});
EM_JS(void, qx415_js_tone, (int on, int hz), { Module.page.tone(on !== 0, hz); });
EM_JS(int, qx415_js_idle_wanted, (), { return Module.page.idleWanted() ? 1 : 0; });
EM_JS(void, qx415_js_idle, (const char* json), { Module.page.idle(UTF8ToString(json)); });
// clang-format on

namespace qx415 {

uint64_t EmscriptenPort::WallNow() { return static_cast<uint64_t>(qx415_js_now_us()); }

bool EmscriptenPort::Sleep(uint64_t us, bool wake_on_input) {
  // A negative time stands for no time limit; otherwise 1500 microseconds become 1.5 ms.
  const double ms = us == kForever ? -1.0 : static_cast<double>(us) / 1000.0;
  return qx415_js_sleep(ms, wake_on_input ? 1 : 0) != 0;
}

void EmscriptenPort::Present(const Machine& m) {
  shown_ = &m;
  Draw(m, BlinkPhase{});
}

void EmscriptenPort::Redraw(BlinkPhase phase) {
  // Does nothing before the first Present or after Show(nullptr).
  if (shown_) Draw(*shown_, phase);
}

void EmscriptenPort::Draw(const Machine& m, BlinkPhase phase) {
  const Picture p = RenderScreen(m, font_, phase);
  const size_t pixels = static_cast<size_t>(p.width) * p.height;
  rgba_.resize(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    rgba_[i * 4] = p.rgb[i * 3];
    rgba_[i * 4 + 1] = p.rgb[i * 3 + 1];
    rgba_[i * 4 + 2] = p.rgb[i * 3 + 2];
    // Alpha is always opaque.
    rgba_[i * 4 + 3] = 0xFF;
  }
  qx415_js_present(rgba_.data(), p.width, p.height, ScreenBlinks(m) ? 1 : 0);
}

void EmscriptenPort::Tone(bool on, uint32_t hz) { qx415_js_tone(on ? 1 : 0, static_cast<int>(hz)); }

void EmscriptenPort::Idle(const Machine& m) {
  // Asking first saves building the JSON at each poll when the page does not want it.
  if (qx415_js_idle_wanted()) qx415_js_idle(ScreenJson(m).c_str());
}

}  // namespace qx415
