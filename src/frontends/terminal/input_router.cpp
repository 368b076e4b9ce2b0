/*
 * Passes queued terminal events to the machine in arrival order and turns mouse reports into
 * pointer movement, button states or wheel keys. Flush drains the backlog through Deliver, which
 * hands mouse reports to DeliverMouse. The cell and button mask kept between reports give relative
 * motion and button changes.
 */
#include "frontends/terminal/input_router.h"

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
constexpr int kUnitsPerCell = 8;
constexpr uint16_t kLeft = 1, kRight = 2;
}  // namespace

InputAction InputRouter::Flush(Machine& m) {
  while (!backlog_.empty()) {
    const InputEvent e = backlog_.front();
    // Only a key waits for room, and it holds back everything queued behind it, so order is kept.
    if (e.kind == InputEvent::Kind::kKey && m.KeyBufferFull()) break;
    backlog_.pop_front();
    const InputAction action = Deliver(m, e);
    // The break or suspend is already off the queue, so the next Flush resumes after it.
    if (action != InputAction::kNone) return action;
  }
  return InputAction::kNone;
}

InputAction InputRouter::Deliver(Machine& m, const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kKey: m.PushKey(e.key.ch, e.key.scan); return InputAction::kNone;
    case InputEvent::Kind::kMouse:
      if (m.profile().mouse) DeliverMouse(m, e.mouse);
      return InputAction::kNone;
    case InputEvent::Kind::kBreak: return InputAction::kBreak;
    case InputEvent::Kind::kSuspend: return InputAction::kSuspend;
  }
  return InputAction::kNone;
}

void InputRouter::DeliverMouse(Machine& m, const MouseReport& r) {
  if (r.wheel) {
    // Flush makes only key events wait, so a wheel step finding the buffer full is dropped.
    if (!r.release && !m.KeyBufferFull()) m.PushKey(0, r.button == 0 ? scan::kUp : scan::kDown);
    return;
  }
  // A program that points follows the pointer to its cell; one whose mouse
  // stands in for keys is told how far it moved.
  if (m.profile().pointing)
    m.MousePlace((r.col - 1) * kUnitsPerCell, (r.row - 1) * kUnitsPerCell);
  else if (have_last_ && (r.col != last_col_ || r.row != last_row_))
    m.MouseMotion((r.col - last_col_) * kUnitsPerCell, (r.row - last_row_) * kUnitsPerCell);
  // With relative motion, a first report only sets this base; then column 10 to 12 sends 16 units.
  have_last_ = true;
  last_col_ = r.col;
  last_row_ = r.row;

  uint16_t buttons = buttons_;
  const uint16_t bit = r.button == 0 ? kLeft : r.button == 2 ? kRight : 0;
  if (r.release) {
    // The X10 form does not say which button came up.
    buttons = r.button == 3 ? 0 : static_cast<uint16_t>(buttons & ~bit);
  } else if (!r.motion) {
    buttons |= bit;
  }
  if (buttons != buttons_) {
    buttons_ = buttons;
    m.MouseButtons(buttons);
  }
}

}  // namespace qx415
