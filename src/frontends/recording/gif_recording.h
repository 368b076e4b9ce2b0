#pragma once
// A run as an animated GIF: each frame the screen as the PNG pictures draw
// it, shown until the next change; the cursor and blinking characters
// blink as on a VGA. Frames store only the rectangle that changed. GIF
// counts time in 1/100 s, and viewers stretch shorter frames, so changes
// less than two of those apart share a frame: the later one is shown.

#include <array>
#include <cstdint>
#include <string>

#include "frontends/png/screen_picture.h"
#include "frontends/recording/gif_file.h"
#include "frontends/recording/recording.h"

namespace qx415 {

// A picture in the VGA's text colours as their numbers.
IndexedPicture TextColourNumbers(const Picture& p);

class GifRecording : public Recording {
 public:
  static constexpr uint64_t kCsUs = 10000;                 // the format's time step
  static constexpr int kShortestDelayCs = 2;               // what viewers show as given
  static constexpr uint64_t kFrameUs = 14286;              // a 70 Hz display
  static constexpr uint64_t kCursorHalfUs = 8 * kFrameUs;  // the cursor turns every 8 frames
  static constexpr uint64_t kTextHalfUs = 16 * kFrameUs;   // blinking text every 16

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
  static size_t LookIndex(bool text_dark, bool cursor_dark) {
    return (text_dark ? 2 : 0) + (cursor_dark ? 1 : 0);
  }
  const IndexedPicture& ScreenAt(uint64_t at_us) const;
  uint64_t NextTurn(uint64_t after_us) const;
  void Blink(uint64_t until_us);
  void Propose(const IndexedPicture& picture, uint64_t at_us);
  void Emit(int64_t delay_cs);
  PixelRect Changed() const;

  const Cp437Font& font_;
  GifFile file_;
  std::string error_;           // the first failure; the recording stops there
  int width_ = 0, height_ = 0;  // the first screen's
  IndexedPicture shown_;        // what the frames written so far show
  bool has_pending_ = false;    // a frame waits for its delay
  IndexedPicture pending_;
  int64_t pending_start_cs_ = 0;
  // The screen now in each phase of its blinking (LookIndex), as far as
  // anything on it blinks.
  std::array<IndexedPicture, 4> looks_;
  bool text_blinks_ = false;
  CursorPlace cursor_;
  uint64_t cursor_from_us_ = 0;  // the cursor came there: it lights first
  uint64_t seen_until_us_ = 0;   // the screen's looks are proposed up to here
};

}  // namespace qx415
