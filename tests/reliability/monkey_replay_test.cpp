// A replay script does what it says: run through qx415-headless it brings
// the program to the same screen as the stream did in process.

#include <gtest/gtest.h>

#include <qx415/machine/machine.h>
#include <qx415/program/program_run.h>
#include "demo/demo.h"
#include "frontends/scripted/scripted_frontend.h"
#include "reliability/monkey_fixture.h"
#include "reliability/monkey_run.h"
#include "support/spawn_headless.h"

namespace qx415::monkey {
namespace {

// The screen after the first `count` events, run in process.
testing::ScreenView ScreenAfter(const MonkeyStream& s, size_t count, const std::string& root) {
  ScriptedFrontEnd fe;
  fe.Add(std::vector<ScriptEvent>(s.events.begin(), s.events.begin() + static_cast<ptrdiff_t>(count)));
  Machine m(StreamProfile(s.setup, root), &fe);
  try {
    RunProgram(m, DemoMain);
    ADD_FAILURE() << "the program ended within the first " << count << " events";
  } catch (const ScriptEnded&) {
  }
  return testing::ScreenView(m);
}

// The first stream of the run with a mouse whose program lasts to its
// closing keys.
MonkeyStream LongStreamWithMouse(const std::string& root, StreamResult& result) {
  for (uint32_t i = 0;; ++i) {
    MonkeyStream s = GenerateStream(1, i, 300);
    if (!s.setup.mouse) continue;
    result = RunStream(s, root);
    if (result.passed && !result.ended_early) return s;
  }
}

TEST(MonkeyReplay, TheHeadlessProgramShowsTheScreenTheStreamReachedInProcess) {
  FixtureDrive drive;
  StreamResult result;
  const MonkeyStream s = LongStreamWithMouse(drive.root(), result);
  // A failure marks the place with a screen word, as this one does.
  result.passed = false;
  result.property = "a stand-in failure to mark the place";
  result.events_taken = s.random_events / 2;
  const testing::ScreenView expected = ScreenAfter(s, result.events_taken, drive.root());

  std::vector<std::string> args = HeadlessArgs(s.setup, drive.root());
  args.push_back("--attrs");
  const testing::SpawnedRun run = testing::SpawnHeadless(args, ReplayScript(s, result, drive.root()));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::vector<testing::HeadlessDump> screens = run.Screens();
  ASSERT_EQ(screens.size(), 1u);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(screens[0].Row(r), expected.Row(r)) << "row " << r;
    EXPECT_EQ(screens[0].attrs[static_cast<size_t>(r - 1)], expected.Attrs(r)) << "row " << r;
  }
}

}  // namespace
}  // namespace qx415::monkey
