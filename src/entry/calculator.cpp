/*
 * Runs a four-function calculator in a text window, worked by keyboard or by clicks on its own
 * legend. PopCalc reads one key at a time through ReadCalcKey and hands it to ActOnChar or
 * ActOnExtended, which change the shared Calc variables and redraw the display. An operator is
 * held in CalcOp until the next operator or "=" applies it to the accumulator and the entry. The
 * Calc variables outlive the window, so a reopened calculator carries on where it stopped until
 * ResetCalc clears them.
 */
#include <qx415/entry/calculator.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>
#include <qx415/screen/console.h>
#include <qx415/shared/numbers.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>

#include "input/clicks.h"
#include "program/module_state.h"

namespace qx415 {

namespace {

// The lock states of 0040:0017 (Scroll, Num and Caps Lock, Insert), read
// as a word with 0040:0018.
constexpr uint16_t kLockStates = 0x00F0;

constexpr int16_t kHeight = 14, kWidth = 26;
constexpr int16_t kDisplayRow = 2, kDisplayCol = 6, kMemoryCol = 4;
constexpr size_t kShownChars = 11, kDisplayChars = 15;

constexpr std::array<const char*, 7> kLegend = {
    "7 8 9   +  Add     ", "4 5 6   -  Subtract", "1 2 3   *  Multiply", "0       /  Divide  ",
    "= -Calc   F1-ClrAll", "F2-ClrEnt F3-ClrMem", "S -Store  R -Recall"};
constexpr int16_t kLegendRow = 5;
const char* const kExitTitle = "[ Esc - Exit ]";

// The keys of the legend's cells, for the pointer: under each cell of a
// legend line the key its text stands for, a blank for none, and a, b and
// c for F1, F2 and F3.
constexpr std::array<const char*, 7> kLegendKeys = {
    "7 8 9   ++++++     ", "4 5 6   -----------", "1 2 3   ***********", "0       /////////  ",
    "=======   aaaaaaaaa", "bbbbbbbbb ccccccccc", "SSSSSSSS  RRRRRRRRR"};
// KeyAt centres the key line by its own length to find the clicked cell, so a length differing
// from the drawn legend would shift the keys against their text.
static_assert([] {
  for (size_t i = 0; i < kLegend.size(); ++i)
    if (std::string_view(kLegend[i]).size() != std::string_view(kLegendKeys[i]).size()) return false;
  return true;
}());

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void Show(double v) {
  // Both error flags take precedence over the number. The text is cut to 11 characters, padded on
  // the left to 15 and followed by CalcOp, so each call writes 16 characters and covers what stood
  // there before.
  std::string text = CalcDivZero ? "DIV BY 0 !" : CalcOverflow ? "OVERFLOW !" : FormatNumber(v, 1, 4);
  if (text.size() > kShownChars) text.resize(kShownChars);
  text.insert(0, kDisplayChars - text.size(), ' ');
  text += CalcOp;
  WriteWin(kDisplayRow, kDisplayCol, text);
}

void ShowMemoryMark(bool stored) { WriteWin(kDisplayRow, kMemoryCol, stored ? "M" : " "); }

void SetOverflow() {
  CalcOverflow = true;
  // The two error flags exclude each other; Show tests CalcDivZero first, so leaving it set would
  // hide the overflow.
  CalcDivZero = false;
}

void Digit(int d) {
  // After "=" or an error, a digit starts a fresh number. CalcPoint is left alone, so a point
  // typed just before the digit still counts.
  if (CalcNewNumber || CalcDivZero || CalcOverflow) {
    CalcNewNumber = CalcDivZero = CalcOverflow = false;
    CalcEntry = 0;
  }
  // Typing 12.5 gives 1, then 1 * 10 + 2 = 12; after the point the factor drops to 0.1 and 5 * 0.1
  // is added.
  if (CalcPoint) {
    CalcFactor /= 10;
    CalcEntry += d * CalcFactor;
  } else if (const double next = CalcEntry * 10 + d; InRealRange(next)) {
    CalcEntry = next;
  } else {
    SetOverflow();  // the entry stays as it was
  }
  Show(CalcEntry);
}

// Applies the pending operation to the entry. A result beyond the real
// range, like a zero divisor, leaves the accumulator as it was.
void ApplyPending() {
  // With no operation pending the entry itself becomes the accumulator, which is how the first
  // operand gets there. Operations run strictly left to right: for 2 + 3 * 4 the "*" first makes
  // 5, and "=" then gives 20.
  double result = CalcEntry;
  switch (CalcOp) {
    case '+': result = CalcAccum + CalcEntry; break;
    case '-': result = CalcAccum - CalcEntry; break;
    case '*': result = CalcAccum * CalcEntry; break;
    case '/':
      CalcDivZero = CalcEntry == 0;
      if (CalcDivZero) CalcOverflow = false;
      result = CalcDivZero ? CalcAccum : CalcAccum / CalcEntry;
      break;
    default: break;
  }
  if (InRealRange(result))
    CalcAccum = result;
  else
    SetOverflow();
  CalcEntry = 0;
  CalcPoint = false;
  // The factor must return to 1, or the decimals of the next number would continue from the last
  // one's place.
  CalcFactor = 1;
  CalcOp = 0;
}

void Operator(char op) {
  ApplyPending();
  Show(CalcAccum);
  // Set only after ApplyPending has used and cleared the previous operator; the new sign appears
  // with the next Show.
  CalcOp = op;
}

void Equals() {
  ApplyPending();
  // The result becomes the entry, so a following operator takes it as its first operand, while
  // CalcNewNumber makes a following digit replace it.
  CalcEntry = CalcAccum;
  CalcNewNumber = true;
  CalcAccum = 0;
  Show(CalcEntry);
}

void ClearAll() {
  CalcEntry = CalcAccum = CalcMemory = 0;
  CalcOp = 0;
  CalcPoint = CalcDivZero = CalcOverflow = false;
  CalcFactor = 1;
  ShowMemoryMark(false);
  Show(CalcEntry);
}

void ActOnChar(char ch) {
  switch (ch) {
    case '.': CalcPoint = true; return;
    case '+':
    case '-':
    case '*':
    case '/': Operator(ch); return;
    case '=':
    case key::kEnter: Equals(); return;
    case 'S':
      // S stores the entry, not the accumulator; right after "=" the entry is the result.
      CalcMemory = CalcEntry;
      ShowMemoryMark(true);
      Show(CalcEntry);
      return;
    case 'R':
      CalcEntry = CalcMemory;
      Show(CalcEntry);
      return;
    default:
      if (ch >= '0' && ch <= '9') Digit(ch - '0');
  }
}

void ActOnExtended(uint8_t ext) {
  switch (ext) {
    case key::kF1: ClearAll(); return;
    case key::kF2:
      CalcEntry = 0;
      CalcPoint = false;
      CalcFactor = 1;
      Show(CalcEntry);
      return;
    case key::kF3:
      CalcMemory = 0;
      ShowMemoryMark(false);
      return;
    default: return;
  }
}

// A key as GetKey gives it; {0, 0} for none.
struct CalcKey {
  char ch = 0, ext = 0;
  bool operator==(const CalcKey&) const = default;
};

// The key whose text on the calculator holds the cell; none elsewhere.
CalcKey KeyAt(const WindowRec& w, int16_t row, int16_t col) {
  CalcKey k;
  const int line = row - w.Top - kLegendRow;
  if (line >= 0 && line < static_cast<int>(kLegendKeys.size())) {
    const std::string_view keys = kLegendKeys[static_cast<size_t>(line)];
    const int at =
        col - CenterColumn(w.Left, static_cast<int16_t>(w.Left + w.Width), static_cast<int16_t>(keys.size()));
    const char c = at >= 0 && at < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(at)] : ' ';
    // Lower case marks the function keys, so it cannot clash with the capitals S and R: b becomes
    // F2.
    if (c >= 'a' && c <= 'c')
      k.ext = key::FunctionKey(c - 'a' + 1);
    else if (c != ' ')
      k.ch = c;
  }
  const auto exit_length = static_cast<int16_t>(std::strlen(kExitTitle));
  // The 5 and kExitTitle must match the TitleWindow call in DrawCalculator, or the clickable cells
  // would leave the drawn text.
  const int16_t exit_col = TitleColumn(5, w.Left, w.Width, exit_length);
  if (row == w.Top + w.Height - 1 && col >= exit_col && col < exit_col + exit_length) k.ch = key::kEsc;
  return k;
}

// A click on a key's text on the calculator gives that key; true when it did.
bool KeyOfClick(const PointerRec& p, char& ch, char& ext) {
  if (p.Window != WinCount) return false;
  const WindowRec& w = TopWindow();
  const CalcKey k = ClickedOn(p, [&w](int16_t row, int16_t col) { return KeyAt(w, row, col); });
  ch = k.ch;
  ext = k.ext;
  return k != CalcKey{};
}

// The next key, from the keyboard or a click on the calculator.
void ReadCalcKey(char& ch, char& ext) {
  PointerRec p;
  // Pointer events that give no key are swallowed here, so the caller sees only real keys.
  do GetKey(ch, ext, p);
  while (p.Event != kPointerNone && !KeyOfClick(p, ch, ext));
}

void DrawCalculator(int16_t top, int16_t left, uint8_t attr, int16_t shadow_style) {
  OpenWindow(top, left, kHeight, kWidth, attr, attr, 2, 0x08, shadow_style, 0);
  DrawBox(static_cast<int16_t>(top + 1), static_cast<int16_t>(left + 2), 3, 22, attr, attr, 1, 0, 0, 0);
  TitleWindow(2, attr, "[ Calculator ]");
  TitleWindow(5, attr, kExitTitle);
  for (size_t i = 0; i < kLegend.size(); ++i) CenterWin(static_cast<int16_t>(kLegendRow + i), kLegend[i]);
  SetCursor(1, 12);
}

}  // namespace

