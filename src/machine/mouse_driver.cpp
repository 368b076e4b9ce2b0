// Mouse driver, interrupt 33h: reset, read buttons and position, set
// position. Text-mode coordinates are 8 driver units per cell. Button
// changes are queued so that every press is seen by at least one read.

#include <algorithm>

#include "machine/machine.h"

namespace qx415 {

namespace {
constexpr int kUnitsPerCell = 8;
}

void Machine::MouseMotion(int dx_units, int dy_units) {
  const ScreenInfo s = Screen();
  const int max_x = s.cols * kUnitsPerCell - 1;
  const int max_y = s.rows * kUnitsPerCell - 1;
  mouse_x_ = static_cast<uint16_t>(std::clamp(mouse_x_ + dx_units, 0, max_x));
  mouse_y_ = static_cast<uint16_t>(std::clamp(mouse_y_ + dy_units, 0, max_y));
  mouse_unseen_ = true;
}

void Machine::MouseButtons(uint16_t state) {
  mouse_queue_.push_back(state & 0x07);
  mouse_unseen_ = true;
}

void Machine::MouseDriver(Registers& r) {
  ++mouse_driver_calls_;
  if (!profile_.mouse_driver) return;  // the vector points at an IRET
  const ScreenInfo s = Screen();
  switch (r.ax) {
    case 0x0000:
      mouse_queue_.clear();
      mouse_buttons_ = 0;
      mouse_unseen_ = false;
      mouse_x_ = static_cast<uint16_t>(s.cols * kUnitsPerCell / 2);
      mouse_y_ = static_cast<uint16_t>(s.rows * kUnitsPerCell / 2);
      if (profile_.mouse) {
        r.ax = 0xFFFF;
        r.bx = 2;
      } else {
        r.ax = 0;
      }
      return;
    case 0x0003:
      if (frontend_) frontend_->InputPoll(*this);
      if (!mouse_queue_.empty()) {
        mouse_buttons_ = mouse_queue_.front();
        mouse_queue_.pop_front();
      }
      mouse_unseen_ = !mouse_queue_.empty();
      r.bx = profile_.mouse ? mouse_buttons_ : 0;
      r.cx = mouse_x_;
      r.dx = mouse_y_;
      Spend(cost::kMousePoll);
      TimePassed(WaitKind::kInputPoll);
      return;
    case 0x0004: {
      const int max_x = s.cols * kUnitsPerCell - 1;
      const int max_y = s.rows * kUnitsPerCell - 1;
      mouse_x_ = static_cast<uint16_t>(std::clamp<int>(static_cast<int16_t>(r.cx), 0, max_x));
      mouse_y_ = static_cast<uint16_t>(std::clamp<int>(static_cast<int16_t>(r.dx), 0, max_y));
      return;
    }
    default:
      return;
  }
}

}  // namespace qx415
