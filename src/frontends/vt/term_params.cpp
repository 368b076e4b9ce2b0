/*
 * Evaluates a terminfo string in one pass from left to right over a stack of ints. Plain text is
 * copied, an operation pops its operands and pushes its result, and a conversion pops a value and
 * prints it. A scan beforehand finds out whether the string names its parameters; if not, they are
 * put on the stack before the pass begins. Conditions need no parse tree, since an untaken branch
 * is skipped by moving the read index. Padding marks go through as text and are removed
 * afterwards.
 */
#include "frontends/vt/term_params.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <vector>

namespace qx415 {

namespace {

constexpr int kParams = 9;
constexpr int kWidestField = 9999;  // a longer printf field is a broken string, not a layout

// The evaluation stack. Popping it empty gives 0, as curses does; values
// are numbers only, since the parameters are.
class Stack {
 public:
  void Push(int v) { values_.push_back(v); }
  int Pop() {
    if (values_.empty()) return 0;
    const int v = values_.back();
    values_.pop_back();
    return v;
  }

 private:
  std::vector<int> values_;
};

// A printf conversion's flags, width and precision after the '%'
// ("[[:]flags][width[.precision]]"); '-' is a flag only after ':' and is
// subtraction otherwise. `spec` gets them for snprintf.
size_t ReadFormat(std::string_view s, size_t i, std::string& spec) {
  // The result is the index of the conversion character, or the string's size if it ends first.
  // For "%:-5d" read from index 1, spec becomes "%-5" and the result is 4, the 'd'; the ':' is not
  // passed on, as printf does not know it.
  spec = "%";
  bool allow_minus = false, dot = false;
  int value = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ':') {
      allow_minus = true;
    } else if (c == '#' || c == ' ' || (c == '-' && allow_minus)) {
      spec += c;
    } else if (c == '.' && !dot) {
      dot = true;
      // Width and precision are each held to the limit on their own.
      value = 0;
      spec += c;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      value = value * 10 + (c - '0');
      // Stopping here also keeps value from overflowing and the output within the callers'
      // buffers. "%12345d" stops at the '5', which the evaluator drops as an unknown operation,
      // and the 'd' then comes out as text.
      if (value > kWidestField) return i;  // left as it is: evaluated as no conversion
      spec += c;
    } else {
      break;
    }
    ++i;
  }
  return i;
}

std::string Formatted(const std::string& spec, char conv, int value) {
  // Room for the widest field plus a sign or a "0x" prefix and the final NUL.
  char buf[kWidestField + 32];
  const std::string f = spec + conv;
  int n = 0;
  if (conv == 'd') {
    n = std::snprintf(buf, sizeof buf, f.c_str(), value);
  } else {
    // The o, x and X conversions take an unsigned argument, so a negative value prints as its
    // two's complement bits.
    n = std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned>(value));
  }
  // snprintf returns the length it wanted, not what it wrote, so the length is cut to what the
  // buffer holds; an error gives an empty string.
  return n > 0 ? std::string(buf, size_t(std::min<int>(n, int(sizeof buf) - 1))) : std::string();
}

// The text is a number's decimal digits, so a precision cuts digits: "%.2s" of 123 gives "12".
std::string FormattedText(const std::string& spec, const std::string& text) {
  char buf[kWidestField + 32];
  const std::string f = spec + 's';
  const int n = std::snprintf(buf, sizeof buf, f.c_str(), text.c_str());
  return n > 0 ? std::string(buf, size_t(std::min<int>(n, int(sizeof buf) - 1))) : std::string();
}

