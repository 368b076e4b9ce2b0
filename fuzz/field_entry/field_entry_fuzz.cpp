// The field editor and form input fed arbitrary keys (and mouse clicks and
// moves) over arbitrary field specifications and values, in a window of
// arbitrary place and size. After the keys from the input come keys that
// empty the field being edited and leave it with Esc, which every field
// accepts, so that each edit ends.
//
// Properties:
// - no cell outside the window's interior changes;
// - while fields are edited, no cell of the interior outside the fields
//   changes: a field never holds or shows more than its width;
// - a field ends holding what its type allows: a text field exactly its
//   width of characters, a numeric field the empty text or a number that
//   its range accepts, formatted in its width and decimals;
// - the edit ends with Esc, Enter or an extended key that is not an
//   editing key, insert mode off and capitals off.
//
// Input: from the end, the choices (form or one field, the window, the
// fields, the mouse); the keys and the texts in between.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <qx415/entry/field_editor.h>
#include <qx415/entry/form_input.h>
#include <qx415/entry/upper_case_input.h>
#include <qx415/input/keys.h>
#include <qx415/machine/machine.h>
#include <qx415/machine/pc_keys.h>
#include <qx415/program/program_run.h>
#include <qx415/screen/console.h>
#include <qx415/shared/numbers.h>
#include <qx415/windows/stack.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/fuzz_check.h"

