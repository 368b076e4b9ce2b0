#pragma once
// A run as an asciicast (version 2, the format of asciinema): a header
// line, then an output event for each change of the screen holding what
// the terminal front end's renderer sends an xterm-256color with direct
// colour for it, and
// with keys asked for an input event for each key typed, as an xterm
// sends it. Times are seconds on the recording's clock.

#include <cstdint>
#include <cstdio>
#include <string>

#include "frontends/recording/recording.h"
#include "frontends/vt/renderer.h"
#include "frontends/vt/term_caps.h"

namespace qx415 {

struct CastHeader {
  int width = 80, height = 25;  // the terminal, in cells
  int64_t timestamp = 0;        // when it was recorded, in seconds since 1970
  std::string title;
};

// A string as JSON writes it, quotes included.
std::string JsonString(const std::string& utf8);

class CastRecording : public Recording {
 public:
  // The terminal the cast is drawn for.
  static const char* const kTerm;

  explicit CastRecording(bool keys);
  CastRecording(const CastRecording&) = delete;
  CastRecording& operator=(const CastRecording&) = delete;
  ~CastRecording() override;

  // Creates `path` and writes the header.
  bool Open(const std::string& path, const CastHeader& header, std::string& error);

  void ScreenChanged(const Machine& m, const ScreenFrame& frame, uint64_t at_us) override;
  void KeyTyped(PcKey key, uint64_t at_us) override;
  bool Finish(uint64_t at_us, std::string& error) override;

 private:
  void Event(uint64_t at_us, char kind, const std::string& data);

  TermCaps caps_;
  Renderer renderer_;
  bool keys_;
  bool started_ = false;
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace qx415
