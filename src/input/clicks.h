#pragma once
// What a click chose, for the readers that point (MousePointing): one of
// their elements only when the left button went down and came up on it.

#include <qx415/input/getkey.h>

namespace qx415 {

// The element the click `p` chose: what `at(row, col)` finds under the
// cell where the button came up, when it finds the same under the cell
// where it went down; the element type's empty value (0, false, {}) for a
// click that began on something else and for every event that is no click.
template <typename At>
auto ClickedOn(const PointerRec& p, At at) {
  using Element = decltype(at(p.Row, p.Col));
  if (p.Event != kPointerClicked) return Element{};
  const Element up = at(p.Row, p.Col);
  return at(p.PressRow, p.PressCol) == up ? up : Element{};
}

}  // namespace qx415
