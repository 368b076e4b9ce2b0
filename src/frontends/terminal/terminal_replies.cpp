#include "frontends/terminal/terminal_replies.h"

namespace qx415 {

namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kLongestReply = 512;  // anything longer is taken for typing

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

ReplyScan Partial() { return {ReplyScan::Status::kPartial, 0, {}, {}}; }
ReplyScan None() { return {}; }

// ESC P, at most two digits, then $ r, + r or > |: the answers to
// DECRQSS, XTGETTCAP and XTVERSION. Their text ends at ST (ESC \).
ReplyScan ScanString(std::string_view b) {
  size_t i = 2;
  while (i < b.size() && i < 4 && IsDigit(b[i])) ++i;
  if (i >= b.size()) return Partial();
  const char mark = b[i];
  const char second = mark == '>' ? '|' : 'r';
  if (mark != '$' && mark != '+' && mark != '>') return None();
  if (i + 1 >= b.size()) return Partial();
  if (b[i + 1] != second) return None();
  const size_t body = i + 2;
  for (size_t j = body; j < b.size(); ++j) {
    if (j > kLongestReply) return None();
    if (b[j] == kEsc) {
      if (j + 1 >= b.size()) return Partial();
      if (b[j + 1] != '\\') return None();
      return {ReplyScan::Status::kComplete, j + 2, ReplyScan::Kind::kString, b.substr(body, j - body)};
    }
    if (static_cast<unsigned char>(b[j]) < 0x20 || b[j] == 0x7F) return None();
  }
  return Partial();
}

// ESC [ ?, digits and semicolons, c.
ReplyScan ScanDeviceAttributes(std::string_view b) {
  if (b.size() < 3) return Partial();
  if (b[2] != '?') return None();
  for (size_t j = 3; j < b.size(); ++j) {
    if (j > kLongestReply) return None();
    if (b[j] == 'c') return {ReplyScan::Status::kComplete, j + 1, ReplyScan::Kind::kDeviceAttributes, {}};
    if (!IsDigit(b[j]) && b[j] != ';') return None();
  }
  return Partial();
}

}  // namespace

ReplyScan ScanReply(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return None();
  if (bytes.size() < 2) return Partial();
  if (bytes[1] == 'P') return ScanString(bytes);
  if (bytes[1] == '[') return ScanDeviceAttributes(bytes);
  return None();
}

}  // namespace qx415
