#include "frontends/recording/gif_recording.h"

#include <algorithm>
#include <utility>

#include <qx415/machine/machine.h>
#include "frontends/vt/colours.h"

namespace qx415 {

namespace {

int64_t Centiseconds(uint64_t us) {
  return static_cast<int64_t>((us + GifRecording::kCsUs / 2) / GifRecording::kCsUs);
}

// The VGA's components are 00h, 55h, AAh or FFh: two bits each tell them.
size_t ColourKey(uint8_t r, uint8_t g, uint8_t b) {
  return size_t(r >> 6) << 4 | size_t(g >> 6) << 2 | (b >> 6);
}

std::array<uint8_t, 64> ColourNumbersByKey() {
  std::array<uint8_t, 64> numbers{};
  for (int i = 0; i < kTextColours; ++i) {
    const Rgb c = VgaColour(i);
    numbers[ColourKey(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c))] =
        static_cast<uint8_t>(i);
  }
  return numbers;
}

bool TextBlinks(const ScreenFrame& f) {
  for (const Cell& c : f.cells)
    if (c.attr & kBlinkBit) return true;
  return false;
}

}  // namespace

IndexedPicture TextColourNumbers(const Picture& p) {
  static const std::array<uint8_t, 64> kNumbers = ColourNumbersByKey();
  IndexedPicture out;
  out.width = p.width;
  out.height = p.height;
  out.pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = kNumbers[ColourKey(p.rgb[i * 3], p.rgb[i * 3 + 1], p.rgb[i * 3 + 2])];
  return out;
}

bool GifRecording::Fail(std::string& error) const {
  error = error_;
  return false;
}

// The picture on the animation's canvas, which is the first screen's size:
// a screen of another size is cut or filled out with black.
IndexedPicture GifRecording::Fitted(IndexedPicture p) const {
  if (p.width == width_ && p.height == height_) return p;
  IndexedPicture fitted;
  fitted.width = width_;
  fitted.height = height_;
  fitted.pixels.assign(static_cast<size_t>(width_) * height_, 0);
  const int w = std::min(width_, p.width), h = std::min(height_, p.height);
  for (int y = 0; y < h; ++y)
    std::copy_n(&p.pixels[static_cast<size_t>(y) * p.width], w,
                &fitted.pixels[static_cast<size_t>(y) * width_]);
  return fitted;
}

// The screen as it looks at `at_us`: a cursor shown is lit in the first
// half of each of its blinks from where it came; blinking text follows
// the display's own count of frames.
const IndexedPicture& GifRecording::ScreenAt(uint64_t at_us) const {
  const bool cursor_dark = cursor_.shown && ((at_us - cursor_from_us_) / kCursorHalfUs) % 2 == 1;
  const bool text_dark = text_blinks_ && (at_us / kTextHalfUs) % 2 == 1;
  return looks_[LookIndex(text_dark, cursor_dark)];
}

// The first time after `after_us` that something on the screen turns,
// or 0 when nothing blinks.
uint64_t GifRecording::NextTurn(uint64_t after_us) const {
  uint64_t next = 0;
  if (cursor_.shown)
    next = cursor_from_us_ + ((after_us - cursor_from_us_) / kCursorHalfUs + 1) * kCursorHalfUs;
  if (text_blinks_) {
    const uint64_t text = (after_us / kTextHalfUs + 1) * kTextHalfUs;
    next = next == 0 ? text : std::min(next, text);
  }
  return next;
}

