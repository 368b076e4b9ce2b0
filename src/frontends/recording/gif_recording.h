#pragma once
// A run as an animated GIF: each frame the screen as the PNG pictures draw
// it, shown until the next change; the cursor blinks as a VGA's does.
// Frames store only the rectangle that changed. GIF counts time in
// 1/100 s, and viewers stretch shorter frames, so changes less than two
// of those apart share a frame: the later one is shown.

#include <cstdint>
#include <string>

#include "frontends/png/screen_picture.h"
#include "frontends/recording/gif_file.h"
#include "frontends/recording/recording.h"

namespace qx415 {

class GifRecording : public Recording {
 public:
  static constexpr uint64_t kCsUs = 10000;         // the format's time step
  static constexpr int kShortestDelayCs = 2;       // what viewers show as given
  static constexpr uint64_t kBlinkHalfUs = 114288;  // 8 frames of a 70 Hz display

  // `font` stays with the caller and must outlive the recording.
  explicit GifRecording(const Cp437Font& font) : font_(font) {}

  // Creates the file.
  bool Open(const std::string& path, std::string& error) { return file_.Open(path, error); }

  void ScreenChanged(const Machine& m, const ScreenFrame& frame, uint64_t at_us) override;
  bool Finish(uint64_t at_us, std::string& error) override;

 private:
  struct CursorPlace {
    bool shown = false;
    int row = 0, col = 0;
    bool block = false;
    friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
  };

  bool Fail(std::string& error) const;
  IndexedPicture Fitted(IndexedPicture p) const;
  const IndexedPicture& ScreenAt(uint64_t at_us) const;
  void Blink(uint64_t until_us);
  void Propose(const IndexedPicture& picture, uint64_t at_us);
  void Emit(int delay_cs);
  PixelRect Changed() const;

  const Cp437Font& font_;
  GifFile file_;
  std::string error_;  // the first failure; the recording stops there
  int width_ = 0, height_ = 0;  // the first screen's
  IndexedPicture shown_;        // what the frames written so far show
  bool has_pending_ = false;    // a frame waits for its delay
  IndexedPicture pending_;
  int64_t pending_start_cs_ = 0;
  // The screen now, with its cursor lit and dark.
  IndexedPicture lit_, dark_;
  CursorPlace cursor_;
  uint64_t blink_from_us_ = 0;  // the cursor came there: it lights first
  uint64_t seen_until_us_ = 0;  // the screen's looks are proposed up to here
};

}  // namespace qx415
