// I/O ports: the display status registers, whose retrace bits follow the
// machine clock, and the speaker (timer channel 2 and port 61h).

#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
// A display of its day: a scan line every 64 us with 8 us of horizontal
// retrace, and a frame 70 times a second with 1.2 ms of vertical retrace.
constexpr uint64_t kLinePeriod = 64;
constexpr uint64_t kLineRetrace = 8;
constexpr uint64_t kFramePeriod = 14286;
constexpr uint64_t kFrameRetrace = 1200;
constexpr uint32_t kPitClock = 1193182;

uint8_t StatusBits(uint64_t t) {
  const bool vertical = (t % kFramePeriod) < kFrameRetrace;
  const bool horizontal = (t % kLinePeriod) < kLineRetrace;
  return (vertical ? 0x08 : 0) | ((vertical || horizontal) ? 0x01 : 0);
}
}  // namespace

uint8_t Machine::In(uint16_t port) {
  switch (port) {
    case 0x3DA:
    case 0x3BA: {
      Spend(cost::kStatusPortRead);
      const bool mono_port = port == 0x3BA;
      const bool mono_mode = Bda(bda::kVideoMode) == 7;
      // Only the adapter driving the screen answers; an absent one floats.
      const uint8_t value = mono_port != mono_mode ? 0xFF : StatusBits(now_us_);
      if (on_status_read) on_status_read(port, value);
      return value;
    }
    case 0x61: return port61_;
    default: return 0xFF;
  }
}

void Machine::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x43:
      if ((value & 0xC0) == 0x80) pit_low_next_ = true;  // channel 2
      return;
    case 0x42:
      if (pit_low_next_)
        pit_divisor_ = (pit_divisor_ & 0xFF00) | value;
      else
        pit_divisor_ = (pit_divisor_ & 0x00FF) | (value << 8);
      pit_low_next_ = !pit_low_next_;
      return;
    case 0x61:
      port61_ = value;
      SetSpeaker((value & 0x03) == 0x03);
      return;
    default: return;
  }
}

uint32_t Machine::SpeakerHz() const { return kPitClock / (pit_divisor_ ? pit_divisor_ : 65536u); }

void Machine::SetSpeaker(bool on) {
  if (on == speaker_on_) return;
  speaker_on_ = on;
  if (frontend_) frontend_->Speaker(*this, on, on ? SpeakerHz() : 0);
}

void Machine::Beep() {
  const uint16_t divisor = static_cast<uint16_t>(kPitClock / 880);
  Out(0x43, 0xB6);
  Out(0x42, divisor & 0xFF);
  Out(0x42, divisor >> 8);
  Out(0x61, port61_ | 0x03);
  Pause(100);
  Out(0x61, port61_ & ~0x03);
}

}  // namespace qx415