void GifRecording::ScreenChanged(const Machine& m, const ScreenFrame& frame, uint64_t at_us) {
  if (!error_.empty()) return;
  Blink(at_us);
  const ScreenInfo s = m.Screen();
  const CursorPlace cursor{CursorShows(s), s.cursor_row, s.cursor_col, s.IsCursorBlock()};
  if (cursor.shown && !(cursor == cursor_)) cursor_from_us_ = at_us;
  cursor_ = cursor;
  text_blinks_ = TextBlinks(frame);
  for (const bool text_dark : {false, true})
    for (const bool cursor_dark : {false, true}) {
      IndexedPicture& look = looks_[LookIndex(text_dark, cursor_dark)];
      if ((text_dark && !text_blinks_) || (cursor_dark && !cursor_.shown)) {
        look = looks_[LookIndex(text_dark && text_blinks_, cursor_dark && cursor_.shown)];  // drawn already
        continue;
      }
      look = TextColourNumbers(RenderScreen(m, font_, BlinkPhase{!text_dark, !cursor_dark}));
      if (width_ == 0) {
        width_ = look.width;
        height_ = look.height;
        if (!file_.Start(width_, height_, error_)) return;
      }
      look = Fitted(std::move(look));
    }
  Propose(ScreenAt(at_us), at_us);
  seen_until_us_ = at_us;
}

// The blinks on the screen shown since the last change.
void GifRecording::Blink(uint64_t until_us) {
  for (uint64_t turn = NextTurn(seen_until_us_); turn != 0 && turn < until_us && error_.empty();
       turn = NextTurn(turn))
    Propose(ScreenAt(turn), turn);
  seen_until_us_ = until_us;
}

// The animation shows `picture` from `at_us` on: the frame waiting for
// its delay gets it, or gives way to it when it would be too short.
void GifRecording::Propose(const IndexedPicture& picture, uint64_t at_us) {
  const int64_t at_cs = Centiseconds(at_us);
  if (!has_pending_) {
    pending_ = picture;
    pending_start_cs_ = at_cs;
    has_pending_ = true;
    return;
  }
  if (picture == pending_) return;
  if (at_cs - pending_start_cs_ >= kShortestDelayCs) {
    Emit(at_cs - pending_start_cs_);
    pending_start_cs_ = at_cs;
  }
  pending_ = picture;
}

// The smallest rectangle holding every pixel in which the pending frame
// differs from what is shown; all of it for the first frame.
PixelRect GifRecording::Changed() const {
  if (shown_.pixels.empty()) return {0, 0, width_, height_};
  auto row_differs = [&](int y) {
    const size_t at = static_cast<size_t>(y) * width_;
    return !std::equal(&shown_.pixels[at], &shown_.pixels[at] + width_, &pending_.pixels[at]);
  };
  int top = 0, bottom = height_ - 1;
  while (top < height_ && !row_differs(top)) ++top;
  if (top == height_) return {};
  while (!row_differs(bottom)) --bottom;
  int left = width_, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* a = &shown_.pixels[static_cast<size_t>(y) * width_];
    const uint8_t* b = &pending_.pixels[static_cast<size_t>(y) * width_];
    for (int x = 0; x < left; ++x)
      if (a[x] != b[x]) {
        left = x;
        break;
      }
    for (int x = width_ - 1; x > right; --x)
      if (a[x] != b[x]) {
        right = x;
        break;
      }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Writes the pending frame, shown for `delay_cs`; a delay longer than one
// frame can hold goes on in frames of a single unchanged pixel.
void GifRecording::Emit(int64_t delay_cs) {
  if (!error_.empty()) return;
  PixelRect r = Changed();
  if (r.Empty()) r = {0, 0, 1, 1};
  shown_ = pending_;
  for (bool first = true; first || delay_cs > 0; first = false) {
    const int part = static_cast<int>(std::min<int64_t>(delay_cs, GifFile::kLongestDelayCs));
    if (!file_.AddFrame(shown_, first ? r : PixelRect{0, 0, 1, 1}, part, error_)) return;
    delay_cs -= part;
  }
}

bool GifRecording::Finish(uint64_t at_us, std::string& error) {
  if (error_.empty()) {
    Blink(at_us);
    if (has_pending_) Emit(std::max<int64_t>(Centiseconds(at_us) - pending_start_cs_, kShortestDelayCs));
  }
  std::string closing;
  if (!file_.Close(closing) && error_.empty()) error_ = closing;
  return error_.empty() || Fail(error);
}

}  // namespace qx415
