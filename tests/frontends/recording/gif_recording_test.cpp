// The animated GIF of a run: its frames, their delays on the machine's
// clock, the changed rectangles, the cursor's blink and the longest wait.

#include <gtest/gtest.h>

#include <string>

#include <qx415/input/getkey.h>
#include <qx415/machine/machine.h>
#include <qx415/screen/adapter.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "frontends/recording/recorded_run.h"
#include "support/gif_reader.h"

namespace qx415 {
namespace {

using testing::GifAnimation;
using testing::GifFrame;
using testing::RecordedRun;

// A window whose interior starts at screen row 6, column 11; each key
// typed is written into it from there on, until the script runs out.
void Typist(void (*cursor)()) {
  ConsoleStartup();
  InitWindows();
  cursor();
  OpenWindow(5, 10, 5, 30, 0x1F, 0x1F, 1, 0, 0, 0);
  for (int16_t col = 1;; ++col) {
    char ch, ext;
    GetKey(ch, ext);
    WriteWin(1, col, std::string(1, ch));
  }
}
void HiddenCursorTypist() { Typist(CursorHidden); }
void UnderlineCursorTypist() { Typist(CursorNormal); }

// Writes "A", makes `pauses` pauses of `ms` each, writes "B" beside it
// and waits for a key.
void ABetweenPauses(uint32_t ms, int pauses) {
  ConsoleStartup();
  InitWindows();
  CursorHidden();
  WriteWin(1, 1, "A");
  for (int i = 0; i < pauses; ++i) Machine::Current().Pause(ms);
  WriteWin(1, 2, "B");
  char ch, ext;
  GetKey(ch, ext);
}
// "A" for 700 s.
void LongPause() { ABetweenPauses(700'000, 1); }
// "A" for 277 days, longer than an int of hundredths holds.
void AgesLongPause() { ABetweenPauses(4'000'000'000u, 6); }

GifAnimation Read(const RecordedRun& run) {
  std::string error;
  auto gif = testing::ReadGif(run.GifPath(), error);
  EXPECT_TRUE(gif.has_value()) << error;
  return gif.value_or(GifAnimation{});
}

// Whether the frame's rectangle lies inside the cell at (row, col), 1-based.
bool InsideCell(const GifFrame& f, int row, int col) {
  const int x = (col - 1) * 8, y = (row - 1) * 16;
  return f.width > 0 && f.height > 0 && f.left >= x && f.top >= y && f.left + f.width <= x + 8 &&
         f.top + f.height <= y + 16;
}

TEST(GifRecording, HasAFrameForEachChangeShownUntilTheNext) {
  RecordedRun run;
  run.Run(HiddenCursorTypist, "screen wait:500 \"a\" wait:300 \"b\" wait:1000", false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const GifAnimation gif = Read(run);
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 400);
  EXPECT_EQ(gif.colours, 16);
  EXPECT_TRUE(gif.loops);
  ASSERT_EQ(gif.frames.size(), 3u);
  // The whole screen first, then only the cell each letter went into.
  const GifFrame& first = gif.frames[0];
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 400);
  EXPECT_TRUE(InsideCell(gif.frames[1], 6, 11));
  EXPECT_TRUE(InsideCell(gif.frames[2], 6, 12));
  // Each key is taken when its wait is over and drawn after the next
  // retrace (less than 15 ms); the last screen stays for the last wait.
  EXPECT_GE(first.delay_cs, 50);
  EXPECT_LE(first.delay_cs, 52);
  EXPECT_GE(gif.frames[1].delay_cs, 30);
  EXPECT_LE(gif.frames[1].delay_cs, 32);
  EXPECT_GE(gif.frames[2].delay_cs, 99);
  EXPECT_LE(gif.frames[2].delay_cs, 101);
  for (const GifFrame& f : gif.frames) EXPECT_EQ(f.disposal, 1) << "drawn over the frame before";
}

TEST(GifRecording, FirstAndLastFramesAreThePicturesOfTheirScreens) {
  RecordedRun run;
  run.Run(HiddenCursorTypist, "screen wait:500 \"ab\" wait:300 \"c\" wait:100", false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const GifAnimation gif = Read(run);
  ASSERT_GE(gif.frames.size(), 2u);
  ASSERT_EQ(run.screens.size(), 1u);
  EXPECT_TRUE(gif.frames.front().canvas_rgb == run.screens[0].picture.rgb);
  EXPECT_TRUE(gif.frames.back().canvas_rgb == run.end.picture.rgb);
  EXPECT_FALSE(gif.frames.front().canvas_rgb == gif.frames.back().canvas_rgb);
}

TEST(GifRecording, ChangesTooCloseForTheFormatShareAFrame) {
  RecordedRun run;
  // Two keys taken at two polls in a row: 0.1 ms apart.
  run.Run(HiddenCursorTypist, "wait:200 \"ab\" wait:200", false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const GifAnimation gif = Read(run);
  ASSERT_EQ(gif.frames.size(), 2u);
  const GifFrame& both = gif.frames[1];
  EXPECT_GE(both.top, 5 * 16);  // in row 6
  EXPECT_LE(both.top + both.height, 6 * 16);
  EXPECT_GE(both.left, 80);
  EXPECT_GT(both.left + both.width, 88) << "the one frame holds both letters";
  EXPECT_TRUE(both.canvas_rgb == run.end.picture.rgb);
}

TEST(GifRecording, TheCursorBlinksWhileTheScreenStaysTheSame) {
  RecordedRun run;
  run.Run(UnderlineCursorTypist, "wait:1000", false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const GifAnimation gif = Read(run);
  // Lit at once, then turned every 114.288 ms (8 frames of a 70 Hz
  // display): eight turns in the second the screen stays.
  ASSERT_EQ(gif.frames.size(), 9u);
  const int x = 10 * 8, y = 5 * 16;  // the cursor's cell: row 6, column 11
  auto underline_lit = [&](const GifFrame& f) {
    const uint8_t* px = &f.canvas_rgb[(static_cast<size_t>(y + 15) * gif.width + x + 3) * 3];
    return px[0] == 0xFF && px[1] == 0xFF && px[2] == 0xFF;  // white on blue
  };
  for (size_t i = 0; i < gif.frames.size(); ++i) {
    const GifFrame& f = gif.frames[i];
    EXPECT_EQ(underline_lit(f), i % 2 == 0) << "frame " << i;
    if (i == 0) continue;
    EXPECT_EQ(f.left, x) << "frame " << i;
    EXPECT_EQ(f.top, y + 14) << "frame " << i;
    EXPECT_EQ(f.width, 8) << "frame " << i;
    EXPECT_EQ(f.height, 2) << "frame " << i;
    if (i + 1 < gif.frames.size()) {
      EXPECT_GE(f.delay_cs, 11) << "frame " << i;
      EXPECT_LE(f.delay_cs, 12) << "frame " << i;
    }
  }
  EXPECT_GE(gif.TotalCs(), 99);
  EXPECT_LE(gif.TotalCs(), 101);
}

TEST(GifRecording, KeepsAWaitLongerThanOneFrameCanHold) {
  RecordedRun run;
  run.Run(LongPause, "", false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const GifAnimation gif = Read(run);
  // "A" for 700 s: 65535 + 4465 hundredths, the rest in a frame that
  // changes one pixel to what it was; then "B".
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames[0].delay_cs, 65535);
  const GifFrame& rest = gif.frames[1];
  EXPECT_EQ(rest.width * rest.height, 1);
  EXPECT_GE(rest.delay_cs, 4465);
  EXPECT_LE(rest.delay_cs, 4467);
  EXPECT_TRUE(rest.canvas_rgb == gif.frames[0].canvas_rgb);
  EXPECT_TRUE(gif.frames[2].canvas_rgb == run.end.picture.rgb);
}

TEST(GifRecording, KeepsAStretchLongerThanAnIntOfHundredths) {
  RecordedRun run;
  run.Run(AgesLongPause, "", false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  std::string error;
  const GifAnimation gif = testing::ReadGif(run.GifPath(), error, false).value_or(GifAnimation{});
  EXPECT_EQ(error, "");
  ASSERT_GE(gif.frames.size(), 3u);
  int64_t shown_cs = 0;
  for (size_t i = 0; i + 1 < gif.frames.size(); ++i) {
    ASSERT_GE(gif.frames[i].delay_cs, 0) << "frame " << i;
    shown_cs += gif.frames[i].delay_cs;
  }
  EXPECT_GE(shown_cs, int64_t{2'400'000'000});
  EXPECT_LE(shown_cs, int64_t{2'400'000'002});
  EXPECT_TRUE(gif.frames.back().canvas_rgb == run.end.picture.rgb);
}

TEST(GifRecording, TheLongestWaitCutsLongerOnes) {
  HeadlessOptions options;
  options.max_wait_ms = 1000;
  RecordedRun run(options);
  run.Run(LongPause, "", false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const GifAnimation gif = Read(run);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].delay_cs, 100);
  EXPECT_TRUE(gif.frames[1].canvas_rgb == run.end.picture.rgb);
}

}  // namespace
}  // namespace qx415
