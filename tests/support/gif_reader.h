#pragma once
// Reads an animated GIF back with giflib for the tests: every frame's
// rectangle, delay and disposal, and the picture it leaves on the canvas
// once drawn over the ones before it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx415::testing {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay_cs = 0;
  int disposal = 0;                 // as the graphics control block gives it
  std::vector<uint8_t> canvas_rgb;  // the whole canvas after this frame, 3 bytes a pixel
};

struct GifAnimation {
  int width = 0, height = 0;
  int colours = 0;     // in the global colour map
  bool loops = false;  // a NETSCAPE2.0 block asks for looping
  std::vector<GifFrame> frames;
  int TotalCs() const;
};

// With `every_canvas` false only the last frame keeps its canvas: for
// animations of very many frames.
std::optional<GifAnimation> ReadGif(const std::string& path, std::string& error, bool every_canvas = true);

}  // namespace qx415::testing
