/*
 * Draws a form of fields described by short text specifications and lets the user edit them one
 * after another. InputForm checks the whole form first, draws each value, then calls EditField for
 * the current field and uses its exit code to pick the next, until a code leads past the last
 * field. Field positions are shared with the editor through FormPlace, and the capitals setting
 * through UpperCaseInput.
 */
#include <qx415/entry/form_input.h>

#include <qx415/entry/field_editor.h>
#include <qx415/screen/console.h>
#include <qx415/shared/numbers.h>

#include "entry/form_place.h"

namespace qx415 {

namespace {

constexpr size_t kSpecLength = 8;
constexpr int16_t kMaxWidth = 80;
constexpr size_t kMaxDrawn = 80;

// EditField returns 1 for Enter and 0 for Esc; the others here are scan codes of the cursor keys.
constexpr int16_t kExitEnter = 1, kExitUp = 72, kExitDown = 80, kExitHome = 71, kExitEnd = 79;

struct FieldInfo {
  char type;
  int16_t row, col, width, decimals;
  bool capitals;  // text field: letters become capitals
};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A group of a specification read as an integer; one that does not read is 0.
int16_t Group(const FieldSpec& spec, size_t first, size_t length) {
  int16_t v = 0;
  ReadInteger(spec.substr(first, length), v);
  return v;
}

// "N0512082" is a numeric field at row 5, column 12, 8 wide with 2 decimals. In other types the
// last character is C for capitals.
FieldInfo ParseSpec(const FieldSpec& spec) {
  FieldInfo f{};
  f.type = Upper(spec[0]);
  f.row = Group(spec, 1, 2);
  f.col = Group(spec, 3, 2);
  f.width = Group(spec, 5, 2);
  if (f.type == 'N')
    f.decimals = Group(spec, 7, 1);
  else
    f.capitals = Upper(spec[7]) == 'C';
  return f;
}

// Reading a specification also sets the capitals of a text field.
FieldInfo ReadSpec(const FieldSpec& spec) {
  const FieldInfo f = ParseSpec(spec);
  if (f.type != 'N') UpperCaseInput = f.capitals;
  return f;
}

bool FormInRange(std::span<const FieldSpec> specs, std::span<std::string> values, int16_t count) {
  if (count < 1 || specs.size() < static_cast<size_t>(count) || values.size() < static_cast<size_t>(count))
    return false;
  for (int16_t i = 0; i < count; ++i) {
    // The length comes first because ParseSpec reads up to index 7.
    if (specs[i].size() < kSpecLength) return false;
    const int16_t width = ParseSpec(specs[i]).width;
    // A width that does not read becomes 0 and is refused here too.
    if (width < 1 || width > kMaxWidth) return false;
  }
  return true;
}

std::string DrawnText(const FieldInfo& f, const std::string& value) {
  if (f.type != 'N') return value;
  double v = 0;
  if (ReadNumber(value, v) != 0) v = 0;
  return FormatNumber(v, f.width, f.decimals).substr(0, kMaxDrawn);
}

void DrawFields(std::span<const FieldSpec> specs, std::span<std::string> values, int16_t count) {
  for (int16_t i = 0; i < count; ++i) {
    const FieldInfo f = ReadSpec(specs[i]);
    WriteFieldText(f.col, f.row, DrawnText(f, values[i]));
  }
}

// The field an exit code moves to, or count + 1 when it ends the form.
int16_t NextField(int16_t code, int16_t field, int16_t count) {
  // Enter and Down wrap from the last field to the first, and Up the other way. Esc and other
  // leaving keys give count + 1, which ends the loop in InputForm.
  switch (code) {
    case kExitEnter:
    case kExitDown: return field < count ? field + 1 : 1;
    case kExitUp: return field > 1 ? field - 1 : count;
    case kExitHome: return 1;
    case kExitEnd: return count;
    default: return count + 1;
  }
}

// Where the fields are, for the field editor's clicks.
void NotePlaces(std::span<const FieldSpec> specs, int16_t count) {
  FormPlace = FormPlaceRec{};
  for (int16_t i = 0; i < count; ++i) {
    // ParseSpec rather than ReadSpec, so that UpperCaseInput stays untouched.
    const FieldInfo f = ParseSpec(specs[i]);
    FormPlace.Fields.push_back({f.row, f.col, f.width});
  }
}

}  // namespace

void InputForm(std::span<const FieldSpec> Specs, std::span<std::string> Values, int16_t Count,
               int16_t& ExitCode, int16_t& Current, bool Edit, uint8_t EditAttr, uint8_t NormalAttr) {
  // A refused form draws nothing and leaves ExitCode and Current as they were.
  if (!FormInRange(Specs, Values, Count)) return;
  ConsoleAttr = NormalAttr;
  DrawFields(Specs, Values, Count);
  if (!Edit || Current < 1) return;
  NotePlaces(Specs, Count);
  int16_t field = Current;
  while (field <= Count) {
    // Read again before each edit, since EditField clears UpperCaseInput when it ends.
    const FieldInfo f = ReadSpec(Specs[field - 1]);
    EditField(f.row, f.col, Values[field - 1], f.type, f.width, f.decimals, ExitCode, EditAttr, NormalAttr);
    Current = field;
    field = ExitCode == kExitPointer ? FormPlace.Clicked : NextField(ExitCode, field, Count);
  }
  // With the list empty, a later single-field edit finds no other field to leave for.
  FormPlace = FormPlaceRec{};
}

}  // namespace qx415
