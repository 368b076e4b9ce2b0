/*
 * Translates between code page 437 bytes and Unicode, and writes Unicode as UTF-8. The two tables
 * serve both directions: a byte indexes them, and a character is searched for in them. The string
 * functions look each byte up and append its UTF-8 form.
 */
#include <qx415/shared/cp437.h>

namespace qx415 {

namespace {
// clang-format off
constexpr char32_t kLow[32] = {
  U' ',  U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
  U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
constexpr char32_t kHigh[128] = {
  U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
  U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
  U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
  U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
  U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
  U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
  U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
  U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' '};
// clang-format on
}  // namespace

// Control codes come out as their screen glyphs, so 0x0A gives ◙ and not a line break.
char32_t Cp437ToUnicode(uint8_t c) {
  if (c < 0x20) return kLow[c];
  if (c == 0x7F) return U'⌂';
  if (c < 0x80) return c;
  return kHigh[c - 0x80];
}

// ASCII, control codes included, maps to itself before the tables are searched, so both U+000A and
// ◙ give 0x0A. The result is -1 when the code page lacks the character.
int UnicodeToCp437(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  if (u == U'\u00A0') return 0xFF;
  if (u == U'⌂') return 0x7F;
  // Starts at 1 because entry 0 is a space, which the ASCII test has already answered.
  for (int c = 1; c < 0x20; ++c)
    if (kLow[c] == u) return c;
  // Leaves out the last entry, byte 0xFF, which is answered above as the no-break space.
  for (int c = 0; c < 0x7F; ++c)
    if (kHigh[c] == u) return 0x80 + c;
  return -1;
}

// The lead byte tells the length and each later byte carries six bits: é (U+00E9) becomes 0xC3
// 0xA9.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string Cp437ToUtf8(uint8_t c) {
  std::string s;
  AppendUtf8(s, Cp437ToUnicode(c));
  return s;
}

std::string Cp437StringToUtf8(const std::string& s) {
  std::string out;
  // The unsigned type matters: as a negative char, a byte from 0x80 up would not give the right
  // table index.
  for (unsigned char c : s) AppendUtf8(out, Cp437ToUnicode(c));
  return out;
}

}  // namespace qx415
