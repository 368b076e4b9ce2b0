#include "frontends/terminal/terminal_query.h"

#include <initializer_list>
#include <vector>

#include "frontends/terminal/terminal_replies.h"

namespace qx415 {

namespace {

constexpr char kEsc = '\x1b';

// The parameters of an SGR report, ':' and ';' alike.
std::vector<std::string_view> Fields(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && s[i] != ';' && s[i] != ':') continue;
    out.push_back(s.substr(start, i - start));
    start = i + 1;
  }
  return out;
}

bool HoldsAt(const std::vector<std::string_view>& fields, size_t at,
             std::initializer_list<std::string_view> want) {
  if (at + want.size() > fields.size()) return false;
  for (const std::string_view w : want)
    if (fields[at++] != w) return false;
  return true;
}

// The question's 24-bit background, 1, 2, 3, kept as such: in the
// semicolon form, or in ISO 8613-6's colon form with a colour space
// (empty, as a rule) before the values.
bool KeepsDirect(const std::vector<std::string_view>& f) {
  for (size_t at = 0; at < f.size(); ++at)
    if (HoldsAt(f, at, {"48", "2", "1", "2", "3"}) ||
        (HoldsAt(f, at, {"48", "2"}) && HoldsAt(f, at + 3, {"1", "2", "3"})))
      return true;
  return false;
}

// The question's palette background, entry 100.
bool KeepsPalette(const std::vector<std::string_view>& f) {
  for (size_t at = 0; at < f.size(); ++at)
    if (HoldsAt(f, at, {"48", "5", "100"})) return true;
  return false;
}

}  // namespace

std::string ColourQuery() {
  const std::string ask = "\x1bP$qm\x1b\\";  // DECRQSS: the SGR settings
  return "\x1b[48;2;1;2;3m" + ask + "\x1b[48;5;100m" + ask + "\x1b[m\x1b[c";
}

void QueryReader::Feed(std::string_view bytes) {
  if (answer_.finished) {
    answer_.typed.append(bytes);
    return;
  }
  pending_.append(bytes);
  Scan();
}

void QueryReader::Scan() {
  size_t i = 0;
  while (i < pending_.size()) {
    if (pending_[i] != kEsc) {
      answer_.typed += pending_[i++];
      continue;
    }
    const ReplyScan reply = ScanReply(std::string_view(pending_).substr(i));
    if (reply.status == ReplyScan::Status::kPartial) break;  // the rest is still to come
    if (reply.status == ReplyScan::Status::kNone) {
      answer_.typed += pending_[i++];
      continue;
    }
    if (reply.kind == ReplyScan::Kind::kString) TakeSettings(reply.body);
    i += reply.length;
    if (reply.kind == ReplyScan::Kind::kDeviceAttributes) {
      answer_.finished = true;
      answer_.typed.append(pending_, i, std::string::npos);
      i = pending_.size();
    }
  }
  pending_.erase(0, i);
}

// A DECRPSS report of SGR: "1$r" was taken off, the settings end in m.
void QueryReader::TakeSettings(std::string_view report) {
  if (report.empty() || report.back() != 'm') return;
  const std::vector<std::string_view> fields = Fields(report.substr(0, report.size() - 1));
  if (KeepsDirect(fields))
    answer_.depth = ColourDepth::kTrueColour;
  else if (KeepsPalette(fields) && answer_.depth != ColourDepth::kTrueColour)
    answer_.depth = ColourDepth::k256;
}

QueryAnswer QueryReader::Finish() {
  QueryAnswer a = answer_;
  a.typed += pending_;
  return a;
}

QueryAnswer AskColourDepth(TerminalPort& port, uint64_t wait_us) {
  QueryReader reader;
  port.Write(ColourQuery());
  const uint64_t deadline = port.WallNow() + wait_us;
  while (!reader.finished()) {
    const uint64_t now = port.WallNow();
    if (now >= deadline) break;
    if (!port.WaitInput(deadline - now)) continue;  // a signal: its news waits for the front end
    std::string bytes;
    if (!port.ReadInput(bytes)) break;  // the terminal is gone, which the front end will see
    reader.Feed(bytes);
  }
  return reader.Finish();
}

}  // namespace qx415
