/*
 * Encodes a GIF with giflib and sends the bytes to a file this class opened itself, through the
 * Write callback. The calls go in the order Open, Start once, AddFrame for each frame, Close;
 * Start and AddFrame use gif_ unchecked, so Open must have succeeded. Failed steps build their
 * message in Failed, and a failed Start or AddFrame leaves the file open until Close or the
 * destructor. With QX415_NO_GIF defined, stubs take the place of all this.
 */
#include "frontends/recording/gif_file.h"

#ifndef QX415_NO_GIF
#include <gif_lib.h>
#endif

#include <cerrno>
#include <cstring>

#include "frontends/vt/colours.h"
#include "machine/files/program_files.h"

namespace qx415 {

#ifndef QX415_NO_GIF

namespace {

// Must match kTextColours: 4 bits number 2^4 = 16 colours.
constexpr int kColourBits = 4;  // 16 colours

// The NETSCAPE2.0 application block: loop for ever.
bool PutLoopForEver(GifFileType* gif) {
  static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoops[] = {1, 0, 0};  // sub-block 1, loop count 0: for ever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kName, kName) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kLoops, kLoops) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

// A file still open is ended here, but a failure is lost; a caller who needs the result calls
// Close first. After Close, or an Open that failed, gif_ is null and nothing happens.
GifFile::~GifFile() {
  std::string ignored;
  if (IsOpen()) Close(ignored);
}

// giflib gets its GifFile back through UserData, the `this` handed to EGifOpen. Returning fewer
// bytes than asked tells giflib that the write failed.
int GifFile::Write(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* self = static_cast<GifFile*>(gif->UserData);
  if (std::fwrite(bytes, 1, static_cast<size_t>(length), self->file_) == static_cast<size_t>(length))
    return length;
  // Keeps the errno of the first failure, so that a later one cannot replace the reason reported.
  if (!self->write_failed_) self->write_errno_ = errno;
  self->write_failed_ = true;
  return 0;
}

// The message for a failed step: the system's reason when writing the
// file failed, giflib's otherwise.
bool GifFile::Failed(int gif_error, std::string& error) {
  const char* why = write_failed_ ? std::strerror(write_errno_) : GifErrorString(gif_error);
  error = "cannot write " + path_ + ": " + (why != nullptr ? why : "the GIF library failed");
  return false;
}

bool GifFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  write_failed_ = false;
  file_ = files::OpenFile(path, "wb");
  if (file_ == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  int code = 0;
  gif_ = EGifOpen(this, Write, &code);
  // Closed here because IsOpen looks at gif_ alone: the destructor would not close file_.
  if (gif_ == nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    return Failed(code, error);
  }
  // Has to come before Start, whose screen descriptor writes the version; the loop and delay
  // extensions belong to GIF89a.
  EGifSetGifVersion(gif_, true);
  return true;
}

bool GifFile::Start(int width, int height, std::string& error) {
  GifColorType colours[kTextColours];
  for (int i = 0; i < kTextColours; ++i) {
    const Rgb c = VgaColour(i);
    // Red is in bits 16 to 23, and the casts keep the low byte: 0xAA5500 becomes AA, 55, 00.
    colours[i] = GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                              static_cast<GifByteType>(c)};
  }
  ColorMapObject* map = GifMakeMapObject(kTextColours, colours);  // the screen descriptor keeps a copy
  if (map == nullptr) return Failed(E_GIF_ERR_NOT_ENOUGH_MEM, error);
  const bool ok =
      EGifPutScreenDesc(gif_, width, height, kColourBits, 0, map) == GIF_OK && PutLoopForEver(gif_);
  GifFreeMapObject(map);
  return ok || Failed(gif_->Error, error);
}

bool GifFile::AddFrame(const IndexedPicture& picture, PixelRect r, int delay_cs, std::string& error) {
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;  // each frame is drawn over the last
  gcb.UserInputFlag = false;
  gcb.DelayTime = delay_cs;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&gcb, extension);
  // The control block applies to the image after it, so its delay must be written just before the
  // descriptor.
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK ||
      EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, nullptr) != GIF_OK)
    return Failed(gif_->Error, error);
  // EGifPutLine takes a pointer it may write through, so each row is copied and the caller's
  // picture stays as it is.
  std::vector<GifPixelType> line(static_cast<size_t>(r.width));
  for (int y = r.top; y < r.top + r.height; ++y) {
    const uint8_t* row = &picture.pixels[static_cast<size_t>(y) * picture.width + r.left];
    line.assign(row, row + r.width);
    if (EGifPutLine(gif_, line.data(), r.width) != GIF_OK) return Failed(gif_->Error, error);
  }
  return true;
}

bool GifFile::Close(std::string& error) {
  bool ok = true;
  if (gif_ != nullptr) {
    int code = 0;
    // A write that failed earlier makes Close fail too, even if giflib ends the file without an
    // error.
    ok = EGifCloseFile(gif_, &code) == GIF_OK && !write_failed_;  // frees gif_ either way
    gif_ = nullptr;
    if (!ok) Failed(code, error);
  }
  if (file_ != nullptr) {
    // fclose writes out what is still buffered, so a full disk may show only here. An error
    // already found above keeps its message.
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (ok && !closed) {
      error = "cannot write " + path_ + ": " + std::strerror(errno);
      ok = false;
    }
  }
  return ok;
}

#else

// Built without giflib (the MinGW-w64 build): recording a GIF is refused
// with the reason, and nothing is created.
GifFile::~GifFile() = default;
int GifFile::Write(GifFileType*, const unsigned char*, int) { return 0; }
bool GifFile::Failed(int, std::string& error) {
  error = "this build has no GIF recordings (it was built without giflib)";
  return false;
}
bool GifFile::Open(const std::string&, std::string& error) { return Failed(0, error); }
bool GifFile::Start(int, int, std::string& error) { return Failed(0, error); }
bool GifFile::AddFrame(const IndexedPicture&, PixelRect, int, std::string& error) { return Failed(0, error); }
bool GifFile::Close(std::string&) { return true; }

#endif

}  // namespace qx415