namespace qx415 {
namespace {

using fuzz::Escaped;

constexpr int kRows = 25, kCols = 80;
// The widest field a form accepts. NextSpec goes up to 82, so 81 and 82 test the refusal.
constexpr int kMaxFormWidth = 80;
// Wider than the screen and longer than the longest starting value of 255 characters, so both
// clipping at the window's edge and padding come up.
constexpr int kMaxFieldWidth = 300;

using Screen = std::vector<uint16_t>;

// Packs the character into the low byte and the attribute into the high one, so that one
// comparison notices a change of either.
Screen Cells(const Machine& m) {
  Screen s(kRows * kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      s[r * kCols + c] = static_cast<uint16_t>(m.CellChar(r, c) | m.CellAttr(r, c) << 8);
  return s;
}

// Row and column count from 1 inside the window, not on the screen. The width can be negative when
// it comes from RunField.
struct Field {
  char type;  // upper case
  int row, col, width, decimals;
};

// Cells a field may write: its row of the window from its column for its
// width, as far as the window reaches.
std::vector<bool> FieldCells(const TextWindowRec& w, const std::vector<Field>& fields) {
  // Window and field both count from 1 and the cell index from 0, hence the 2 taken off. With the
  // window's top at 5 and left at 10, a field at row 2, column 3 starts at index row 5, column 11,
  // which is row 6, column 12 of the screen.
  std::vector<bool> in(kRows * kCols, false);
  for (const Field& f : fields) {
    // A field that starts off the window gets no cells, so anything the editor writes for it
    // counts as a change outside the fields.
    if (f.row < 1 || f.col < 1 || f.row > w.Bottom - w.Top + 1) continue;
    for (int k = 0; k < f.width && f.col + k <= w.Right - w.Left + 1; ++k)
      in[(w.Top + f.row - 2) * kCols + (w.Left + f.col + k - 2)] = true;
  }
  return in;
}

// Takes a row and column from 0, while the window's edges count from 1 and belong to it.
bool InWindow(const TextWindowRec& w, int r, int c) {
  return r + 1 >= w.Top && r + 1 <= w.Bottom && c + 1 >= w.Left && c + 1 <= w.Right;
}

// Turns a cell index into a place counted from 1: index 81 is row 2, column 2.
std::string Where(int i) {
  return "row " + std::to_string(i / kCols + 1) + " column " + std::to_string(i % kCols + 1);
}

void CheckOutside(const TextWindowRec& w, const Screen& before, const Screen& after,
                  const std::string& what) {
  for (int i = 0; i < kRows * kCols; ++i)
    FUZZ_CHECK(InWindow(w, i / kCols, i % kCols) || before[i] == after[i],
               what + ": the cell at " + Where(i) + " outside the window changed");
}

// Covers the whole screen, not just the window: any cell that is not marked must be as it was.
void CheckOnlyFields(const std::vector<bool>& fields, const Screen& before, const Screen& after,
                     const std::string& what) {
  for (int i = 0; i < kRows * kCols; ++i)
    FUZZ_CHECK(fields[i] || before[i] == after[i],
               what + ": the cell at " + Where(i) + " outside the fields changed");
}

// What a field may hold once its edit is over.
void CheckValue(const Field& f, const std::string& value, const std::string& what) {
  const std::string shown = what + ": value \"" + Escaped(value) + "\"";
  // Any type but 'N' counts as text and must fill its width exactly; a negative width counts as 0.
  if (f.type != 'N') {
    FUZZ_CHECK(static_cast<int>(value.size()) == std::max(f.width, 0), shown + " is not the field's width");
    return;
  }
  if (value.empty()) return;
  FUZZ_CHECK(static_cast<int>(value.size()) <= f.width, shown + " is wider than the field");
  double v = 0;
  FUZZ_CHECK(ReadNumber(value, v) == 0, shown + " does not read");
  // The limits leave room for the point and, below zero, the sign. Width 6 with 2 decimals gives
  // less than 1000 and more than -100, so 999.99 and -99.99 both just fit in six characters.
  const double above = Power(10, static_cast<int16_t>(f.width - f.decimals - 1));
  const double below = -Power(10, static_cast<int16_t>(f.width - f.decimals - 2));
  FUZZ_CHECK(v < above && v > below, shown + " lies outside the field's range");
  // A negative value that rounds to zero keeps its sign: "-0.00".
  std::string unsigned_value = value;
  // The minus becomes a blank and is not removed, so the text keeps its length: "-0.00" is
  // compared as " 0.00".
  if (const size_t minus = value.find('-'); v == 0 && minus != std::string::npos) unsigned_value[minus] = ' ';
  FUZZ_CHECK(
      value == FormatNumber(v, f.width, f.decimals) || unsigned_value == FormatNumber(v, f.width, f.decimals),
      shown + " is not the number formatted");
}

void CheckEnding(int16_t exit_code, const std::string& what) {
  switch (exit_code) {
    case 0x4B:
    case 0x4D:
    case 0x73:
    case 0x74:
    case 0x52:
    case 0x53: FUZZ_CHECK(false, what + ": an editing key ended the edit");
    default: break;
  }
  // The callers start the code at -1, so an edit that ends without setting it fails here.
  FUZZ_CHECK(exit_code >= 0 && exit_code <= 0xFF, what + ": exit code " + std::to_string(exit_code));
  // Both are globals that outlive the edit; left on, they would change how the next input behaves.
  FUZZ_CHECK(!InsertMode, what + ": insert mode stays on");
  FUZZ_CHECK(!UpperCaseInput, what + ": capitals stay on");
}

// Sets up a machine and perhaps a window from the input, queues all events in advance, then edits
// one field or a form and checks screen, values and exit code. The choices are read from the input
// in a fixed order, so adding, removing or moving a Consume call changes what saved inputs mean.
class Harness {
 public:
  explicit Harness(FuzzedDataProvider& in)
      : in_(in), profile_(in_.ConsumeBool() ? Profile().WithMouse() : Profile()), m_(profile_, &frontend_) {
    // Program state is global and outlives an input. It has to start the same each time, or a
    // failure would not repeat from its input alone.
    ResetProgramState();
    ConsoleStartup();
    InitWindows();
    InsertMode = false;
    if (in_.ConsumeBool()) {
      // The size is chosen first so that the place can be limited to keep the window on the
      // screen: a height of 3 allows tops 1 to 23, and 23 ends on row 25.
      const int height = in_.ConsumeIntegralInRange(3, kRows), width = in_.ConsumeIntegralInRange(3, kCols);
      const int top = in_.ConsumeIntegralInRange(1, kRows + 1 - height);
      const int left = in_.ConsumeIntegralInRange(1, kCols + 1 - width);
      const int frame = in_.ConsumeIntegralInRange(0, 16);
      OpenWindow(static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(height),
                 static_cast<int16_t>(width), 0x1E, 0x1F, static_cast<int16_t>(frame), 0x08, 0, 0);
    }
  }

  void Run() {
    if (in_.ConsumeBool())
      RunField();
    else
      RunForm();
  }

 private:
  // The keys from the input, then the way out of any field.
  void QueueKeys(int widest) {
    const size_t count = in_.ConsumeIntegralInRange<size_t>(0, 120);
    // Stops when the input is used up, since the provider would then go on giving the same lowest
    // choices.
    for (size_t i = 0; i < count && in_.remaining_bytes() > 0; ++i) frontend_.Add(NextEvent());
    frontend_.Add(Key(Extended(key::kCtrlLeft)));
    // One Del for each column of the widest field. With fewer, some text could be left, and the
    // Esc that follows is only relied on to end an empty field.
    for (int i = 0; i < widest; ++i) frontend_.Add(Key(Extended(key::kDel)));
    frontend_.Add(Key(KeyForChar(0x1B)));
  }

  static ScriptEvent Key(PcKey k) {
    ScriptEvent e;
    e.key = k;
    return e;
  }

  ScriptEvent NextEvent() {
    static constexpr uint8_t kExtended[] = {
        key::kLeft, key::kRight, key::kCtrlLeft, key::kCtrlRight, key::kIns,  key::kDel, key::kHome,
        key::kEnd,  key::kUp,    key::kDown,     key::kPgUp,      key::kPgDn, key::kF1,  key::kShiftTab};
    static constexpr uint8_t kChars[] = {'0', '5', '9', '.', '-', '/', ' ', 'a', 'Z', 0x08, 0x0D, 0x1B, 0xFF};
    ScriptEvent e;
    // Four of the six choices are keys: listed extended keys, listed characters, any character and
    // any extended code.
    switch (in_.ConsumeIntegralInRange(0, 5)) {
      case 0: e.key = Extended(in_.PickValueInArray(kExtended)); break;
      case 1: e.key = KeyForChar(in_.PickValueInArray(kChars)); break;
      case 2: e.key = KeyForChar(in_.ConsumeIntegral<uint8_t>()); break;
      case 3: e.key = Extended(in_.ConsumeIntegral<uint8_t>()); break;
      case 4:
        e.kind = ScriptEvent::Kind::kClick;
        e.buttons = in_.ConsumeIntegralInRange<uint16_t>(1, 3);
        break;
      default:
        e.kind = ScriptEvent::Kind::kMove;
        e.dx = in_.ConsumeIntegralInRange(-3, 3);
        e.dy = in_.ConsumeIntegralInRange(-3, 3);
        break;
    }
    return e;
  }

  FieldSpec NextSpec() {
    // One specification in eight is raw bytes, often too short to be one. It can even be empty
    // when the input runs out; RunForm looks at the length before it reads a field from it.
    if (in_.ConsumeIntegralInRange(0, 7) == 0)
      return in_.ConsumeBytesAsString(in_.ConsumeIntegralInRange(6, 10));
    static constexpr char kTypes[] = {'N', 'n', 'S', 's', 'X'};
    const char type = in_.PickValueInArray(kTypes);
    // Row, column and width go from 0 to just past the screen, so that both sides of each limit
    // are tried.
    const int row = in_.ConsumeIntegralInRange(0, 26);
    const int col = in_.ConsumeIntegralInRange(0, 81);
    const int width = in_.ConsumeIntegralInRange(0, 82);
    static constexpr char kLetters[] = {'C', 'c', 'X', ' '};  // capitals or not
    const char last = in_.ConsumeBool() ? static_cast<char>('0' + in_.ConsumeIntegralInRange(0, 9))
                                        : in_.PickValueInArray(kLetters);
    char spec[16];
    // Type 'N', row 3, column 10, width 8 and 2 decimals give "N0310082": always two digits a
    // group, eight characters in all.
    std::snprintf(spec, sizeof spec, "%c%02d%02d%02d%c", type, row, col, width, last);
    return spec;
  }

  // The field as form input reads its specification.
  static Field ReadField(const FieldSpec& spec) {
    // Needs at least eight characters, as substr throws when it starts past the end. "N0310082"
    // gives row 3, column 10, width 8 and decimals 2; for other types the last character is no
    // number and is left alone.
    auto group = [&](size_t first, size_t length) {
      int16_t v = 0;
      ReadInteger(spec.substr(first, length), v);
      return int{v};
    };
    Field f{};
    f.type = spec[0] >= 'a' && spec[0] <= 'z' ? static_cast<char>(spec[0] - 'a' + 'A') : spec[0];
    f.row = group(1, 2);
    f.col = group(3, 2);
    f.width = group(5, 2);
    f.decimals = f.type == 'N' ? group(7, 1) : 0;
    return f;
  }

  void RunForm() {
    const int count = in_.ConsumeIntegralInRange(1, 6);
    std::vector<FieldSpec> specs;
    std::vector<std::string> values;
    std::vector<Field> fields;
    for (int i = 0; i < count; ++i) {
      specs.push_back(NextSpec());
      values.push_back(in_.ConsumeRandomLengthString(kMaxFormWidth));
    }
    bool in_range = true;
    for (const FieldSpec& s : specs) {
      if (s.size() < 8) {
        // A short specification adds no Field, so from here on the two lists no longer match by
        // index. The return for forms out of range comes before any use that needs them to.
        in_range = false;
        continue;
      }
      fields.push_back(ReadField(s));
      if (fields.back().width < 1 || fields.back().width > kMaxFormWidth) in_range = false;
    }
    // Runs from -1 to one past the last field, so a form may also be asked to start in a field it
    // does not have.
    int16_t current = static_cast<int16_t>(in_.ConsumeIntegralInRange(-1, count + 1));
    const int16_t current_in = current;
    const bool edit = in_.ConsumeIntegralInRange(0, 3) != 0;
    QueueKeys(kMaxFormWidth);

    const TextWindowRec w = TextWindow();
    // InputForm edits the values in place, so the copy is needed to tell which ones changed.
    const std::vector<std::string> values_in = values;
    std::string what = "form of";
    for (int i = 0; i < count; ++i) what += " \"" + Escaped(specs[i]) + "\"=\"" + Escaped(values[i]) + "\"";
    what += " from field " + std::to_string(current);
    const Screen start = Cells(m_);
    int16_t exit_code = -1;
    // The first call only draws. Its screen is the base for the edit that follows, so the drawing
    // itself does not count as a change outside the fields.
    InputForm(specs, values, static_cast<int16_t>(count), exit_code, current, false, 0x70, 0x1F);
    const Screen drawn = Cells(m_);
    CheckOutside(w, start, drawn, what + " (drawn)");
    // One field of a bad width or a short specification is enough: the whole form must then draw
    // nothing.
    if (!in_range) FUZZ_CHECK(drawn == start, what + ": a form out of its range drew something");
    if (!edit || !in_range) return;
    try {
      InputForm(specs, values, static_cast<int16_t>(count), exit_code, current, true, 0x70, 0x1F);
    } catch (const ScriptEnded&) {
      FUZZ_CHECK(false, what + ": the form did not end when left with Esc from an empty field");
    }
    const Screen after = Cells(m_);
    CheckOutside(w, start, after, what);
    CheckOnlyFields(FieldCells(w, fields), drawn, after, what);
    // With no such field to start in, the editing call must leave the exit code, the current field
    // and all values alone.
    if (current_in < 1 || current_in > count) {
      FUZZ_CHECK(exit_code == -1 && current == current_in && values == values_in,
                 what + ": a form not edited changed its caller's data");
      return;
    }
    FUZZ_CHECK(current >= 1 && current <= count, what + ": ended in field " + std::to_string(current));
    // Within a form these keys lead to another field, so they must not end it. A single field may
    // end with them, which is why CheckEnding does not refuse them.
    switch (exit_code) {
      case 1:
      case 72:
      case 80:
      case 71:
      case 79: FUZZ_CHECK(false, what + ": ended with a key that moves between fields");
      default: break;
    }
    CheckEnding(exit_code, what);
    // A field that was neither changed nor left last may still hold its arbitrary starting value,
    // which need not suit its type, so it is skipped.
    for (int i = 0; i < count; ++i)
      if (values[i] != values_in[i] || i == current - 1)
        CheckValue(fields[i], values[i], what + ", field " + std::to_string(i + 1));
  }

  void RunField() {
    Field f{};
    const uint8_t type = in_.ConsumeIntegral<uint8_t>();
    f.row = in_.ConsumeIntegralInRange(-2, 27);
    f.col = in_.ConsumeIntegralInRange(-2, 82);
    f.width = in_.ConsumeIntegralInRange(-2, kMaxFieldWidth);
    f.decimals = in_.ConsumeIntegralInRange(-3, 14);
    UpperCaseInput = in_.ConsumeBool();
    // Half of the inputs use a known type, picked by the remainder (6 gives 'S'), the others any
    // byte. The editor gets the letter in its own case, the checks get it as a capital.
    const char raw_type = static_cast<char>(in_.ConsumeBool() ? "NnSs"[type % 4] : type);
    f.type = raw_type >= 'a' && raw_type <= 'z' ? static_cast<char>(raw_type - 'a' + 'A') : raw_type;
    std::string value = in_.ConsumeRandomLengthString(255);
    QueueKeys(std::max(f.width, 0));

    const TextWindowRec w = TextWindow();
    // Put together before the edit, because EditField changes the value in place and a failure
    // should show what it started from.
    const std::string what = "field '" + Escaped(std::string(1, raw_type)) + "' at " + std::to_string(f.row) +
                             "," + std::to_string(f.col) + " width " + std::to_string(f.width) +
                             " decimals " + std::to_string(f.decimals) + " value \"" + Escaped(value) + "\"";
    const Screen start = Cells(m_);
    // Differs from both attributes passed to EditField, so either of them left behind is noticed.
    ConsoleAttr = 0x5A;
    int16_t exit_code = -1;
    try {
      EditField(static_cast<int16_t>(f.row), static_cast<int16_t>(f.col), value, raw_type,
                static_cast<int16_t>(f.width), static_cast<int16_t>(f.decimals), exit_code, 0x70, 0x1F);
    } catch (const ScriptEnded&) {
      // Reached when the edit asks for more events than were queued, although the last of them was
      // Esc on an emptied field.
      FUZZ_CHECK(false, what + ": the edit did not end when left with Esc from an empty field");
    }
    const Screen after = Cells(m_);
    CheckOutside(w, start, after, what);
    CheckOnlyFields(FieldCells(w, {f}), start, after, what);
    FUZZ_CHECK(ConsoleAttr == 0x5A, what + ": the caller's attribute is not back");
    CheckEnding(exit_code, what);
    // From here a negative width counts as none, and the value must then be empty for every type.
    f.width = std::max(f.width, 0);
    CheckValue(f, value, what);
  }

  // Members are made in this order: the profile reads its mouse choice from in_, and the machine
  // takes the profile and the front end's address. Moving m_ up would use them before they exist.
  FuzzedDataProvider& in_;
  ScriptedFrontEnd frontend_;
  Profile profile_;
  Machine m_;
};

}  // namespace
}  // namespace qx415

// Each input gets a harness of its own, so no machine or queued event carries over to the next
// one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  qx415::Harness harness(in);
  harness.Run();
  return 0;
}
