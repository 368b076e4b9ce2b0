#pragma once
// Test probes on the emulated PC: which bytes of the megabyte an operation
// changed, and the status-port reads of the retrace waits it made.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <qx415/machine/machine.h>

namespace qx415::testing {

// A copy of all of emulated memory, to see afterwards what changed.
class MemoryWatch {
 public:
  explicit MemoryWatch(const Machine& m) : m_(m), before_(kMemorySize) {
    for (uint32_t i = 0; i < kMemorySize; ++i) before_[i] = m.memory().At(i);
  }
  // Linear address -> new value of every byte that differs from the copy.
  std::map<uint32_t, uint8_t> Changes() const {
    std::map<uint32_t, uint8_t> out;
    for (uint32_t i = 0; i < kMemorySize; ++i)
      if (m_.memory().At(i) != before_[i]) out[i] = m_.memory().At(i);
    return out;
  }
  uint8_t Before(uint32_t linear) const { return before_[linear]; }

 private:
  const Machine& m_;
  std::vector<uint8_t> before_;
};

// Expected bytes for `text` written as cells in `attr` from segment:offset
// on, the offset wrapping inside its segment.
inline void AddCells(std::map<uint32_t, uint8_t>& out, uint16_t seg, uint16_t off, const std::string& text,
                     uint8_t attr) {
  for (unsigned char c : text) {
    out[Memory::Linear(seg, off)] = c;
    out[Memory::Linear(seg, static_cast<uint16_t>(off + 1))] = attr;
    off = static_cast<uint16_t>(off + 2);
  }
}

// Every byte in `expected` holds its value and nothing else changed.
inline void ExpectOnlyWritten(const MemoryWatch& watch, const std::map<uint32_t, uint8_t>& expected) {
  const auto changes = watch.Changes();
  for (const auto& [addr, value] : changes) {
    const auto it = expected.find(addr);
    EXPECT_TRUE(it != expected.end()) << "stray write at linear " << std::hex << addr;
  }
  for (const auto& [addr, value] : expected) {
    const auto it = changes.find(addr);
    const uint8_t now = it != changes.end() ? it->second : watch.Before(addr);
    EXPECT_EQ(now, value) << "at linear " << std::hex << addr;
  }
}

// Records every status-port read with the interrupt flag at that moment.
struct StatusRead {
  uint16_t port;
  uint8_t value;
  bool interrupts_enabled;
};

class StatusProbe {
 public:
  explicit StatusProbe(Machine& m) : m_(m) {
    m_.on_status_read = [this](uint16_t port, uint8_t value) {
      reads.push_back({port, value, m_.InterruptsEnabled()});
      if (on_read) on_read(reads.size() - 1);
    };
  }
  ~StatusProbe() { m_.on_status_read = nullptr; }
  StatusProbe(const StatusProbe&) = delete;
  StatusProbe& operator=(const StatusProbe&) = delete;

  // Splits the reads into retrace waits as the wait is defined: stop at
  // once on bit 3; repeat while bit 0 stays set; then read until bit 0 is
  // set. Returns the index of each wait's first read; a trailing partial
  // wait makes `complete` false.
  std::vector<size_t> Waits(bool* complete = nullptr) const {
    std::vector<size_t> starts;
    size_t i = 0;
    bool ok = true;
    while (i < reads.size()) {
      starts.push_back(i);
      bool done = false;
      bool in_last_step = false;
      while (i < reads.size() && !done) {
        const uint8_t v = reads[i++].value;
        if (!in_last_step) {
          if (v & 0x08)
            done = true;
          else if (!(v & 0x01))
            in_last_step = true;
        } else if (v & 0x01) {
          done = true;
        }
      }
      if (!done) ok = false;
    }
    if (complete) *complete = ok;
    return starts;
  }

  bool AllOnPort(uint16_t port) const {
    for (const auto& r : reads)
      if (r.port != port) return false;
    return true;
  }
  bool AnyWithInterrupts(bool enabled) const {
    for (const auto& r : reads)
      if (r.interrupts_enabled == enabled) return true;
    return false;
  }

  std::vector<StatusRead> reads;
  std::function<void(size_t index)> on_read;

 private:
  Machine& m_;
};

// Moves machine time on, reading the status port, until the display is
// neither in horizontal nor in vertical retrace.
inline void WaitForActiveDisplay(Machine& m, uint16_t port) {
  while (m.In(port) & 0x09) {
  }
}

}  // namespace qx415::testing
