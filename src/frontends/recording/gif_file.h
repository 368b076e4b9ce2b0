#pragma once
// An animated GIF written frame by frame with giflib: the VGA's 16 text
// colours as the global palette, each frame a rectangle drawn over the ones before it with its
// delay, and the animation looping for ever.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GifFileType;

namespace qx415 {

// The PC's 16 text colours, in its order (0 black, 1 blue, ... 15 white).
constexpr int kTextColours = 16;

// One text colour number a pixel, row after row.
struct IndexedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  friend bool operator==(const IndexedPicture&, const IndexedPicture&) = default;
};

struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(PixelRect, PixelRect) = default;
};

class GifFile {
 public:
  static constexpr int kLongestDelayCs = 0xFFFF;  // the format's 16 bits of 1/100 s

  GifFile() = default;
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;
  ~GifFile();

  // Creates `path`.
  bool Open(const std::string& path, std::string& error);
  // Begins a width x height animation in the text palette; once, before
  // the first frame.
  bool Start(int width, int height, std::string& error);
  // Adds the rectangle `r` of `picture` (which is as large as the
  // animation) as the next frame, shown for `delay_cs` (at most
  // kLongestDelayCs) before the next.
  bool AddFrame(const IndexedPicture& picture, PixelRect r, int delay_cs, std::string& error);
  // Ends the file; false when any of it could not be written.
  bool Close(std::string& error);
  bool IsOpen() const { return gif_ != nullptr; }

 private:
  static int Write(GifFileType* gif, const unsigned char* bytes, int length);
  bool Failed(int gif_error, std::string& error);

  std::string path_;
  std::FILE* file_ = nullptr;
  GifFileType* gif_ = nullptr;
  bool write_failed_ = false;
  int write_errno_ = 0;
};

}  // namespace qx415
