#pragma once
// A terminal on a virtual clock for the terminal front end's tests, and
// the toolkit started on a machine whose front end draws on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qx415/input/getkey.h>
#include <qx415/input/mouse.h>
#include <qx415/machine/machine.h>
#include <qx415/program/program_run.h>
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/vt/term_caps.h"
#include "support/toolkit_test.h"

namespace qx415::testing {

inline constexpr uint64_t kMs = 1000, kSecond = 1000000;

// Thrown by the terminal when a test's time is up.
struct TimeIsUp {};

// A terminal on a virtual clock: input and size changes come at set
// times, sleeping moves the clock on, and every write and every sleep the
// front end asks for is kept with its time.
class FakeTerminal : public TerminalPort {
 public:
  struct Written {
    uint64_t at;
    std::string bytes;
  };
  struct Sleep {
    uint64_t at, timeout;
  };

  uint64_t now = 5 * kSecond;
  uint64_t time_up = 600 * kSecond;
  int sleeps = 0;  // calls of WaitInput that found no input
  int suspends = 0;
  std::vector<Written> written;
  std::vector<Sleep> asked;  // every call of WaitInput

  // `bytes` arrive `after` microseconds from now.
  void TypeAfter(uint64_t after, std::string bytes) { input_.push_back({now + after, std::move(bytes)}); }
  // The terminal takes this size `after` microseconds from now, and says so
  // with a signal.
  void ResizeAfter(uint64_t after, int rows, int cols) { resizes_.push_back({now + after, rows, cols}); }
  // The signals of `news` come `after` microseconds from now.
  void SignalAfter(uint64_t after, SignalNews news) { signals_.push_back({now + after, news}); }

  void Write(const std::string& bytes) override { written.push_back({now, bytes}); }
  void Size(int& rows, int& cols) const override {
    rows = rows_;
    cols = cols_;
  }
  bool WaitInput(uint64_t timeout_us) override {
    asked.push_back({now, timeout_us});
    if (Ready()) return true;
    const uint64_t wake =
        std::min({NextInput(), NextResize(), timeout_us == kNoTimeout ? kNever : now + timeout_us});
    if (wake == kNever || wake >= time_up) throw TimeIsUp{};
    now = wake;
    if (Ready()) return true;
    ++sleeps;
    return false;
  }
  bool ReadInput(std::string& out) override {
    while (Ready()) {
      out += input_.front().bytes;
      input_.pop_front();
    }
    return true;
  }
  SignalNews TakeSignals() override {
    SignalNews news;
    while (!resizes_.empty() && resizes_.front().at <= now) {
      rows_ = resizes_.front().rows;
      cols_ = resizes_.front().cols;
      resizes_.pop_front();
      news.resized = true;
    }
    while (!signals_.empty() && signals_.front().at <= now) {
      const SignalNews& s = signals_.front().news;
      news.end_signal = s.end_signal ? s.end_signal : news.end_signal;
      news.interrupt = news.interrupt || s.interrupt;
      news.stop = news.stop || s.stop;
      signals_.pop_front();
    }
    return news;
  }
  void Suspend() override { ++suspends; }
  void Reclaim() override {}
  uint64_t WallNow() const override { return now; }

  // The time of the first write at or after `from` that contains `text`.
  std::optional<uint64_t> WhenShown(const std::string& text, uint64_t from = 0) const {
    for (const Written& w : written)
      if (w.at >= from && w.bytes.find(text) != std::string::npos) return w.at;
    return std::nullopt;
  }
  size_t WritesBetween(uint64_t from, uint64_t to) const {
    size_t n = 0;
    for (const Written& w : written) n += w.at >= from && w.at < to;
    return n;
  }
  // The sleeps asked for at or after `from`.
  std::vector<Sleep> AskedSince(uint64_t from) const {
    std::vector<Sleep> out;
    for (const Sleep& s : asked)
      if (s.at >= from) out.push_back(s);
    return out;
  }

 private:
  static constexpr uint64_t kNever = UINT64_MAX;
  struct Arrival {
    uint64_t at;
    std::string bytes;
  };
  struct Resize {
    uint64_t at;
    int rows, cols;
  };
  bool Ready() const { return !input_.empty() && input_.front().at <= now; }
  uint64_t NextInput() const { return input_.empty() ? kNever : input_.front().at; }
  uint64_t NextResize() const {
    uint64_t next = resizes_.empty() ? kNever : resizes_.front().at;
    if (!signals_.empty()) next = std::min(next, signals_.front().at);
    return next == kNever ? kNever : std::max(now, next);
  }
  struct Signal {
    uint64_t at;
    SignalNews news;
  };
  std::deque<Arrival> input_;
  std::deque<Resize> resizes_;
  std::deque<Signal> signals_;
  int rows_ = 25, cols_ = 80;
};

// The toolkit started on a machine whose front end is the terminal's.
class OnTheTerminal : public ::testing::Test {
 protected:
  void Boot(bool mouse) {
    Profile profile = Profile::Vga();
    if (mouse) profile.WithMouse();
    Boot(profile);
    ASSERT_EQ(MousePresent, mouse);
  }
  void Boot(const Profile& profile) {
    machine_ = std::make_unique<Machine>(profile, &frontend_);
    frontend_.Start(*machine_);
    ResetProgramState();
    testing::StartToolkit();
  }
  Machine& machine() { return *machine_; }

  // A key, as GetKey gives it.
  static char ReadKey() {
    char ch = 0, ext = 0;
    GetKey(ch, ext);
    return ch;
  }

  FakeTerminal term_;
  TermCaps caps_ = Xterm256ColorCaps();
  TerminalFrontEnd frontend_{term_, caps_, true, DecoderOptions{}};
  std::unique_ptr<Machine> machine_;
};

}  // namespace qx415::testing