// Unlike ClearAll, this writes nothing to the screen, so it needs no open window.
void ResetCalc() {
  CalcEntry = CalcAccum = CalcMemory = 0;
  CalcFactor = 1;
  CalcOp = 0;
  CalcPoint = CalcDivZero = CalcNewNumber = CalcOverflow = false;
}

void ResetCalcState() { ResetCalc(); }

void PopCalc(int16_t Top, int16_t Left, uint8_t Attr, int16_t ShadowStyle) {
  Machine& m = Machine::Current();
  // Num Lock is forced on while the calculator is open; the lock states saved here are put back at
  // the end.
  const uint16_t locks = m.BdaWord(bda::kKeyboardFlags) & kLockStates;
  m.SetBda(bda::kKeyboardFlags, m.Bda(bda::kKeyboardFlags) | bda::kNumLock);
  DrawCalculator(Top, Left, Attr, ShadowStyle);
  Show(CalcEntry);
  for (;;) {
    // A nonzero ch is a character key; with ch zero, ext carries the extended key.
    char ch, ext;
    ReadCalcKey(ch, ext);
    if (ch == key::kEsc) break;
    if (ch != 0)
      ActOnChar(Upper(ch));
    else
      ActOnExtended(static_cast<uint8_t>(ext));
  }
  m.SetBdaWord(bda::kKeyboardFlags, locks);
  CloseWindow();
}

}  // namespace qx415
