// qx415-headless records a run while it dumps and draws its screens, and
// the cast it writes plays in asciinema.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/gif_reader.h"
#include "support/pty_child.h"
#include "support/spawn_headless.h"
#include "support/temp_tree.h"
#include "support/vt_screen.h"

namespace qx415 {
namespace {

using testing::SpawnHeadless;
using testing::TempTree;

// The first wait is longer than the splash's 2.5 s, so the splash has closed by itself and takes
// none of the keys. Three Rights then move the bar from Frames to Demos, and Enter pulls its menu
// down.
constexpr const char* kScript = "wait:3000 screen Right Right Right Enter wait:300 screen";

bool FileExists(const std::string& path) {
  struct stat st;
  // An empty file counts as missing, so a recorder that opened its output and wrote nothing fails
  // the test.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

TEST(E2eRecordings, GoWithTheDumpsAndPicturesAndChangeNone) {
  TempTree dir;
  const auto plain = SpawnHeadless({"--attrs"}, kScript);
  const auto recorded = SpawnHeadless({"--attrs", "--png", dir.Path("png"), "--gif", dir.Path("run.gif"),
                                       "--cast", dir.Path("run.cast"), "--cast-keys", "--max-wait", "500"},
                                      kScript);
  EXPECT_EQ(recorded.exit_code, 0) << recorded.err;
  EXPECT_EQ(recorded.err, "");
  // The plain run is the yardstick: the recording options, the shortened waits among them, must
  // not change a byte of the dumps.
  EXPECT_EQ(recorded.out, plain.out);
  EXPECT_TRUE(FileExists(dir.Path("png/screen-0002.png")));
  EXPECT_TRUE(FileExists(dir.Path("png/end.png")));
  EXPECT_TRUE(FileExists(dir.Path("run.cast")));
  std::string error;
  const auto gif = testing::ReadGif(dir.Path("run.gif"), error);
  ASSERT_TRUE(gif.has_value()) << error;
  // The splash (its 2.5 s cut to 0.5 s), the desktop, the bar's moves
  // and the pull-down, which stays for the last wait.
  ASSERT_GE(gif->frames.size(), 3u);
  // GIF delays count hundredths of a second, so the 500 ms limit gives 50.
  EXPECT_EQ(gif->frames.front().delay_cs, 50);
  // The closing wait:300 is 30 hundredths; one more is allowed.
  EXPECT_GE(gif->frames.back().delay_cs, 30);
  EXPECT_LE(gif->frames.back().delay_cs, 31);
}

// The README's recording is made from this script (scripts/make-recordings):
// it runs through the tour to the program's own end.
TEST(E2eRecordings, TheToursScriptRunsToTheEnd) {
  TempTree dir;
  const auto run = SpawnHeadless({"--gif", dir.Path("tour.gif"), "--cast", dir.Path("tour.cast"),
                                  "--max-wait", "2000", std::string(QX415_SOURCE_DIR) + "/docs/tour.script"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_EQ(run.End().Row(1).rfind("C:\\>", 0), 0u) << "the screen the program found, given back at its end";
  std::string error;
  const auto gif = testing::ReadGif(dir.Path("tour.gif"), error);
  ASSERT_TRUE(gif.has_value()) << error;
  EXPECT_GT(gif->frames.size(), 50u);
}

TEST(E2eRecordings, AFileThatCannotBeWrittenFailsTheRun) {
  // Linux lets /dev/full be opened but fails each write for lack of space, so the run meets its
  // error while writing, not while opening.
  const auto run = SpawnHeadless({"--gif", "/dev/full"}, "Enter");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot write /dev/full"), std::string::npos) << run.err;
}

TEST(E2eRecordings, TheCastPlaysInAsciinema) {
  if (std::system("command -v asciinema > /dev/null 2>&1") != 0) GTEST_SKIP() << "asciinema is not installed";
  TempTree dir;
  const std::string cast = dir.Path("run.cast");
  // The player keeps the recorded pauses in real time; cutting each to 100 ms keeps playback
  // short.
  const auto run = SpawnHeadless({"--cast", cast, "--max-wait", "100"}, kScript);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string config = dir.Path("config");
  // The terminal has the recorded screen's 25 rows and 80 columns. The lambda sets the child's
  // environment before execlp replaces the process, and the configuration directory lies in the
  // temporary tree, so the user's own settings play no part.
  testing::PtyChild player(25, 80, [&] {
    setenv("LANG", "C.UTF-8", 1);
    setenv("ASCIINEMA_CONFIG_HOME", config.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    execlp("asciinema", "asciinema", "play", cast.c_str(), static_cast<char*>(nullptr));
  });
  ASSERT_TRUE(player.started());
  ASSERT_TRUE(player.WaitExit(20'000)) << "asciinema play did not end";
  EXPECT_EQ(player.exit_code(), 0) << player.output();
  EXPECT_EQ(player.output().find("Traceback"), std::string::npos) << player.output();
  const testing::VtScreen& vt = player.screen();
  EXPECT_TRUE(vt.Contains("Zoom Windows")) << "the pull-down, as the run left it";
  EXPECT_TRUE(vt.Contains("Use arrow keys to change selection"));
}

}  // namespace
}  // namespace qx415
