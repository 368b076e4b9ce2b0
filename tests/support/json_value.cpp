/*
 * Parses a JSON text into a tree of JsonValue nodes by recursive descent. Reader keeps one
 * position that its methods move forward as they accept text: Value chooses by the next character,
 * and Object and Array call it again for what they contain, one level deeper. A failure travels up
 * as false to Document, which reports the offset where reading stopped and drops the partly built
 * tree.
 */
#include "support/json_value.h"

#include <cstdlib>

#include <qx415/shared/cp437.h>

namespace qx415::testing {

namespace {

// Good for one text, since position and problem are not reset; the characters behind the view must
// stay valid meanwhile.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  std::optional<JsonValue> Document(std::string& error) {
    JsonValue v;
    // Only blanks may follow the value: "1 2" reads the 1, skips to offset 2 and fails there, with
    // no reason attached.
    const bool ok = Value(v, 0) && (Blanks(), at_ == s_.size());
    if (ok) return v;
    error = "bad JSON at offset " + std::to_string(at_) + (problem_.empty() ? "" : ": " + problem_);
    return std::nullopt;
  }

 private:
  static constexpr int kDeepest = 64;

  bool Fail(const char* why) {
    // The first reason is the innermost one. A member name without its closing quote says "string
    // not ended", not the "member name expected" that Object adds afterwards.
    if (problem_.empty()) problem_ = why;
    return false;
  }
  void Blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
      ++at_;
  }
  // Blanks are skipped even when the character does not match, so a failed Take can still move the
  // position.
  bool Take(char c) {
    Blanks();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    // Compares only the word's own length: "truex" is taken as true, and the x is refused by
    // whatever reads next.
    if (s_.substr(at_, w.size()) != w) return Fail("unknown word");
    at_ += w.size();
    return true;
  }

  bool Value(JsonValue& v, int depth) {
    // Bounds the recursion, and so the stack. The outermost value has depth 0, so depths 0 to 64
    // are read.
    if (depth > kDeepest) return Fail("nested too deep");
    Blanks();
    if (at_ >= s_.size()) return Fail("value missing");
    switch (s_[at_]) {
      case '{': return Object(v, depth);
      case '[': return Array(v, depth);
      case '"': v.kind = JsonValue::Kind::kString; return String(v.text);
      case 't':
        v.kind = JsonValue::Kind::kBool;
        v.boolean = true;
        return Word("true");
      case 'f': v.kind = JsonValue::Kind::kBool; return Word("false");
      // Sets nothing in v, so it counts on v being freshly constructed.
      case 'n': return Word("null");
      default: return Number(v);
    }
  }

  bool Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::kObject;
    ++at_;
    // The empty object is settled before the loop; after a comma a name must follow, so {"a":1,}
    // fails.
    if (Take('}')) return true;
    do {
      Blanks();
      std::string name;
      if (at_ >= s_.size() || s_[at_] != '"' || !String(name)) return Fail("member name expected");
      if (!Take(':')) return Fail("':' expected");
      // Must come before members[name] below, which creates the entry.
      if (v.members.count(name)) return Fail("member named twice");
      if (!Value(v.members[name], depth + 1)) return false;
    } while (Take(','));
    return Take('}') || Fail("'}' expected");
  }

  bool Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::kArray;
    ++at_;
    if (Take(']')) return true;
    do {
      v.items.emplace_back();
      if (!Value(v.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']') || Fail("']' expected");
  }

  bool Digits() {
    const size_t from = at_;
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
    return at_ > from;
  }

  bool Number(JsonValue& v) {
    const size_t from = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    // A leading 0 stands alone: "012" stops after the 0, and the caller meets the 1 where a comma
    // or an end should be.
    if (at_ < s_.size() && s_[at_] == '0') {
      ++at_;
    } else if (!Digits()) {
      return Fail("number expected");
    }
    if (at_ < s_.size() && s_[at_] == '.' && (++at_, !Digits())) return Fail("digits expected after '.'");
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!Digits()) return Fail("exponent expected");
    }
    v.kind = JsonValue::Kind::kNumber;
    // Keeps the spelling, such as "1.10", which the double loses; strtod also needs the closing
    // zero that a view lacks.
    v.text = std::string(s_.substr(from, at_ - from));
    v.number = std::strtod(v.text.c_str(), nullptr);
    return true;
  }

  bool Hex4(char32_t& u) {
    if (at_ + 4 > s_.size()) return Fail("\\u needs four hex digits");
    u = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) return Fail("\\u needs four hex digits");
      u = u * 16 + static_cast<char32_t>(d);
    }
    return true;
  }

  // A UTF-8 sequence starting at at_, checked for the shortest form.
  bool Utf8(std::string& out) {
    const auto b = static_cast<unsigned char>(s_[at_]);
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so neither
    // counts as a lead byte.
    const int more = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
    if (more < 0 || at_ + more >= s_.size()) return Fail("bad UTF-8");
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
    // E2 95 94 starts with 2 and ends as 0x2554.
    char32_t u = b & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
      const auto c = static_cast<unsigned char>(s_[at_ + i]);
      if ((c & 0xC0) != 0x80) return Fail("bad UTF-8");
      u = (u << 6) | (c & 0x3F);
    }
    if ((more == 2 && u < 0x800) || (more == 3 && (u < 0x10000 || u > 0x10FFFF)) ||
        (u >= 0xD800 && u < 0xE000))
      return Fail("bad UTF-8");
    out.append(s_.substr(at_, more + 1));
    at_ += more + 1;
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < s_.size()) {
      const char c = s_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (static_cast<unsigned char>(c) >= 0x80) {
        if (!Utf8(out)) return false;
        continue;
      }
      ++at_;
      if (c != '\\') {
        out += c;
        continue;
      }
      // Leaves the loop for the "string not ended" below: a backslash was the last character.
      if (at_ >= s_.size()) break;
      const char e = s_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          char32_t u;
          if (!Hex4(u)) return false;
          if (u >= 0xD800 && u < 0xDC00) {
            char32_t low;
            if (s_.substr(at_, 2) != "\\u" || (at_ += 2, !Hex4(low)) || low < 0xDC00 || low >= 0xE000)
              return Fail("lone surrogate");
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          } else if (u >= 0xDC00 && u < 0xE000) {
            return Fail("lone surrogate");
          }
          AppendUtf8(out, u);
          break;
        }
        default: return Fail("unknown escape");
      }
    }
    return Fail("string not ended");
  }

  std::string_view s_;
  size_t at_ = 0;
  std::string problem_;
};

}  // namespace

// The pointer reaches into this value's own map, so it must not outlive the value; nullptr means
// no such member.
const JsonValue* JsonValue::Member(const std::string& name) const {
  const auto it = members.find(name);
  return it == members.end() ? nullptr : &it->second;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string& error) {
  return Reader(text).Document(error);
}

}  // namespace qx415::testing
