#include "frontends/scripted/script.h"

#include <cctype>
#include <charconv>

namespace qx415 {

namespace {

bool ParseNumber(std::string_view s, uint32_t& v, int base = 10) {
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  return ec == std::errc{} && p == s.data() + s.size();
}

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::optional<ScriptEvent> ParseWord(std::string_view w) {
  ScriptEvent e;
  if (IEquals(w, "screen")) {
    e.kind = ScriptEvent::Kind::kScreen;
    return e;
  }
  if (w.size() == 4 && (w.substr(0, 2) == "0x" || w.substr(0, 2) == "0X")) {
    uint32_t code;
    if (!ParseNumber(w.substr(2), code, 16)) return std::nullopt;
    e.key = KeyForChar(static_cast<uint8_t>(code));
    return e;
  }
  const size_t colon = w.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view head = w.substr(0, colon), rest = w.substr(colon + 1);
    uint32_t n;
    if (IEquals(head, "wait") && ParseNumber(rest, n)) {
      e.kind = ScriptEvent::Kind::kWait;
      e.ms = n;
      return e;
    }
    if (IEquals(head, "click")) {
      e.kind = ScriptEvent::Kind::kClick;
      if (IEquals(rest, "left")) e.buttons = 1;
      else if (IEquals(rest, "right")) e.buttons = 2;
      else if (IEquals(rest, "both")) e.buttons = 3;
      else return std::nullopt;
      return e;
    }
    if (IEquals(head, "move")) {
      const size_t c2 = rest.find(':');
      if (c2 == std::string_view::npos || !ParseNumber(rest.substr(c2 + 1), n)) return std::nullopt;
      const std::string_view dir = rest.substr(0, c2);
      e.kind = ScriptEvent::Kind::kMove;
      const int cells = static_cast<int>(n);
      if (IEquals(dir, "up")) e.dy = -cells;
      else if (IEquals(dir, "down")) e.dy = cells;
      else if (IEquals(dir, "left")) e.dx = -cells;
      else if (IEquals(dir, "right")) e.dx = cells;
      else return std::nullopt;
      return e;
    }
    return std::nullopt;
  }
  if (const auto key = KeyByName(w)) {
    e.key = *key;
    return e;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ScriptError> ParseScript(std::string_view text, std::vector<ScriptEvent>& out) {
  std::vector<ScriptEvent> events;
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') { ++line; ++i; continue; }
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '"') {
      const int start_line = line;
      size_t j = i + 1;
      std::vector<ScriptEvent> typed;
      bool closed = false;
      while (j < text.size()) {
        char t = text[j];
        if (t == '"') { closed = true; ++j; break; }
        if (t == '\\' && j + 1 < text.size() && (text[j + 1] == '"' || text[j + 1] == '\\')) t = text[++j];
        if (t == '\n') ++line;
        ScriptEvent e;
        e.key = KeyForChar(static_cast<uint8_t>(t));
        e.line = start_line;
        typed.push_back(e);
        ++j;
      }
      if (!closed) return ScriptError{start_line, std::string(text.substr(i, j - i))};
      events.insert(events.end(), typed.begin(), typed.end());
      i = j;
      continue;
    }
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '\r') ++j;
    const std::string_view word = text.substr(i, j - i);
    auto e = ParseWord(word);
    if (!e) return ScriptError{line, std::string(word)};
    e->line = line;
    events.push_back(*e);
    i = j;
  }
  out.insert(out.end(), events.begin(), events.end());
  return std::nullopt;
}

}  // namespace qx415
