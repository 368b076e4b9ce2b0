// Mouse driver, interrupt 33h: reset, read buttons and position, set
// position. Text-mode coordinates are 8 driver units per cell. Button
// changes are queued so that every press is seen by at least one read.

#include <algorithm>

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
constexpr int kUnitsPerCell = 8;

// Highest driver coordinate over `cells` cells; a width byte of 0 leaves
// the pointer a range of one unit rather than an empty one.
int64_t LastUnit(int cells) { return std::max<int64_t>(int64_t{cells} * kUnitsPerCell - 1, 0); }

uint16_t MovedUnit(uint16_t at, int64_t delta, int cells) {
  return static_cast<uint16_t>(std::clamp<int64_t>(at + delta, 0, LastUnit(cells)));
}
}  // namespace

void Machine::MouseMotion(int dx_units, int dy_units) {
  const ScreenInfo s = Screen();
  mouse_x_ = MovedUnit(mouse_x_, dx_units, s.cols);
  mouse_y_ = MovedUnit(mouse_y_, dy_units, s.rows);
  mouse_unseen_ = true;
}

void Machine::MousePlace(int x_units, int y_units) {
  const ScreenInfo s = Screen();
  const uint16_t x = MovedUnit(0, x_units, s.cols), y = MovedUnit(0, y_units, s.rows);
  if (x == mouse_x_ && y == mouse_y_) return;
  mouse_x_ = x;
  mouse_y_ = y;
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
      ++mouse_reads_;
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
    case 0x0004:
      mouse_x_ = MovedUnit(0, static_cast<int16_t>(r.cx), s.cols);
      mouse_y_ = MovedUnit(0, static_cast<int16_t>(r.dx), s.rows);
      return;
    default: return;
  }
}

}  // namespace qx415
