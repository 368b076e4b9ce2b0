#include <qx415/entry/field_editor.h>

#include <algorithm>
#include <cmath>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/shared/numbers.h>
#include <qx415/windows/stack.h>

#include "entry/form_place.h"
#include "input/clicks.h"
#include "program/module_state.h"

namespace qx415 {

void ResetEntryState() {
  InsertMode = false;
  UpperCaseInput = false;
  FormPlace = FormPlaceRec{};
}

namespace {

constexpr char kPad = '\xFF';  // an empty cell; code page 437 shows it blank

// What is being edited: the buffer of exactly `width` cells and the
// cursor position 0..width (width stands just after the last cell).
struct FieldRec {
  int16_t row, col;
  char type;  // 'N', 'S' or a letter that takes nothing
  int width;
  std::string cells;
  int pos = 0;
  PointerRec click{};  // the click that left the field for another
};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool NumericChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x2D && u <= 0x39;  // "-", ".", "/" and the digits
}

std::string WithoutLeadingBlanks(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

std::string StartText(const std::string& value, char type, int width, int16_t decimals) {
  if (type != 'N') return value;
  double v = 0;
  if (ReadNumber(value, v) != 0) v = 0;
  return v == 0 ? std::string() : FormatNumber(v, width, decimals);
}

std::string StartCells(const std::string& value, char type, int width, int16_t decimals) {
  std::string cells = WithoutLeadingBlanks(StartText(value, type, width, decimals));
  cells.resize(width, kPad);
  return cells;
}

void Draw(const FieldRec& f) { WriteFieldText(f.col, f.row, f.cells); }

void DeleteCell(FieldRec& f, int index) {
  f.cells.erase(index, 1);
  f.cells.push_back(kPad);
  Draw(f);
}

void TypeChar(FieldRec& f, char c) {
  if (!InsertMode && f.pos == 0) f.cells.assign(f.width, kPad);
  bool taken = false;
  if (f.type == 'S') {
    taken = true;
  } else if (f.type == 'N') {
    taken = NumericChar(c);
    if (!taken) EntryBeep();
  }
  if (taken) {
    if (f.pos < f.width) {
      if (InsertMode) {
        f.cells.insert(f.cells.begin() + f.pos, c);
        f.cells.pop_back();
      } else {
        f.cells[f.pos] = c;
      }
    }
    ++f.pos;
  }
  Draw(f);
  if (f.pos > f.width) {
    f.pos = f.width;
    EntryBeep();
  }
}

void ToggleInsertMode() {
  InsertMode = !InsertMode;
  if (InsertMode)
    CursorBlock();
  else
    CursorNormal();
}

// Acts on an extended key; true when it leaves the field.
bool ActOnExtended(FieldRec& f, uint8_t ext) {
  switch (ext) {
    case key::kLeft: --f.pos; return false;
    case key::kRight: ++f.pos; return false;
    case key::kCtrlLeft:
      if (f.pos == 0)
        EntryBeep();
      else
        f.pos = 0;
      return false;
    case key::kCtrlRight:
      f.pos = f.width;
      while (f.pos > 0 && f.cells[f.pos - 1] == kPad) --f.pos;
      return false;
    case key::kIns: ToggleInsertMode(); return false;
    case key::kDel:
      if (f.pos < f.width) DeleteCell(f, f.pos);
      return false;
    default: return true;
  }
}

// Acts on a character key; true when it leaves the field.
bool ActOnChar(FieldRec& f, char ch) {
  switch (ch) {
    case key::kEsc:
    case key::kEnter: return true;
    case key::kBackspace:
      if (f.pos > 0) {
        DeleteCell(f, f.pos - 1);
        --f.pos;
      } else {
        EntryBeep();
      }
      return false;
    default: TypeChar(f, ch); return false;
  }
}

void KeepInField(FieldRec& f) {
  if (f.pos < 0) {
    f.pos = 0;
    EntryBeep();
  } else if (f.pos > f.width) {
    f.pos = f.width;
    EntryBeep();
  }
}

// The cell Row, Col of the screen in the current text window's terms.
void InTextWindow(int16_t& Row, int16_t& Col) {
  const TextWindowRec w = TextWindow();
  Row = static_cast<int16_t>(Row - w.Top + 1);
  Col = static_cast<int16_t>(Col - w.Left + 1);
}

bool InPlace(const FieldPlace& place, int16_t row, int16_t col) {
  return row == place.Row && col >= place.Col && col < place.Col + place.Width;
}

// The field of the form that holds the screen cell, 0 for none.
int16_t FormFieldAt(int16_t row, int16_t col) {
  InTextWindow(row, col);
  const std::vector<FieldPlace>& fields = FormPlace.Fields;
  for (size_t k = 0; k < fields.size(); ++k)
    if (InPlace(fields[k], row, col)) return static_cast<int16_t>(k + 1);
  return 0;
}

// The cursor on the field's cell at the screen column, or just after the
// last typed cell when the column lies beyond it.
void PutCursorAt(FieldRec& f, int16_t row, int16_t col) {
  InTextWindow(row, col);
  int end = f.width;
  while (end > 0 && f.cells[end - 1] == kPad) --end;
  f.pos = std::min(col - f.col, end);
}

// A click in the field puts the cursor where it was; a click on another
// field of the form leaves this one (true). Moves do nothing.
bool Point(FieldRec& f, const PointerRec& p) {
  if (p.Window != WinCount) return false;
  const auto in_own = [&f](int16_t row, int16_t col) {
    InTextWindow(row, col);
    return InPlace(FieldPlace{f.row, f.col, static_cast<int16_t>(f.width)}, row, col);
  };
  if (in_own(p.Row, p.Col)) {
    if (ClickedOn(p, in_own)) PutCursorAt(f, p.Row, p.Col);
    return false;
  }
  const int16_t other = ClickedOn(p, FormFieldAt);
  if (other == 0) return false;
  FormPlace.Clicked = other;
  f.click = p;
  return true;
}

// Reads keys until one leaves the field; returns its exit code.
int16_t RunKeys(FieldRec& f) {
  for (;;) {
    KeepInField(f);
    SetCursor(static_cast<int16_t>(f.col + f.pos), f.row);
    char ch, ext;
    PointerRec pointer;
    GetKey(ch, ext, pointer);
    if (pointer.Event != kPointerNone) {
      if (Point(f, pointer)) return kExitPointer;
      continue;
    }
    if (ch == 0) {
      if (ActOnExtended(f, static_cast<uint8_t>(ext))) return static_cast<uint8_t>(ext);
    } else {
      if (UpperCaseInput) ch = Upper(ch);
      if (ActOnChar(f, ch)) return ch == key::kEsc ? 0 : 1;
    }
  }
}

// The buffer as it is left: leading blanks moved to the end as empty
// cells, and the empty cells after the last typed one turned into blanks.
// Last is the number of cells up to the last typed one.
std::string LeftCells(const std::string& cells, size_t& last) {
  const size_t blanks = std::min(cells.find_first_not_of(' '), cells.size());
  std::string out = cells.substr(blanks) + std::string(blanks, kPad);
  const size_t typed = out.find_last_not_of(kPad);
  last = typed == std::string::npos ? 0 : typed + 1;
  std::fill(out.begin() + last, out.end(), ' ');
  return out;
}

// Reads a left numeric text; false when it is unreadable, out of the
// field's limits (both excluded) or, formatted, wider than the field (0.9
// in three columns with two decimals shows as 0.90). An empty text is zero.
bool AcceptNumber(const std::string& text, int width, int16_t decimals, double& v) {
  v = 0;
  if (text.empty()) return true;
  if (ReadNumber(text, v) != 0) return false;
  const double above = Power(10, static_cast<int16_t>(width - decimals - 1));
  const double below = -Power(10, static_cast<int16_t>(width - decimals - 2));
  return v < above && v > below && static_cast<int>(FormatNumber(v, width, decimals).size()) <= width;
}

}  // namespace

void EntryBeep() {
  ToneOn(880);
  Pause(150);
  ToneOff();
}

// pow is e^(Exponent * ln Base) without the rounding of the product, so
// Power(10, n) is exactly the power of ten and a value at a field's limit
// is refused as it should be.
double Power(double Base, int16_t Exponent) { return std::pow(Base, Exponent); }

std::string RepeatChar(int16_t Count, char Ch) { return std::string(std::max<int16_t>(Count, 0), Ch); }

void WriteFieldText(int16_t Col, int16_t Row, const std::string& S) {
  SetCursor(Col, Row);
  const TextWindowRec w = TextWindow();
  const int room = w.Right - w.Left + 2 - Col;
  if (Col < 1 || Row < 1 || Row > w.Bottom - w.Top + 1 || room <= 0) return;
  const std::string shown = S.substr(0, std::min<size_t>(S.size(), room));
  PutStr(static_cast<int16_t>(w.Top + Row - 1), static_cast<int16_t>(w.Left + Col - 1), shown, ConsoleAttr);
  SetCursor(static_cast<int16_t>(Col + shown.size()), Row);
}

void EditField(int16_t Row, int16_t Col, std::string& Value, char Type, int16_t Width, int16_t Decimals,
               int16_t& ExitCode, uint8_t EditAttr, uint8_t NormalAttr) {
  const uint8_t caller_attr = ConsoleAttr;
  FieldRec f{Row, Col, Upper(Type), std::max<int>(Width, 0), {}, 0};
  f.cells = StartCells(Value, f.type, f.width, Decimals);
  std::string shown;
  double number = 0;
  for (;;) {
    ConsoleAttr = EditAttr;
    Draw(f);
    const int16_t code = RunKeys(f);
    ConsoleAttr = NormalAttr;
    SetCursor(Col, Row);
    size_t last = 0;
    shown = LeftCells(f.cells, last);
    if (f.type == 'N') {
      // A refused value keeps the user in the field, whatever the key.
      if (!AcceptNumber(shown.substr(0, last), f.width, Decimals, number)) {
        EntryBeep();
        f.pos = 0;
        continue;
      }
      shown = FormatNumber(number, f.width, Decimals);
    }
    ExitCode = code;
    // Only a field that is left takes the click on to the one clicked.
    if (code == kExitPointer) PutBackPointer(f.click);
    break;
  }
  // Zero in more decimals than the field has room for is shown as far as
  // it fits: nothing is written beyond the field.
  WriteFieldText(Col, Row, shown.substr(0, f.width));
  if (InsertMode) {
    InsertMode = false;
    CursorNormal();
  }
  UpperCaseInput = false;
  Value = (f.type == 'N' && number == 0) ? std::string() : shown;
  ConsoleAttr = caller_attr;
}

}  // namespace qx415
