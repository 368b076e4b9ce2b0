/*
 * Reads a script of keys, mouse actions, waits and screen requests into a list of events, and
 * writes events back as script words. ParseScript checks the size and runs Parser, which walks the
 * text once and hands quoted texts to Text and other words to Word, and so to ParseWord. The first
 * error stops the parse and carries its line and word, which DescribeScriptError makes into a
 * message. ScriptWord goes the other way, from one event to one word.
 */
#include <qx415/frontends/scripted/script.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include <qx415/shared/cp437.h>
#include "shared/utf8.h"

namespace qx415 {

namespace {

// The whole of `s` must be the number: "12x", "-1", an empty string and a value beyond 32 bits are
// all refused.
bool ParseNumber(std::string_view s, uint32_t& v, int base = 10) {
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  return ec == std::errc{} && p == s.data() + s.size();
}

// The casts matter: tolower is undefined for a negative char, which a UTF-8 byte can be.
bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

const std::string kWordTooLong = "word longer than " + std::to_string(kMaxScriptWordBytes >> 10) + " KiB";

// Taking '\r' as a blank lets scripts with CR LF line ends parse. '\n' is kept apart because Run
// counts lines by it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool EndsWord(char c) { return IsBlank(c) || c == '\n'; }

// The buttons are bits, 1 for left and 2 for right, so both together are 3.
std::optional<ScriptEvent> ParseClick(std::string_view button) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::kClick;
  if (IEquals(button, "left"))
    e.buttons = 1;
  else if (IEquals(button, "right"))
    e.buttons = 2;
  else if (IEquals(button, "both"))
    e.buttons = 3;
  else
    return std::nullopt;
  return e;
}

std::optional<ScriptEvent> ParseMove(std::string_view rest) {
  const size_t colon = rest.find(':');
  uint32_t n;
  if (colon == std::string_view::npos || !ParseNumber(rest.substr(colon + 1), n)) return std::nullopt;
  const std::string_view dir = rest.substr(0, colon);
  // Clamped while still unsigned: 4294967295 cast straight to int would come out as -1 and turn
  // the move round.
  const int cells = static_cast<int>(std::min<uint32_t>(n, kMaxMoveCells));
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::kMove;
  if (IEquals(dir, "up"))
    e.dy = -cells;
  else if (IEquals(dir, "down"))
    e.dy = cells;
  else if (IEquals(dir, "left"))
    e.dx = -cells;
  else if (IEquals(dir, "right"))
    e.dx = cells;
  else
    return std::nullopt;
  return e;
}

// "ROW,COL", each from 1; beyond the screen the pointer stops at its edge.
std::optional<ScriptEvent> ParsePoint(std::string_view rest) {
  const size_t comma = rest.find(',');
  uint32_t row, col;
  // A second comma is refused too, since ParseNumber would find it in the column: "3,4,5" fails on
  // "4,5".
  if (comma == std::string_view::npos || !ParseNumber(rest.substr(0, comma), row) ||
      !ParseNumber(rest.substr(comma + 1), col) || row == 0 || col == 0)
    return std::nullopt;
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::kPoint;
  e.row = static_cast<int>(std::min<uint32_t>(row, kMaxMoveCells));
  e.col = static_cast<int>(std::min<uint32_t>(col, kMaxMoveCells));
  return e;
}

std::optional<ScriptEvent> ParseWord(std::string_view w) {
  ScriptEvent e;
  if (IEquals(w, "screen")) {
    e.kind = ScriptEvent::Kind::kScreen;
    return e;
  }
  // Only the four-character form is a code: "0x1B" is the key for character 1Bh. A word of this
  // shape with bad digits is an error and is not tried as a key name.
  if (w.size() == 4 && (w.substr(0, 2) == "0x" || w.substr(0, 2) == "0X")) {
    uint32_t code;
    if (!ParseNumber(w.substr(2), code, 16)) return std::nullopt;
    e.key = KeyForChar(static_cast<uint8_t>(code));
    return e;
  }
  const size_t colon = w.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view head = w.substr(0, colon), rest = w.substr(colon + 1);
    uint32_t ms;
    if (IEquals(head, "wait") && ParseNumber(rest, ms)) {
      e.kind = ScriptEvent::Kind::kWait;
      e.ms = ms;
      return e;
    }
    if (IEquals(head, "click")) return ParseClick(rest);
    if (IEquals(head, "move")) return ParseMove(rest);
    if (IEquals(head, "point")) return ParsePoint(rest);
    // A word with a colon ends here, so a key name holding one would not be found.
    return std::nullopt;
  }
  if (const auto key = KeyByName(w)) {
    e.key = *key;
    return e;
  }
  return std::nullopt;
}

