#pragma once
// The recordings a headless run's options ask for (--gif, --cast), fed by
// the run's front end.

#include <memory>
#include <string>

#include <qx415/frontends/headless/headless_options.h>
#include "frontends/png/psf_font.h"
#include "frontends/recording/cast_recording.h"
#include "frontends/recording/gif_recording.h"
#include "frontends/recording/screen_watch.h"

namespace qx415 {

class ScriptedFrontEnd;

class RunRecordings {
 public:
  // Creates the files; false with a one-line message when one cannot be.
  bool Open(const HeadlessOptions& options, std::string& error);
  // Has `frontend` show the recordings every moment the screen may change.
  void Watch(ScriptedFrontEnd& frontend);
  // The run is over: the last screen is recorded and the files closed.
  bool Finish(const Machine& m, std::string& error);

 private:
  ScreenWatch watch_;
  Cp437Font font_;
  std::unique_ptr<GifRecording> gif_;
  std::unique_ptr<CastRecording> cast_;
};

}  // namespace qx415
