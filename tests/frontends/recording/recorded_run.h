#pragma once
// A program on a test machine, recorded as the headless runner records
// it, keeping what the recordings are checked against: the time, text
// and picture of the screen at each `screen` word and at the end, and the
// time each countdown began.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <qx415/frontends/headless/headless_options.h>
#include "frontends/headless/run_recordings.h"
#include "frontends/png/screen_png.h"
#include "frontends/scripted/screen_dump.h"
#include "support/temp_tree.h"
#include "support/test_machine.h"

namespace qx415::testing {

struct Moment : ScreenView {
  uint64_t at_us = 0;
  Picture picture;  // as --png draws it
};

class RecordedRun {
 public:
  // `options` name the recordings; their files go into a fresh directory.
  explicit RecordedRun(HeadlessOptions options = {}) : options_(std::move(options)) {}

  std::string CastPath() const { return dir_.Path("run.cast"); }
  std::string GifPath() const { return dir_.Path("run.gif"); }

  // Runs `program` with the recordings asked for (cast, gif) until it ends
  // or the script runs out, and finishes them.
  void Run(void (*program)(), std::string_view script, bool cast, bool gif, bool keys = false) {
    std::string error;
    ASSERT_TRUE(font_.Load(error)) << error;
    if (cast) options_.cast_file = CastPath();
    if (gif) options_.gif_file = GifPath();
    options_.cast_keys = keys;
    options_.profile = m.machine().profile();
    ASSERT_TRUE(recordings_.Open(options_, error)) << error;
    ScriptedFrontEnd& fe = m.frontend();
    recordings_.Watch(fe);
    const auto look = fe.on_wait_begins;
    fe.on_wait_begins = [this, look](Machine& pc, WaitKind kind) {
      if (kind == WaitKind::kCountdown) countdowns.push_back(pc.Now());
      if (look) look(pc, kind);
    };
    fe.on_screen = [this](Machine&) { screens.push_back(Now()); };
    m.Script(script);
    try {
      program();
    } catch (const ScriptEnded&) {
    } catch (const ProgramHalted&) {
    }
    end = Now();
    finished = recordings_.Finish(m.machine(), finish_error);
  }

  Moment Now() {
    Moment moment;
    static_cast<ScreenView&>(moment) = m.View();
    moment.at_us = m.machine().Now();
    moment.picture = RenderScreen(m.machine(), font_);
    return moment;
  }

  TestMachine m;
  std::vector<Moment> screens;
  Moment end;
  std::vector<uint64_t> countdowns;
  bool finished = false;
  std::string finish_error;

 private:
  HeadlessOptions options_;
  TempTree dir_;
  Cp437Font font_;
  RunRecordings recordings_;
};

}  // namespace qx415::testing
