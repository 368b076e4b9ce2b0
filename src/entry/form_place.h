#pragma once
// The fields of the form being edited, so that the field editor can tell a
// click on another of them (MousePointing) and leave its field for it.

#include <cstdint>
#include <vector>

namespace qx415 {

// A field's first cell and width, in the current text window as the field
// editor takes them.
struct FieldPlace {
  int16_t Row, Col, Width;
};

struct FormPlaceRec {
  std::vector<FieldPlace> Fields;  // field k at index k - 1; empty outside a form
  int16_t Clicked = 0;             // the field an edit was left for
};

inline FormPlaceRec FormPlace;

// The exit code of an edit left for a click on another field of the form;
// no key has it (scan codes end at FFh). The click is put back for the
// edit of that field, which puts the cursor where it was.
constexpr int16_t kExitPointer = 0x100;

}  // namespace qx415
