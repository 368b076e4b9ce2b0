/*
 * Turns a PC key, a character byte with a scan code, into the bytes an xterm sends for it. Keys
 * without a character go through the table and then the Alt letters by scan code; the others go by
 * their character alone.
 */
#include "frontends/recording/key_bytes.h"

#include <qx415/input/keys.h>
#include <qx415/shared/cp437.h>

namespace qx415 {

namespace {

struct ExtendedKey {
  char ext;
  const char* bytes;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {key::kUp, "\x1b[A"},       {key::kDown, "\x1b[B"},        {key::kRight, "\x1b[C"},
    {key::kLeft, "\x1b[D"},     {key::kHome, "\x1b[H"},        {key::kEnd, "\x1b[F"},
    {key::kPgUp, "\x1b[5~"},    {key::kPgDn, "\x1b[6~"},       {key::kIns, "\x1b[2~"},
    {key::kDel, "\x1b[3~"},     {key::kCtrlLeft, "\x1b[1;5D"}, {key::kCtrlRight, "\x1b[1;5C"},
    {key::kShiftTab, "\x1b[Z"}, {key::kF1, "\x1bOP"},          {key::kF2, "\x1bOQ"},
    {key::kF3, "\x1bOR"},       {key::kF4, "\x1bOS"},          {key::kF5, "\x1b[15~"},
    {key::kF6, "\x1b[17~"},     {key::kF7, "\x1b[18~"},        {key::kF8, "\x1b[19~"},
    {key::kF9, "\x1b[20~"},     {key::kF10, "\x1b[21~"},
};

// The letter whose key has `scan_code`, for Alt with a letter; 0 for none.
char AltLetterOf(uint8_t scan_code) {
  for (char letter = 'a'; letter <= 'z'; ++letter)
    if (AltLetter(letter)->scan == scan_code) return letter;
  return 0;
}

}  // namespace

std::string TerminalKeyBytes(PcKey pc) {
  // E0h marks an extended key only together with a scan code; with scan code 0 it is the character
  // E0h of code page 437 and goes on to Cp437ToUtf8.
  if (pc.ch == 0x00 || (pc.ch == 0xE0 && pc.scan != 0)) {
    for (const ExtendedKey& k : kExtendedKeys)
      if (static_cast<uint8_t>(k.ext) == pc.scan) return k.bytes;
    // Alt with a letter is sent as Esc and the small letter: Alt+X gives 1Bh, 'x'.
    if (const char letter = AltLetterOf(pc.scan)) return std::string("\x1b") + letter;
    return {};
  }
  if (pc.ch == 0x08) return "\x7f";  // Backspace, as xterm sends it
  if (pc.ch < 0x20 || pc.ch == 0x7F)
    return std::string(1, static_cast<char>(pc.ch));  // Enter, Esc, Ctrl+letter
  return Cp437ToUtf8(pc.ch);
}

}  // namespace qx415
