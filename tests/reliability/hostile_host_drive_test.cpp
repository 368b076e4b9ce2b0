// The host drive's last line of defence: how a host open that fails, or
// finds no regular file, comes back as a DOS error; that entries which are
// no files are refused before any open; and, run as an unprivileged user
// (the tests run as root, and root reads everything), what a file or
// directory without read permission gives the viewer, the picker and the
// DOS page.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/lists/pick_file.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/dos_utilities.h"
#include "demo/list_file.h"
#include "machine/dos/dos_state.h"
#include "machine/dos/host_drive.h"
#include "support/open_watch.h"
#include "support/temp_tree.h"
#include "support/test_machine.h"
#include "support/toolkit_test.h"
#include "support/watchdog.h"

namespace qx415 {
namespace {

using namespace dos;
using testing::OpenWatch;
using testing::TempTree;
using testing::TestMachine;
using testing::Watchdog;

class HostDriveTest : public ::testing::Test {
 protected:
  HostDriveTest() {
    tree.File("a.txt", "a\r\n");
    tree.Dir("subdir");
    tree.Fifo("pipe");
    tree.Symlink("pipelink", "pipe");
    tree.Symlink("zero", "/dev/zero");
    tree.Symlink("null", "/dev/null");
    tree.Symlink("loop", "loop");
    tree.Symlink("dangling", "nowhere");
  }

  // Opens a path of the tree through the host-files port, as DOS does.
  uint16_t OpenHost(const std::string& rel, std::unique_ptr<HostFile>& file) {
    return HostDrive(tree.root()).Open(tree.Path(rel), file);
  }

  TempTree tree;
};

struct HostOpenCase {
  const char* path;  // in the tree
  uint16_t error;
};

void PrintTo(const HostOpenCase& c, std::ostream* os) { *os << c.path; }

class HostOpen : public HostDriveTest, public ::testing::WithParamInterface<HostOpenCase> {};

TEST_P(HostOpen, GivesTheDosErrorAndNoFile) {
  std::unique_ptr<HostFile> file;
  uint16_t error = 0;
  {
    Watchdog guard("opening a host file");
    error = OpenHost(GetParam().path, file);
  }
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(file, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, HostOpen,
                         ::testing::Values(HostOpenCase{"missing", error::kFileNotFound},
                                           HostOpenCase{"dangling", error::kFileNotFound},
                                           HostOpenCase{"subdir", error::kAccessDenied},
                                           HostOpenCase{"pipe", error::kAccessDenied},  // nobody writes it
                                           HostOpenCase{"pipelink", error::kAccessDenied},
                                           HostOpenCase{"zero", error::kAccessDenied},
                                           HostOpenCase{"null", error::kAccessDenied},
                                           HostOpenCase{"loop", error::kAccessDenied},
                                           HostOpenCase{"a.txt/inside", error::kAccessDenied}));

TEST_F(HostDriveTest, ARegularFileOpensForReading) {
  std::unique_ptr<HostFile> file;
  ASSERT_EQ(OpenHost("a.txt", file), error::kNone);
  ASSERT_NE(file, nullptr);
  uint8_t buffer[8] = {};
  size_t done = 0;
  ASSERT_TRUE(file->Read(buffer, sizeof buffer, done));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), done), "a\r\n");
}

TEST_F(HostDriveTest, DosRefusesWhatIsNoFileBeforeAnyHostOpen) {
  DosState dos(Profile().WithDrive(tree.root()));
  OpenWatch watch;
  watch.Add(tree.Path("pipe"));
  for (const char* name : {"PIPE", "PIPELINK", "ZERO", "NULL", "LOOP", "SUBDIR"}) {
    uint16_t handle = 0;
    Watchdog guard(std::string("opening ") + name);
    EXPECT_EQ(dos.OpenFile(name, 0, handle), error::kAccessDenied) << name;
  }
  EXPECT_EQ(dos.OpenFileCount(), 0u);
  EXPECT_TRUE(watch.Opened().empty());
}

// ----------------------------------------------------- without root's rights

constexpr uid_t kNobody = 65534;

bool GiveUpRoot() {
  if (geteuid() != 0) return true;  // permissions apply already
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// Whether a child process can give up root here (a container may forbid it).
bool CanGiveUpRoot() {
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(GiveUpRoot() ? 0 : 1);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The failures recorded so far, on standard error, where the parent of a
// death test shows them.
void ReportFailures() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                   part.summary());
  }
}

