// The asciicast of a run: a well-formed header and events, times on the
// machine's clock, and data that draws the run's screens on a terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "frontends/recording/cast_recording.h"
#include "frontends/recording/recorded_run.h"
#include "support/case_names.h"
#include "support/json_value.h"
#include "support/vt_screen.h"

namespace qx415 {
namespace {

using testing::JsonValue;
using testing::RecordedRun;
using Kind = JsonValue::Kind;

struct CastEvent {
  uint64_t at_us = 0;
  std::string kind;
  std::string data;
};

struct Cast {
  JsonValue header;
  std::vector<CastEvent> events;
};

// A time written as seconds with six decimals, in microseconds.
bool Microseconds(const std::string& text, uint64_t& us) {
  unsigned long long s = 0, frac = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%llu.%6llu%n", &s, &frac, &used) != 2 || used != int(text.size()) ||
      text.size() - text.find('.') != 7)
    return false;
  us = s * 1'000'000 + frac;
  return true;
}

// Reads a cast and checks its form: a header object, then one event a
// line, each [time, "o" or "i", data] with times that never go back.
Cast ReadCast(const std::string& path) {
  Cast cast;
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    std::string error;
    const auto value = testing::ParseJson(line, error);
    if (!value) {
      ADD_FAILURE() << "line " << n << ": " << error << "\n" << line;
      return cast;
    }
    if (n == 1) {
      cast.header = *value;
      continue;
    }
    const bool form = value->Is(Kind::kArray) && value->items.size() == 3 &&
                      value->items[0].Is(Kind::kNumber) && value->items[1].Is(Kind::kString) &&
                      value->items[2].Is(Kind::kString);
    CastEvent e;
    if (!form || !Microseconds(value->items[0].text, e.at_us)) {
      ADD_FAILURE() << "line " << n << " is not [seconds, kind, data]: " << line;
      return cast;
    }
    e.kind = value->items[1].text;
    e.data = value->items[2].text;
    EXPECT_TRUE(e.kind == "o" || e.kind == "i") << "line " << n;
    EXPECT_FALSE(e.data.empty()) << "line " << n;
    if (!cast.events.empty()) {
      EXPECT_GE(e.at_us, cast.events.back().at_us) << "line " << n;
    }
    cast.events.push_back(e);
  }
  return cast;
}

// The terminal after the output events up to `until_us`.
testing::VtScreen Replay(const Cast& cast, uint64_t until_us) {
  testing::VtScreen vt(25, 80);
  for (const CastEvent& e : cast.events)
    if (e.kind == "o" && e.at_us <= until_us) vt.Feed(e.data);
  return vt;
}

// The splash, the Demos pull-down, the zoomed windows, the payment form
// with a loan typed in, the banner and the end.
constexpr const char* kTour =
    "wait:3000 screen Right Right Right Enter wait:300 screen \"z\" wait:9000 screen Space wait:300 "
    "\"f\" wait:300 screen \"10000\" Enter \"12\" Enter \"12\" wait:300 screen Esc wait:300 screen Esc Esc";