// Decodes one UTF-8 character at s[i], moving i past it.
std::optional<char32_t> NextCodePoint(std::string_view s, size_t& i) {
  // `i` moves only when a character is complete. After a failure it still stands at the
  // character's first byte.
  Utf8Reader reader;
  char32_t u = 0;
  for (size_t k = i; k < s.size(); ++k) {
    const Utf8Reader::Result r = reader.Feed(static_cast<uint8_t>(s[k]), u);
    if (r == Utf8Reader::Result::kInvalid) return std::nullopt;
    if (r == Utf8Reader::Result::kChar) {
      i = k + 1;
      return u;
    }
  }
  return std::nullopt;  // the text ends inside the character
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark some editors write
  }

  // Word and Text move pos_ past what they read only when they succeed. '#' begins a comment only
  // where a word could begin: "a#b" is one word, while "a #b" is "a" and a comment.
  std::optional<ScriptError> Run(std::vector<ScriptEvent>& events) {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (IsBlank(c)) {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (auto error = c == '"' ? Text(events) : Word(events)) {
        return error;
      }
    }
    return std::nullopt;
  }

 private:
  std::string_view RestOfWord(size_t from) const {
    size_t end = from;
    while (end < text_.size() && !EndsWord(text_[end])) ++end;
    return text_.substr(from, end - from);
  }

  ScriptError Error(std::string_view word, const std::string& problem) const {
    return ScriptError{line_, std::string(word), problem};
  }

  std::optional<ScriptError> Word(std::vector<ScriptEvent>& events) {
    const std::string_view word = RestOfWord(pos_);
    if (word.size() > kMaxScriptWordBytes) return Error(word, kWordTooLong);
    auto e = ParseWord(word);
    if (!e) return Error(word, "unknown word");
    e->line = line_;
    events.push_back(*e);
    // Run calls this on a byte that is no blank or line end, so the word has at least one byte and
    // the loop moves on.
    pos_ += word.size();
    return std::nullopt;
  }

  // A quoted text up to its closing quote on the same line, its keys
  // appended to `events` (which is cut back on an error).
  std::optional<ScriptError> Text(std::vector<ScriptEvent>& events) {
    const size_t start = pos_;
    const size_t before = events.size();
    size_t i = start + 1;
    auto error = [&](std::string_view word, const std::string& problem) {
      events.resize(before);
      return Error(word, problem);
    };
    // The end of the text and of the line are tested first, so a forgotten quote is reported on
    // its own line and doesn't swallow the lines after it.
    for (;;) {
      if (i >= text_.size() || text_[i] == '\n')
        return error(text_.substr(start, i - start), "text without its closing quote");
      if (i - start >= kMaxScriptWordBytes) return error(text_.substr(start, i - start), kWordTooLong);
      if (text_[i] == '"') break;
      // A backslash escapes only a quote or another backslash; before anything else it is a key
      // itself. So "C:\dir" types six keys, and "a\"b" types three.
      if (text_[i] == '\\' && i + 1 < text_.size() && (text_[i + 1] == '"' || text_[i + 1] == '\\')) ++i;
      const size_t at = i;
      const auto u = NextCodePoint(text_, i);
      // Here the message shows the text from its opening quote to the next blank; a character
      // outside the code page is shown alone, from `at` to `i`.
      if (!u) return error(RestOfWord(start), "text that is not UTF-8");
      const int code = UnicodeToCp437(*u);
      if (code < 0) return error(text_.substr(at, i - at), "character not in code page 437");
      ScriptEvent e;
      e.key = KeyForChar(static_cast<uint8_t>(code));
      e.line = line_;
      events.push_back(e);
    }
    ++i;  // the closing quote
    // The closing quote must also end the word: "ab"c is refused, although its keys were read
    // well.
    if (i < text_.size() && !EndsWord(text_[i])) return error(RestOfWord(start), "unknown word");
    pos_ = i;
    return std::nullopt;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Shows control bytes as \xNN and cuts a runaway word, so that a message
// stays one readable line.
std::string Printable(std::string_view word) {
  constexpr size_t kMaxShown = 40;
  std::string out;
  for (size_t i = 0; i < word.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c < 0x20 || c == 0x7F) {
      // A backslash, 'x', two digits and the closing zero fill the five bytes exactly.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (word.size() > kMaxShown) out += "...";
  return out;
}

// Tries the most readable form first: a quoted character, a key name, Alt with a letter, then the
// character code in hex.
std::string KeyWord(PcKey key) {
  static const char* const kNames[] = {"Enter", "Esc",  "Tab",      "ShiftTab",  "Backspace", "Space", "Up",
                                       "Down",  "Left", "Right",    "Home",      "End",       "PgUp",  "PgDn",
                                       "Ins",   "Del",  "CtrlLeft", "CtrlRight", "F1",        "F2",    "F3",
                                       "F4",    "F5",   "F6",       "F7",        "F8",        "F9",    "F10"};
  // A space is left out here, as are the control codes, so that they can get a name such as Space
  // or Enter.
  if (key.ch > 0x20 && key.ch < 0x7F) {
    std::string out = "\"";
    if (key.ch == '"' || key.ch == '\\') out += '\\';
    out += static_cast<char>(key.ch);
    return out + "\"";
  }
  for (const char* name : kNames)
    if (KeyByName(name) == key) return name;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (AltLetter(letter) == key) return std::string("Alt+") + letter;
  // Two digits give the four-character form ParseWord reads. The scan code is not kept in it.
  char hex[5];
  std::snprintf(hex, sizeof hex, "0x%02X", key.ch);
  return hex;
}

// Names one direction only, up or down before left or right, which is enough for ParseMove's
// events as they set one axis. No movement at all gives "move:right:0".
std::string MoveWord(int dx, int dy) {
  if (dy < 0) return "move:up:" + std::to_string(-dy);
  if (dy > 0) return "move:down:" + std::to_string(dy);
  if (dx < 0) return "move:left:" + std::to_string(-dx);
  return "move:right:" + std::to_string(dx);
}

}  // namespace

std::optional<ScriptError> ParseScript(std::string_view text, std::vector<ScriptEvent>& out) {
  if (text.size() > kMaxScriptBytes) return ScriptError{0, "", ScriptTooLong()};
  const size_t before = out.size();
  if (auto error = Parser(text).Run(out)) {
    // Events the caller already had in `out` stay; only those of the failed script are dropped.
    out.resize(before);
    return error;
  }
  return std::nullopt;
}

std::string ScriptTooLong() {
  return "the script is longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
}

std::string DescribeScriptError(const ScriptError& error) {
  if (error.line == 0) return error.problem;
  return "line " + std::to_string(error.line) + ": " + error.problem + ": " + Printable(error.word);
}

std::string ScriptWord(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::kKey: return KeyWord(event.key);
    case ScriptEvent::Kind::kClick:
      // Any value but 2 and 3 comes out as a left click.
      return event.buttons == 3 ? "click:both" : event.buttons == 2 ? "click:right" : "click:left";
    case ScriptEvent::Kind::kMove: return MoveWord(event.dx, event.dy);
    case ScriptEvent::Kind::kPoint:
      return "point:" + std::to_string(event.row) + "," + std::to_string(event.col);
    case ScriptEvent::Kind::kWait: return "wait:" + std::to_string(event.ms);
    case ScriptEvent::Kind::kScreen: return "screen";
  }
  // Reached only when the kind is none of the values above.
  return "?";
}

}  // namespace qx415
