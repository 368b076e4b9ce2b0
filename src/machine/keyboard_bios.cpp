// Keyboard BIOS, interrupt 16h, over the type-ahead buffer in the BIOS
// data area (16 word slots at 0040:001E, head at 001A, tail at 001C).

#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
constexpr uint16_t kBufferStart = bda::kKeyBuffer;
constexpr uint16_t kBufferEnd = bda::kKeyBufferLimit;

uint16_t NextSlot(uint16_t slot) {
  slot = static_cast<uint16_t>(slot + 2);
  return slot >= kBufferEnd ? kBufferStart : slot;
}
}  // namespace

bool Machine::KeyBuffered() const { return BdaWord(bda::kKeyBufferHead) != BdaWord(bda::kKeyBufferTail); }

// One slot of the ring stays free.
bool Machine::KeyBufferFull() const {
  return NextSlot(BdaWord(bda::kKeyBufferTail)) == BdaWord(bda::kKeyBufferHead);
}

void Machine::ClearKeyBuffer() { SetBdaWord(bda::kKeyBufferHead, BdaWord(bda::kKeyBufferTail)); }

bool Machine::PushKey(uint8_t ch, uint8_t scan) {
  if (KeyBufferFull()) {
    Beep();
    return false;
  }
  const uint16_t tail = BdaWord(bda::kKeyBufferTail);
  SetBdaWord(tail, static_cast<uint16_t>(ch | (scan << 8)));
  SetBdaWord(bda::kKeyBufferTail, NextSlot(tail));
  return true;
}

void Machine::KeyboardPoll() {
  if (frontend_) frontend_->InputPoll(*this);
  Spend(cost::kKeyboardPoll);
  TimePassed(WaitKind::kInputPoll);
}

void Machine::KeyboardBios(Registers& r) {
  switch (r.ah()) {
    case 0x00:
    case 0x10: {
      // The poll comes first so that a front end can deliver the key that
      // this read is waiting for.
      const InputWait waiting(*this);
      do {
        KeyboardPoll();
      } while (!KeyBuffered());
      const uint16_t head = BdaWord(bda::kKeyBufferHead);
      r.ax = BdaWord(head);
      SetBdaWord(bda::kKeyBufferHead, NextSlot(head));
      return;
    }
    case 0x01:
    case 0x11:
      KeyboardPoll();
      if (KeyBuffered()) {
        r.ax = BdaWord(BdaWord(bda::kKeyBufferHead));
        r.set_zero(false);
      } else {
        r.set_zero(true);
      }
      return;
    case 0x02: r.set_al(Bda(bda::kKeyboardFlags)); return;
    case 0x12:
      r.set_al(Bda(bda::kKeyboardFlags));
      r.set_ah(Bda(bda::kKeyboardFlags2));
      return;
    case 0x05: r.set_al(PushKey(r.cl(), r.ch()) ? 0 : 1); return;
    default: return;
  }
}

}  // namespace qx415
