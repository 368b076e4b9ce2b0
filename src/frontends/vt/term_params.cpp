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

namespace {

// One evaluation of a parameterised string: the parameters, the
// variables, the stack and what has been written so far.
class Evaluation {
 public:
  Evaluation(std::string_view s, std::span<const int> given) : s_(s) {
    for (size_t k = 0; k < given.size() && k < p_.size(); ++k) p_[k] = given[k];
    if (!NamesParameters(s_)) PushImplicitArguments();
  }

  std::string Run() {
    while (i_ < s_.size()) {
      if (s_[i_] != '%') {
        out_ += s_[i_++];
        continue;
      }
      std::string spec;
      i_ = ReadFormat(s_, i_ + 1, spec);
      if (i_ >= s_.size()) break;
      const char c = s_[i_++];
      if (!Output(c, spec) && !Operand(c) && !Arithmetic(c)) Control(c);
    }
    return out_;
  }

 private:
  // A string that names no parameter takes them in order, one for each
  // conversion: they go on the stack, the first on top.
  void PushImplicitArguments() {
    bool increments = false;
    const int n = std::min(ConversionCount(s_, increments), kParams);
    if (increments) {
      Increment();
      increment_done_ = true;
    }
    for (int k = n - 1; k >= 0; --k) stack_.Push(p_[size_t(k)]);
  }

  // %i: the first two parameters count from 1.
  void Increment() {
    ++p_[0];
    ++p_[1];
  }

  bool Output(char c, const std::string& spec) {
    switch (c) {
      case '%': out_ += '%'; return true;
      case 'd':
      case 'o':
      case 'x':
      case 'X': out_ += Formatted(spec, c, stack_.Pop()); return true;
      case 's': out_ += FormattedText(spec, std::to_string(stack_.Pop())); return true;
      case 'c': {
        const int v = stack_.Pop();
        out_ += static_cast<char>(v == 0 ? 0200 : v);  // a NUL would end the string
        return true;
      }
      default: return false;
    }
  }

  // What pushes a value or stores one: parameters, variables, constants.
  bool Operand(char c) {
    switch (c) {
      case 'p': PushParameter(); return true;
      case 'P':
        if (int* v = NextVariable()) *v = stack_.Pop();
        return true;
      case 'g':
        if (int* v = NextVariable()) stack_.Push(*v);
        return true;
      case '\'': PushCharacter(); return true;
      case '{': PushNumber(); return true;
      case 'l': stack_.Push(int(std::to_string(stack_.Pop()).size())); return true;
      default: return false;
    }
  }

  void PushParameter() {
    if (i_ >= s_.size()) return;
    const int n = s_[i_++] - '1';
    if (n >= 0 && n < kParams) stack_.Push(p_[size_t(n)]);
  }

  // The variable named after %P or %g (upper case static, lower case
  // dynamic), or null when no letter follows.
  int* NextVariable() {
    if (i_ >= s_.size() || !std::isalpha(static_cast<unsigned char>(s_[i_]))) return nullptr;
    const char v = s_[i_++];
    const bool upper = std::isupper(static_cast<unsigned char>(v)) != 0;
    auto& vars = upper ? static_vars_ : dynamic_vars_;
    return &vars[size_t(upper ? v - 'A' : v - 'a')];
  }

  void PushCharacter() {  // %'c'
    if (i_ < s_.size()) stack_.Push(static_cast<unsigned char>(s_[i_++]));
    if (i_ < s_.size() && s_[i_] == '\'') ++i_;
  }

  void PushNumber() {  // %{nn}
    int n = 0;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) n = n * 10 + (s_[i_++] - '0');
    if (i_ < s_.size() && s_[i_] == '}') ++i_;
    stack_.Push(n);
  }

  template <typename Op>
  void Binary(Op op) {
    const int y = stack_.Pop(), x = stack_.Pop();
    stack_.Push(op(x, y));
  }

  // Arithmetic wraps as unsigned and divides by nothing as 0, as curses.
  bool Arithmetic(char c) {
    switch (c) {
      case '+': Binary([](int x, int y) { return int(unsigned(x) + unsigned(y)); }); return true;
      case '-': Binary([](int x, int y) { return int(unsigned(x) - unsigned(y)); }); return true;
      case '*': Binary([](int x, int y) { return int(unsigned(x) * unsigned(y)); }); return true;
      case '/':
        Binary([](int x, int y) { return y == 0 || (y == -1 && x == INT_MIN) ? 0 : x / y; });
        return true;
      case 'm': Binary([](int x, int y) { return y == 0 || y == -1 ? 0 : x % y; }); return true;
      case '&': Binary([](int x, int y) { return x & y; }); return true;
      case '|': Binary([](int x, int y) { return x | y; }); return true;
      case '^': Binary([](int x, int y) { return x ^ y; }); return true;
      case '=': Binary([](int x, int y) { return int(x == y); }); return true;
      case '<': Binary([](int x, int y) { return int(x < y); }); return true;
      case '>': Binary([](int x, int y) { return int(x > y); }); return true;
      case 'A': Binary([](int x, int y) { return int(x && y); }); return true;
      case 'O': Binary([](int x, int y) { return int(x || y); }); return true;
      case '!': stack_.Push(!stack_.Pop()); return true;
      case '~': stack_.Push(~stack_.Pop()); return true;
      default: return false;
    }
  }

  // %i and the conditions; anything else is no known operation and
  // shows nothing, as curses does.
  void Control(char c) {
    switch (c) {
      case 'i':
        if (!increment_done_) Increment();  // done already for implicit arguments
        break;
      case 't':
        if (!stack_.Pop()) i_ = SkipBranch(s_, i_, false);
        break;
      case 'e': i_ = SkipBranch(s_, i_, true); break;  // the then-part ran: skip the rest
      default: break;                                  // %? and %; mark places only
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  std::array<int, kParams> p_{};
  std::array<int, 26> dynamic_vars_{}, static_vars_{};
  Stack stack_;
  bool increment_done_ = false;
  std::string out_;
};

}  // namespace

std::string ExpandParameters(std::string_view s, std::span<const int> given) {
  return Evaluation(s, given).Run();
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
