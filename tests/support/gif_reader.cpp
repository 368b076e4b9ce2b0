/*
 * Decodes a whole GIF file with giflib, then draws its frames in order on one RGB canvas that
 * carries over from frame to frame, copying it into the frames that keep a picture. A failure
 * returns nothing and puts the path and the reason in `error`.
 */
#include "support/gif_reader.h"

#include <gif_lib.h>

#include <cstring>

namespace qx415::testing {

namespace {

bool LoopsForEver(const SavedImage& image) {
  // The name counts only with another block after it, the place of the loop count, which is not
  // looked at. With no blocks the loop does not run.
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& b = image.ExtensionBlocks[i];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
        std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
      return true;
  }
  return false;
}

}  // namespace

int GifAnimation::TotalCs() const {
  int total = 0;
  for (const GifFrame& f : frames) total += f.delay_cs;
  return total;
}

std::optional<GifAnimation> ReadGif(const std::string& path, std::string& error, bool every_canvas) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    error = path + ": " + GifErrorString(code);
    return std::nullopt;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // The error is read before the close, which frees `gif`.
    error = path + ": " + GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return std::nullopt;
  }
  GifAnimation a;
  a.width = gif->SWidth;
  a.height = gif->SHeight;
  a.colours = gif->SColorMap != nullptr ? gif->SColorMap->ColorCount : 0;
  std::vector<uint8_t> canvas(static_cast<size_t>(a.width) * a.height * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    if (i == 0) a.loops = LoopsForEver(image);
    GifFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    // Keeps the pixel writes below inside the canvas. A frame that ends on the edge passes: left
    // 10 and width 70 on a canvas 80 wide.
    if (f.left + f.width > a.width || f.top + f.height > a.height) {
      error = path + ": frame " + std::to_string(i) + " lies outside the canvas";
      DGifCloseFile(gif, &code);
      return std::nullopt;
    }
    GraphicsControlBlock gcb{};
    // A frame without a graphics control block keeps delay and disposal 0.
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
      f.delay_cs = gcb.DelayTime;
      f.disposal = gcb.DisposalMode;
    }
    // A frame's own colour map goes before the global one; with neither, or with an index past the
    // map's end, the pixel is black.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const int index = image.RasterBits[static_cast<size_t>(y) * f.width + x];
        const GifColorType c =
            map != nullptr && index < map->ColorCount ? map->Colors[index] : GifColorType{};
        // On a canvas 80 wide, x 3, y 1 of a frame at left 5, top 2 is byte (3 * 80 + 8) * 3 =
        // 744.
        uint8_t* px = &canvas[(static_cast<size_t>(f.top + y) * a.width + f.left + x) * 3];
        px[0] = c.Red;
        px[1] = c.Green;
        px[2] = c.Blue;
      }
    // Copied, not moved: the next frame is drawn over the same canvas.
    if (every_canvas || i + 1 == gif->ImageCount) f.canvas_rgb = canvas;
    a.frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &code);
  return a;
}

}  // namespace qx415::testing
