#include "frontends/recording/cast_recording.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "frontends/recording/key_bytes.h"
#include "machine/files/program_files.h"

namespace qx415 {

const char* const CastRecording::kTerm = "xterm-256color";

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// In 24-bit colour, as the front end draws on a direct-colour terminal:
// the PC's own colours whatever the player's theme.
CastRecording::CastRecording(bool keys)
    : caps_(Xterm256ColorCaps()), renderer_(caps_, true, ColourDepth::kTrueColour), keys_(keys) {}

CastRecording::~CastRecording() {
  if (file_ != nullptr) std::fclose(file_);
}

bool CastRecording::Open(const std::string& path, const CastHeader& header, std::string& error) {
  path_ = path;
  file_ = files::OpenFile(path, "wb");
  if (file_ == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  renderer_.SetTerminalSize(header.height, header.width);
  std::fprintf(file_,
               "{\"version\": 2, \"width\": %d, \"height\": %d, \"timestamp\": %" PRId64
               ", \"title\": %s, \"env\": {\"TERM\": %s}}\n",
               header.width, header.height, header.timestamp, JsonString(header.title).c_str(),
               JsonString(kTerm).c_str());
  return true;
}

void CastRecording::Event(uint64_t at_us, char kind, const std::string& data) {
  if (data.empty()) return;
  std::fprintf(file_, "[%" PRIu64 ".%06" PRIu64 ", \"%c\", %s]\n", at_us / 1000000, at_us % 1000000, kind,
               JsonString(data).c_str());
}

void CastRecording::ScreenChanged(const Machine&, const ScreenFrame& frame, uint64_t at_us) {
  // As the terminal front end begins: no wrap at the right margin, which
  // the renderer counts on when it writes the last column.
  std::string data = started_ ? std::string() : caps_.rmam;
  started_ = true;
  data += renderer_.Render(frame);
  Event(at_us, 'o', data);
}

void CastRecording::KeyTyped(PcKey key, uint64_t at_us) {
  if (keys_) Event(at_us, 'i', TerminalKeyBytes(key));
}

bool CastRecording::Finish(uint64_t at_us, std::string& error) {
  // And as it ends: the terminal's pen, cursor and wrapping as they were.
  std::string restore = caps_.sgr0;
  if (!caps_.ss.empty()) restore += caps_.se;
  Event(at_us, 'o', restore + caps_.cnorm + caps_.smam);
  errno = 0;
  const bool ok = !std::ferror(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (ok && closed) return true;
  error = "cannot write " + path_ + ": " + std::strerror(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace qx415
