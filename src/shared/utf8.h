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
bool StartsUtf8Sequence(uint8_t b);

}  // namespace qx415