// Skips a condition's untaken branch: from just after %t to just after
// the matching %e (the else part runs) or %; (`to_end`: only %; ends it).
size_t SkipBranch(std::string_view s, size_t i, bool to_end) {
  // Counts the conditions opened inside the skipped part, whose own %e and %; must not end the
  // skip. In "%?%p1%tA%eB%;" a zero parameter lands on B; otherwise A is printed and the %e skips
  // to after the %;.
  int level = 0;
  while (i < s.size()) {
    if (s[i] != '%' || i + 1 >= s.size()) {
      ++i;
      continue;
    }
    const char c = s[i + 1];
    i += 2;
    if (c == '?') {
      ++level;
    } else if (c == ';') {
      if (level == 0) return i;
      --level;
    } else if (c == 'e' && level == 0 && !to_end) {
      return i;
    }
  }
  // Without a closing mark the rest of the string is skipped and the evaluation ends.
  return i;
}

// A single %p anywhere turns off the loading of parameters in advance. "%%p1" is not one, since
// both percent signs are stepped over together.
bool NamesParameters(std::string_view s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '%') continue;
    if (s[i + 1] == 'p') return true;
    ++i;  // "%%" and the like
  }
  return false;
}

// The conversions of a string that names no parameter, each taking the
// next one; and whether it asks for %i.
int ConversionCount(std::string_view s, bool& increments) {
  int n = 0;
  increments = false;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '%') continue;
    std::string spec;
    const size_t at = ReadFormat(s, i + 1, spec);
    if (at >= s.size()) break;
    const char c = s[at];
    if (c == 'd' || c == 'o' || c == 'x' || c == 'X' || c == 's' || c == 'c') ++n;
    if (c == 'i') increments = true;
    // Continues after the conversion character, so the second '%' of "%%d" does not start a
    // conversion and the 'd' is not counted.
    i = at;
  }
  return n;
}

}  // namespace

