#pragma once
// Reading UTF-8 one byte at a time, strictly: no overlong forms, no
// surrogates, nothing above U+10FFFF.

#include <cstdint>

namespace qx415 {

class Utf8Reader {
 public:
  enum class Result {
    kMore,     // the byte continues a character that has more to come
    kChar,     // a character is complete
    kInvalid,  // the byte cannot come here; what was read of the character is dropped
  };

  // Takes the next byte; on kChar, `u` is the character.
  Result Feed(uint8_t b, char32_t& u);
  // A character is begun and not yet complete.
  bool InTheMiddle() const { return left_ > 0; }

 private:
  char32_t code_ = 0;
  int left_ = 0;
  uint8_t low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
};

// Whether `b` can begin a character of more than one byte.
inline bool StartsUtf8Sequence(uint8_t b) { return b >= 0xC2 && b <= 0xF4; }

// Inline: every library that reads UTF-8 (the core, the front ends) has it
// without exporting it.
inline Utf8Reader::Result Utf8Reader::Feed(uint8_t b, char32_t& u) {
  if (left_ > 0) {
    if (b < low_ || b > high_) {
      left_ = 0;
      return Result::kInvalid;
    }
    code_ = (code_ << 6) | (b & 0x3F);
    low_ = 0x80;
    high_ = 0xBF;
    if (--left_ > 0) return Result::kMore;
    u = code_;
    return Result::kChar;
  }
  if (b < 0x80) {
    u = b;
    return Result::kChar;
  }
  if (!StartsUtf8Sequence(b)) return Result::kInvalid;
  // The second byte's range rules out overlong forms, surrogates and
  // code points past U+10FFFF.
  low_ = 0x80;
  high_ = 0xBF;
  if (b < 0xE0) {
    code_ = b & 0x1F;
    left_ = 1;
  } else if (b < 0xF0) {
    code_ = b & 0x0F;
    left_ = 2;
    if (b == 0xE0) low_ = 0xA0;
    if (b == 0xED) high_ = 0x9F;
  } else {
    code_ = b & 0x07;
    left_ = 3;
    if (b == 0xF0) low_ = 0x90;
    if (b == 0xF4) high_ = 0x8F;
  }
  return Result::kMore;
}

}  // namespace qx415