// In a child that has given up root: any failure of the scenario makes the
// child exit with 1, after it has told what failed.
[[noreturn]] void AsNobody(const std::function<void()>& scenario) {
  if (!GiveUpRoot()) {
    std::fputs("cannot give up root\n", stderr);
    std::_Exit(2);
  }
  scenario();
  ReportFailures();
  std::fflush(stderr);
  std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// C:\DOCS holds README.TXT, SECRET.TXT that nobody may read, and LOCKED,
// a directory nobody may list.
class Unreadable : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanGiveUpRoot()) GTEST_SKIP() << "this process cannot give up root";
    tree.Chmod("", 0755);
    tree.Dir("docs/locked");
    tree.File("docs/locked/inside.txt", "inside\r\n");
    tree.File("docs/readme.txt", "read me\r\n");
    tree.File("docs/secret.txt", "secret\r\n");
    tree.Chmod("docs/secret.txt", 0);
    tree.Chmod("docs/locked", 0);
  }

  void Start(const std::string& dir = "\\DOCS") {
    m = testing::StartedMachine(Profile::Vga().WithDrive(tree.root(), dir));
  }

  void OpenSecretFile() {
    std::unique_ptr<HostFile> file;
    EXPECT_EQ(HostDrive(tree.root()).Open(tree.Path("docs/secret.txt"), file), error::kAccessDenied);
    EXPECT_EQ(file, nullptr);
    Start();
    EXPECT_TRUE(FileExists("SECRET.TXT"));
    uint16_t handle = 0;
    EXPECT_EQ(m->machine().dos().OpenFile("SECRET.TXT", 0, handle), error::kAccessDenied);
  }

  void ViewSecretFile() {
    Start();
    m->Script("\"secret.txt\" Enter");
    EXPECT_THROW(ShowListFile(), ScriptEnded);
    EXPECT_EQ(m->Text(12, 22, 37), kFileUnreadable);
    EXPECT_EQ(m->machine().dos().OpenFileCount(), 0u);
  }

  void PickInLockedDirectory() {
    Start();
    m->Script("Down Down Down Enter");  // README.TXT, SECRET.TXT, ..\, LOCKED\ .
    const int32_t free_before = MemAvail();
    EXPECT_EQ(PickFile("*.*", 5, 10, 17, 0x71, 0x71, 2, 0x07, 1, 0, 0x17), "");
    EXPECT_EQ(WinCount, 0);
    EXPECT_EQ(MemAvail(), free_before);
  }

  void ShowPageOfLockedDirectory() {
    Start("\\DOCS\\LOCKED");
    m->Script("Space");
    EXPECT_THROW(ShowDosUtilities(), ScriptEnded);
    EXPECT_EQ(m->Text(4, 2, 46), " THE CURRENT DIRECTORY PATH IS C:\\DOCS\\LOCKED\\");
    EXPECT_EQ(m->Text(8, 2, 78), std::string(78, ' '));
    EXPECT_EQ(m->Text(9, 2, 78), std::string(78, ' '));
    EXPECT_EQ(m->Text(10, 2, 28), " THE CURRENT DOS VERSION IS ");
  }

  TempTree tree;
  std::unique_ptr<TestMachine> m;
};

TEST_F(Unreadable, AFileIsFoundButItsOpenIsRefused) {
  EXPECT_EXIT(AsNobody([this] { OpenSecretFile(); }), ::testing::ExitedWithCode(0), "");
}

TEST_F(Unreadable, TheViewerSaysItCannotReadTheFile) {
  EXPECT_EXIT(AsNobody([this] { ViewSecretFile(); }), ::testing::ExitedWithCode(0), "");
}

TEST_F(Unreadable, ThePickerEndsWhenADirectoryCannotBeListed) {
  EXPECT_EXIT(AsNobody([this] { PickInLockedDirectory(); }), ::testing::ExitedWithCode(0), "");
}

TEST_F(Unreadable, TheDosPageInADirectoryItCannotListShowsNoNames) {
  EXPECT_EXIT(AsNobody([this] { ShowPageOfLockedDirectory(); }), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qx415
