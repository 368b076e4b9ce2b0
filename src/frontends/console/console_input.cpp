/*
 * Translates single console records into the terminal's InputEvent values. KeyFromConsole keeps no
 * state and tries its cases from the special ones down to the plain character, so their order
 * decides what a key means. ConsoleMouse remembers which buttons were held and reports the
 * differences, so it has to see the mouse records in the order they came.
 */
#include "frontends/console/console_input.h"

#include <qx415/machine/pc_keys.h>
#include <qx415/machine/scan_codes.h>
#include <qx415/shared/cp437.h>

namespace qx415 {

namespace {

using namespace console_state;

constexpr uint32_t kLeftButton = 0x1, kRightButton = 0x2;

bool IsModifierAlone(uint16_t v) {
  switch (v) {
    case vk::kShift:
    case vk::kControl:
    case vk::kMenu:
    case vk::kCapital:
    case vk::kNumLock:
    case vk::kScroll:
    case vk::kLWin:
    case vk::kRWin:
    case vk::kApps: return true;
    default: return false;
  }
}

// The grey cursor keys and the keypad's without Num Lock: their extended
// codes, with Ctrl+Left and Ctrl+Right as the PC gives them.
std::optional<PcKey> CursorKey(uint16_t v, bool ctrl) {
  switch (v) {
    case vk::kHome: return Extended(scan::kHome);
    case vk::kUp: return Extended(scan::kUp);
    case vk::kPrior: return Extended(scan::kPgUp);
    case vk::kLeft: return Extended(ctrl ? scan::kCtrlLeft : scan::kLeft);
    case vk::kRight: return Extended(ctrl ? scan::kCtrlRight : scan::kRight);
    case vk::kEnd: return Extended(scan::kEnd);
    case vk::kDown: return Extended(scan::kDown);
    case vk::kNext: return Extended(scan::kPgDn);
    case vk::kInsert: return Extended(scan::kIns);
    case vk::kDelete: return Extended(scan::kDel);
    default: return std::nullopt;
  }
}

// Only one modifier comes out, and Alt wins over Ctrl, Ctrl over Shift: state 0x12 (left Alt and
// Shift) gives kAlt.
Modifier ModifierOf(uint32_t state) {
  if (state & (kLeftAlt | kRightAlt)) return Modifier::kAlt;
  if (state & (kLeftCtrl | kRightCtrl)) return Modifier::kCtrl;
  if (state & kShift) return Modifier::kShift;
  return Modifier::kNone;
}

InputEvent Report(const ConsoleEvent& e, int button, bool release, bool motion) {
  InputEvent r;
  r.kind = InputEvent::Kind::kMouse;
  r.mouse.button = button;
  r.mouse.release = release;
  r.mouse.motion = motion;
  // Console cells count from 0 and mouse reports from 1, so the top left cell (0, 0) is reported
  // as column 1, row 1.
  r.mouse.col = e.col + 1;
  r.mouse.row = e.row + 1;
  return r;
}

}  // namespace

std::optional<InputEvent> KeyFromConsole(const ConsoleEvent& e) {
  if (e.kind != ConsoleEvent::Kind::kKey || !e.down || IsModifierAlone(e.virtual_key)) return std::nullopt;
  const bool ctrl = (e.state & (kLeftCtrl | kRightCtrl)) != 0;
  const bool alt = (e.state & (kLeftAlt | kRightAlt)) != 0;
  // Ctrl with Alt is AltGr on many keyboards: what it types is a character.
  const bool alt_only = alt && !ctrl;
  // Ctrl+C types 03h whatever the console makes of its key.
  if ((ctrl && !alt && (e.virtual_key == 'C' || e.virtual_key == vk::kPause)) || e.virtual_key == 0x03 ||
      e.ch == 0x03)
    return InputEvent{InputEvent::Kind::kBreak, {0, 0}, {}};
  // 0x70 gives function key 1 and 0x79 gives 10; higher function keys fall through and, having no
  // character, type nothing.
  if (e.virtual_key >= vk::kF1 && e.virtual_key <= vk::kF10)
    return InputEvent::Key(FunctionKey(e.virtual_key - vk::kF1 + 1, ModifierOf(e.state)));
  if (alt_only && e.virtual_key >= 'A' && e.virtual_key <= 'Z') {
    if (const auto k = AltLetter(static_cast<char>(e.virtual_key))) return InputEvent::Key(*k);
  }
  // A grey key (enhanced) always moves; a keypad key does when it types
  // nothing, that is without Num Lock.
  if ((e.state & kEnhanced) || e.ch == 0) {
    // An enhanced key that is no cursor key goes on below: the keypad's Enter is still typed by
    // its character.
    if (const auto k = CursorKey(e.virtual_key, ctrl)) return InputEvent::Key(*k);
  }
  // Shift+Tab carries the character 09h as Tab does, so it must be caught before the plain
  // character is taken.
  if (e.virtual_key == vk::kTab && (e.state & kShift)) return InputEvent::Key(Extended(scan::kTab));
  if (e.ch == 0 || alt_only) return std::nullopt;
  const int byte = e.ch < 0x80 ? e.ch : UnicodeToCp437(e.ch);
  if (byte <= 0 || byte > 0xFE) return std::nullopt;
  return InputEvent::Key(PcKey{static_cast<uint8_t>(byte), static_cast<uint8_t>(e.scan)});
}

std::vector<InputEvent> ConsoleMouse::Reports(const ConsoleEvent& e) {
  std::vector<InputEvent> out;
  if (e.kind != ConsoleEvent::Kind::kMouse) return out;
  if (e.flags & kMouseWheeled) {
    InputEvent r = Report(e, e.wheel > 0 ? 0 : 1, false, false);
    r.mouse.wheel = true;
    out.push_back(r);
    return out;
  }
  const uint32_t held = e.buttons & (kLeftButton | kRightButton);
  // Each button whose bit changed gets its own report: with left held before (1) and right held
  // now (2), the result is a release of button 0 and a press of button 2.
  for (const auto& [bit, button] : {std::pair{kLeftButton, 0}, std::pair{kRightButton, 2}}) {
    if ((held & bit) == (buttons_ & bit)) continue;
    out.push_back(Report(e, button, (held & bit) == 0, false));
  }
  buttons_ = held;
  // No change in the two buttons means a move, reported as button 3 with motion set.
  if (out.empty()) out.push_back(Report(e, 3, false, true));
  return out;
}

}  // namespace qx415