TEST(CastRecording, HeaderAndEventsAreWellFormed) {
  RecordedRun run;
  run.Run(DemoMain, kTour, true, false, true);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const Cast cast = ReadCast(run.CastPath());
  const JsonValue& h = cast.header;
  ASSERT_TRUE(h.Is(Kind::kObject));
  ASSERT_NE(h.Member("version"), nullptr);
  EXPECT_EQ(h.Member("version")->text, "2");
  ASSERT_NE(h.Member("width"), nullptr);
  EXPECT_EQ(h.Member("width")->text, "80");
  ASSERT_NE(h.Member("height"), nullptr);
  EXPECT_EQ(h.Member("height")->text, "25");
  ASSERT_NE(h.Member("timestamp"), nullptr);
  EXPECT_TRUE(h.Member("timestamp")->Is(Kind::kNumber));
  EXPECT_EQ(h.Member("timestamp")->text.find_first_not_of("0123456789"), std::string::npos);
  ASSERT_NE(h.Member("title"), nullptr);
  EXPECT_EQ(h.Member("title")->text, "QX415");
  const JsonValue* env = h.Member("env");
  ASSERT_NE(env, nullptr);
  ASSERT_NE(env->Member("TERM"), nullptr);
  EXPECT_EQ(env->Member("TERM")->text, "xterm-256color");
  EXPECT_EQ(h.members.size(), 6u);

  // The keys as an xterm sends them, in the order typed.
  std::vector<std::string> keys;
  for (const CastEvent& e : cast.events)
    if (e.kind == "i") keys.push_back(e.data);
  const std::vector<std::string> typed = {"\x1b[C", "\x1b[C", "\x1b[C", "\r", "z",    " ",    "f",
                                          "1",      "0",      "0",      "0",  "0",    "\r",   "1",
                                          "2",      "\r",     "1",      "2",  "\x1b", "\x1b", "\x1b"};
  EXPECT_EQ(keys, typed);
  ASSERT_FALSE(cast.events.empty());
  EXPECT_EQ(cast.events.front().kind, "o");
  // The last event gives the terminal back as the front end leaves it:
  // the cursor shown and lines wrapping again.
  EXPECT_NE(cast.events.back().data.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(cast.events.back().data.find("\x1b[?7h"), std::string::npos);
}

TEST(CastRecording, WithoutKeysHoldsOnlyOutput) {
  RecordedRun run;
  run.Run(DemoMain, "Enter Esc", true, false, false);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const Cast cast = ReadCast(run.CastPath());
  ASSERT_FALSE(cast.events.empty());
  for (const CastEvent& e : cast.events) EXPECT_EQ(e.kind, "o");
}

TEST(CastRecording, TimesFollowTheMachineClock) {
  RecordedRun run;
  run.Run(DemoMain, kTour, true, false);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const Cast cast = ReadCast(run.CastPath());
  // The splash goes by itself after 25001 keyboard polls of 0.1 ms.
  uint64_t splash_gone = 0;
  testing::VtScreen vt(25, 80);
  for (const CastEvent& e : cast.events) {
    vt.Feed(e.data);
    if (!vt.Contains("No mouse present")) {
      splash_gone = e.at_us;
      break;
    }
  }
  EXPECT_GE(splash_gone, 2'500'000u);
  EXPECT_LE(splash_gone, 2'520'000u);
  // A zoom counts down, then draws a step, and so on: each step shows
  // when the countdown after it begins. The first countdown of a window
  // follows no step. The steps of one window come 35 ms apart (3500
  // passes of 10 us) and something more for the retrace each waits for.
  ASSERT_GT(run.countdowns.size(), 20u);
  std::vector<uint64_t> times;
  for (const CastEvent& e : cast.events) times.push_back(e.at_us);
  auto shown_at = [&](uint64_t t) { return std::find(times.begin(), times.end(), t) != times.end(); };
  int windows = 0;
  for (size_t i = 0; i < run.countdowns.size(); ++i) {
    const uint64_t t = run.countdowns[i];
    const bool first_of_window = i == 0 || t - run.countdowns[i - 1] > 100'000;
    windows += first_of_window;
    EXPECT_EQ(shown_at(t), !first_of_window) << "the countdown at " << t << " us";
    if (first_of_window) continue;
    EXPECT_GE(t - run.countdowns[i - 1], 35'000u);
    EXPECT_LE(t - run.countdowns[i - 1], 35'000u + 14'300u);
  }
  EXPECT_EQ(windows, 4);
}

TEST(CastRecording, ReplayedOnATerminalGivesTheDumpsScreens) {
  RecordedRun run;
  run.Run(DemoMain, kTour, true, false);
  ASSERT_TRUE(run.finished) << run.finish_error;
  const Cast cast = ReadCast(run.CastPath());
  std::vector<testing::Moment> moments = run.screens;
  moments.push_back(run.end);
  ASSERT_EQ(moments.size(), 7u);
  for (size_t i = 0; i < moments.size(); ++i) {
    const testing::Moment& moment = moments[i];
    const testing::VtScreen vt = Replay(cast, moment.at_us);
    for (int row = 0; row < 25; ++row)
      EXPECT_EQ(vt.Row(row + 1), moment.Row(row + 1)) << "screen " << i + 1 << ", row " << row + 1;
    // Each attribute has one look and no two share one: colours are sent
    // wherever they change.
    std::map<uint8_t, testing::Look> look_of;
    std::map<std::string, uint8_t> attr_of;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        const uint8_t attr = moment.Attr(row + 1, col + 1);
        const testing::Look& look = vt.At(row + 1, col + 1).look;
        const auto [it, added] = look_of.emplace(attr, look);
        EXPECT_TRUE(it->second == look)
            << "screen " << i + 1 << ", row " << row + 1 << ", column " << col + 1;
        const std::string key =
            std::to_string(look.fg) + "/" + std::to_string(look.bg) + "/" + std::to_string(look.blink);
        const auto [jt, fresh] = attr_of.emplace(key, attr);
        EXPECT_EQ(jt->second, attr) << "screen " << i + 1 << ", row " << row + 1 << ", column " << col + 1;
      }
  }
  // The screens are those of the tour.
  EXPECT_NE(moments[1].Row(3).find("Pop Windows"), std::string::npos);
  EXPECT_NE(moments[2].Row(12).find("HOW ABOUT THAT !!!"), std::string::npos);
}

struct JsonCase {
  const char* in;
  const char* out;
};
void PrintTo(const JsonCase& c, std::ostream* os) { *os << testing::Quoted(c.in); }

class JsonStrings : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonStrings, EscapeQuotesBackslashesAndControlCharacters) {
  EXPECT_EQ(JsonString(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonStrings,
    ::testing::Values(JsonCase{"", "\"\""}, JsonCase{"abc", "\"abc\""},
                      JsonCase{"\x1b[1;1H", "\"\\u001b[1;1H\""}, JsonCase{"a\"b\\c", "\"a\\\"b\\\\c\""},
                      JsonCase{"\r\n\t\x7f", "\"\\u000d\\u000a\\u0009\\u007f\""},
                      JsonCase{"\xe2\x95\x94\xe2\x95\x90", "\"\xe2\x95\x94\xe2\x95\x90\""}));

}  // namespace
}  // namespace qx415