std::string ExpandParameters(std::string_view s, std::span<const int> given) {
  std::array<int, kParams> p{};
  // Surplus arguments are ignored and missing ones stay 0.
  for (size_t i = 0; i < given.size() && i < p.size(); ++i) p[i] = given[i];
  std::array<int, 26> dynamic_vars{}, static_vars{};
  Stack stack;
  bool increment_done = false;
  if (!NamesParameters(s)) {
    bool increments = false;
    const int n = std::min(ConversionCount(s, increments), kParams);
    // The values are copied to the stack before the main loop reaches %i, so the increment has to
    // happen here, and the flag keeps %i from adding again. "%i%d;%d" with 4 and 9 prints "5;10".
    if (increments) {
      ++p[0];
      ++p[1];
      increment_done = true;
    }
    // Pushed last to first, so that the first conversion pops the first parameter.
    for (int i = n - 1; i >= 0; --i) stack.Push(p[size_t(i)]);
  }

  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '%') {
      out += s[i++];
      continue;
    }
    std::string spec;
    i = ReadFormat(s, i + 1, spec);
    if (i >= s.size()) break;
    const char c = s[i++];
    auto binary = [&](auto op) {
      // The right operand was pushed last and comes off first: "%p1%{2}%-" with 7 gives x = 7, y =
      // 2 and pushes 5.
      const int y = stack.Pop(), x = stack.Pop();
      stack.Push(op(x, y));
    };
    // Gives 0 to 25 for a letter only, so is_var must have passed first.
    auto var_index = [&](char v) { return std::isupper(static_cast<unsigned char>(v)) ? v - 'A' : v - 'a'; };
    auto is_var = [](char v) { return std::isalpha(static_cast<unsigned char>(v)) != 0; };
    switch (c) {
      case '%': out += '%'; break;
      case 'd':
      case 'o':
      case 'x':
      case 'X': out += Formatted(spec, c, stack.Pop()); break;
      case 's': out += FormattedText(spec, std::to_string(stack.Pop())); break;
      // Replaces the number by the length of its decimal text, sign included: -12 gives 3.
      case 'l': stack.Push(int(std::to_string(stack.Pop()).size())); break;
      case 'c': {
        const int v = stack.Pop();
        out += static_cast<char>(v == 0 ? 0200 : v);  // a NUL would end the string
        break;
      }
      case 'p':
        if (i < s.size()) {
          const int n = s[i++] - '1';
          // "%p0" gives n = -1 and pushes nothing, though its digit is consumed.
          if (n >= 0 && n < kParams) stack.Push(p[size_t(n)]);
        }
        break;
      case 'P':
        if (i < s.size() && is_var(s[i])) {
          // Capitals and small letters are separate sets, so %PA and %Pa do not share a slot.
          // Without a letter nothing is popped, and the character is read again as ordinary text.
          auto& vars = std::isupper(static_cast<unsigned char>(s[i])) ? static_vars : dynamic_vars;
          vars[size_t(var_index(s[i]))] = stack.Pop();
          ++i;
        }
        break;
      case 'g':
        if (i < s.size() && is_var(s[i])) {
          const auto& vars = std::isupper(static_cast<unsigned char>(s[i])) ? static_vars : dynamic_vars;
          stack.Push(vars[size_t(var_index(s[i]))]);
          ++i;
        }
        break;
      case '\'':
        // Unsigned, so that a byte above 127 is pushed as a positive number.
        if (i < s.size()) stack.Push(static_cast<unsigned char>(s[i++]));
        if (i < s.size() && s[i] == '\'') ++i;
        break;
      case '{': {
        int n = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
        if (i < s.size() && s[i] == '}') ++i;
        stack.Push(n);
        break;
      }
      // Unsigned arithmetic wraps round, where overflow of signed ints would be undefined.
      case '+': binary([](int x, int y) { return int(unsigned(x) + unsigned(y)); }); break;
      case '-': binary([](int x, int y) { return int(unsigned(x) - unsigned(y)); }); break;
      case '*': binary([](int x, int y) { return int(unsigned(x) * unsigned(y)); }); break;
      // Division by zero and INT_MIN / -1, whose result does not fit an int, both give 0 instead
      // of trapping.
      case '/': binary([](int x, int y) { return y == 0 || (y == -1 && x == INT_MIN) ? 0 : x / y; }); break;
      // A remainder by -1 is 0 for every x, so the shortcut is exact and avoids the overflow of
      // INT_MIN % -1.
      case 'm': binary([](int x, int y) { return y == 0 || y == -1 ? 0 : x % y; }); break;
      case '&': binary([](int x, int y) { return x & y; }); break;
      case '|': binary([](int x, int y) { return x | y; }); break;
      case '^': binary([](int x, int y) { return x ^ y; }); break;
      case '=': binary([](int x, int y) { return int(x == y); }); break;
      case '<': binary([](int x, int y) { return int(x < y); }); break;
      case '>': binary([](int x, int y) { return int(x > y); }); break;
      case 'A': binary([](int x, int y) { return int(x && y); }); break;
      case 'O': binary([](int x, int y) { return int(x || y); }); break;
      case '!': stack.Push(!stack.Pop()); break;
      case '~': stack.Push(~stack.Pop()); break;
      case 'i':
        // Changes the parameters themselves, so only a %p that comes later sees the new values.
        if (!increment_done) {
          ++p[0];
          ++p[1];
        }
        break;
      case 't':
        // A true condition needs no action: reading goes on into the then-part.
        if (!stack.Pop()) i = SkipBranch(s, i, false);
        break;
      case 'e': i = SkipBranch(s, i, true); break;  // the then-part ran: skip the rest
      case '?':
      case ';': break;
      default: break;  // not a known operation: nothing shown, as curses does
    }
  }
  return out;
}

std::string StripPadding(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const size_t close = s.find('>', i);
      if (close != std::string::npos) {
        // The loop's own increment then steps past the '>', so "A$<5>B" gives "AB". A "$<" that is
        // never closed stays as text.
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string Param(const std::string& cap, int a, int b) {
  if (cap.empty()) return {};
  const int params[] = {a, b};
  return StripPadding(ExpandParameters(cap, params));
}

}  // namespace qx415
