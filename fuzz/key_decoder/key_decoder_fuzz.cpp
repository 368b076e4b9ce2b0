// The terminal key decoder on arbitrary byte streams, under every terminal
// flavour with and without UTF-8, fed in pieces cut at arbitrary points
// with waits between them that may run past the escape delay.
//
// Properties:
// - every byte is consumed or dropped: once the escape delay has passed
//   after the last byte, nothing waits;
// - a stream fed in pieces decodes as the whole does: each run of bytes
//   between two takes that found the escape delay over decodes exactly as
//   that run fed at once and then left for the delay;
// - no run of bytes gives more events than it has bytes.
//
// Input: the stream first; from the end, the escape delay, Num Lock and
// the cuts (position, whether the wait runs past the delay, how long).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/key_decoder.h"
#include "support/fuzz_check.h"

namespace qx415 {
namespace {

using fuzz::Escaped;

constexpr uint64_t kStart = 1'000'000;
constexpr uint64_t kDelays[] = {25000, 1, 0, 10000, 1'000'000};
constexpr TermFlavour kFlavours[] = {TermFlavour::kXterm, TermFlavour::kLinux, TermFlavour::kRxvt};

struct Cut {
  size_t at;
  bool past_delay;  // the wait after it lets the escape delay run out
  uint64_t wait;    // further microseconds
};

std::string Describe(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kKey: return "key " + std::to_string(e.key.ch) + "/" + std::to_string(e.key.scan);
    case InputEvent::Kind::kMouse:
      return "mouse b" + std::to_string(e.mouse.button) + (e.mouse.motion ? " motion" : "") +
             (e.mouse.wheel ? " wheel" : "") + (e.mouse.release ? " release" : "") + " at " +
             std::to_string(e.mouse.col) + "," + std::to_string(e.mouse.row);
    case InputEvent::Kind::kBreak: return "break";
    case InputEvent::Kind::kSuspend: return "suspend";
  }
  return "?";
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) out += "[" + Describe(e) + "] ";
  return out;
}

std::string Setting(const DecoderOptions& o, bool num_lock) {
  static const char* const kNames[] = {"xterm", "linux", "rxvt"};
  return std::string(kNames[static_cast<int>(o.flavour)]) + (o.utf8 ? " utf8" : " latin1") + " delay " +
         std::to_string(o.escape_delay_us) + (num_lock ? " numlock" : "");
}

// The bytes fed at once, then taken when the escape delay is over.
std::vector<InputEvent> DecodeWhole(const DecoderOptions& o, std::string_view bytes, uint64_t at,
                                    bool num_lock) {
  KeyDecoder d(o);
  d.Feed(bytes, at);
  std::vector<InputEvent> events = d.Take(at, num_lock);
  const std::vector<InputEvent> rest = d.Take(at + o.escape_delay_us, num_lock);
  events.insert(events.end(), rest.begin(), rest.end());
  FUZZ_CHECK(!d.Waiting(), Setting(o, num_lock) + ": bytes still wait after the delay: " + Escaped(bytes));
  FUZZ_CHECK(events.size() <= bytes.size(),
             Setting(o, num_lock) + ": more events than bytes in " + Escaped(bytes));
  return events;
}

void CheckSplit(const DecoderOptions& o, bool num_lock, std::string_view stream,
                const std::vector<Cut>& cuts) {
  KeyDecoder d(o);
  std::vector<InputEvent> got, expected;
  uint64_t now = kStart;
  bool fed = false;
  uint64_t last_feed = 0;
  size_t run_start = 0, pos = 0;
  // A take that finds the delay over ends a run: everything fed so far
  // has been decoded or dropped.
  auto take = [&] {
    const std::vector<InputEvent> events = d.Take(now, num_lock);
    got.insert(got.end(), events.begin(), events.end());
    if (fed && now >= last_feed + o.escape_delay_us) {
      FUZZ_CHECK(!d.Waiting(), Setting(o, num_lock) + ": bytes wait after the delay in " + Escaped(stream));
      const std::vector<InputEvent> whole =
          DecodeWhole(o, stream.substr(run_start, pos - run_start), kStart, num_lock);
      expected.insert(expected.end(), whole.begin(), whole.end());
      run_start = pos;
    }
  };
  auto feed_to = [&](size_t end) {
    if (end > pos) {
      d.Feed(stream.substr(pos, end - pos), now);
      fed = true;
      last_feed = now;
      pos = end;
    }
    take();
  };
  for (const Cut& cut : cuts) {
    feed_to(cut.at);
    if (cut.past_delay)
      now += o.escape_delay_us + cut.wait;
    else if (o.escape_delay_us > 0)
      now += cut.wait % o.escape_delay_us;
    take();
  }
  feed_to(stream.size());
  now += o.escape_delay_us;
  take();
  FUZZ_CHECK(run_start == stream.size(), "the last take did not end the run");
  FUZZ_CHECK(!d.Waiting(), Setting(o, num_lock) + ": bytes wait at the end of " + Escaped(stream));
  FUZZ_CHECK(got == expected, Setting(o, num_lock) + ": the stream " + Escaped(stream) +
                                  " in pieces gave\n  " + Describe(got) + "\n  whole it gives\n  " +
                                  Describe(expected));
}

}  // namespace
}  // namespace qx415

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx415;
  FuzzedDataProvider in(data, size);
  const uint64_t delay = in.PickValueInArray(kDelays);
  const bool num_lock = in.ConsumeBool();
  std::vector<Cut> cuts(in.ConsumeIntegralInRange<size_t>(0, 16));
  for (Cut& c : cuts) {
    c.at = in.ConsumeIntegral<uint16_t>();
    c.past_delay = in.ConsumeBool();
    c.wait = in.ConsumeIntegral<uint16_t>();
  }
  const std::string stream = in.ConsumeRemainingBytesAsString();
  for (Cut& c : cuts) c.at = stream.empty() ? 0 : c.at % (stream.size() + 1);
  std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });
  for (const TermFlavour flavour : kFlavours) {
    for (const bool utf8 : {true, false}) {
      DecoderOptions o;
      o.flavour = flavour;
      o.utf8 = utf8;
      o.escape_delay_us = delay;
      CheckSplit(o, num_lock, stream, cuts);
    }
  }
  return 0;
}
