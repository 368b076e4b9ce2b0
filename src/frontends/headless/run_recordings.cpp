#include "frontends/headless/run_recordings.h"

#include "frontends/scripted/scripted_frontend.h"

namespace qx415 {

bool RunRecordings::Open(const HeadlessOptions& options, std::string& error) {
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
  keys_ = options.cast_keys && !options.cast_file.empty();
  return true;
}

void RunRecordings::Watch(ScriptedFrontEnd& frontend) {
  if (watch_.Empty()) return;
  frontend.on_poll = [this](Machine& m) { watch_.Look(m); };
  frontend.on_wait_begins = [this](Machine& m, WaitKind) { watch_.Look(m); };
  if (keys_) frontend.on_key = [this](Machine& m, PcKey key) { watch_.KeyTyped(m, key); };
}

bool RunRecordings::Finish(const Machine& m, std::string& error) {
  return watch_.Empty() || watch_.Finish(m, error);
}

}  // namespace qx415
