/*
 * Opens the GIF and cast files that the options ask for, ties them to the front end's events and
 * closes them after the run. Both recordings are fed through one ScreenWatch, so Open must come
 * before Watch, and Watch before the program runs. With no recording asked for, Watch and Finish
 * do nothing.
 */
#include "frontends/headless/run_recordings.h"

#include <cstdlib>
#include <ctime>

#include "frontends/scripted/scripted_frontend.h"

namespace qx415 {

namespace {

constexpr int kTerminalCols = 80;  // as wide as the widest text mode

// Now, or the time a reproducible build asks for.
int64_t RecordingTimestamp() {
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long t = std::strtoll(fixed, &end, 10);
    // An empty value, trailing text as in "12x" or a negative number falls back to the clock.
    if (end != fixed && *end == '\0' && t >= 0) return t;
  }
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

bool RunRecordings::Open(const HeadlessOptions& options, std::string& error) {
  // Widened before multiplying: a day, 86400000 ms, times 1000 does not fit 32 bits.
  watch_ = ScreenWatch(uint64_t{options.max_wait_ms} * 1000);
  if (!options.gif_file.empty()) {
    std::string why;
    if (!font_.Load(why)) {
      error = "--gif " + options.gif_file + ": " + why;
      return false;
    }
    gif_ = std::make_unique<GifRecording>(font_);
    if (!gif_->Open(options.gif_file, error)) return false;
    watch_.Add(*gif_);
  }
  if (!options.cast_file.empty()) {
    cast_ = std::make_unique<CastRecording>(options.cast_keys);
    const CastHeader header{kTerminalCols, options.profile.rows, RecordingTimestamp(),
                            options.profile.program_name};
    if (!cast_->Open(options.cast_file, header, error)) return false;
    watch_.Add(*cast_);
  }
  return true;
}

void RunRecordings::Watch(ScriptedFrontEnd& frontend) {
  if (watch_.Empty()) return;
  // The hooks keep this pointer, so the object must stay in place while the front end runs.
  frontend.on_poll = [this](Machine& m) { watch_.Look(m); };
  frontend.on_wait_begins = [this](Machine& m, WaitKind) { watch_.Look(m); };
  if (cast_ != nullptr) frontend.on_key = [this](Machine& m, PcKey key) { watch_.KeyTyped(m, key); };
}

bool RunRecordings::Finish(const Machine& m, std::string& error) {
  return watch_.Empty() || watch_.Finish(m, error);
}

}  // namespace qx415
