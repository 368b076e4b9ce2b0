// A folder of very many entries is long work inside one DOS call: the
// machine gives its front end turns while DOS lists it, and a turn may
// end the run there.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <qx415/machine/frontend.h>
#include <qx415/machine/machine.h>
#include <qx415/machine/memory_files.h>
#include "machine/dos/host_drive.h"

namespace qx415 {
namespace {

constexpr int kEntries = 10000;

class CountsTurns : public FrontEnd {
 public:
  void Working(Machine& m) override {
    if (++turns == halt_at) m.Halt(130);
  }
  int turns = 0;
  int halt_at = 0;  // 0: never
};

Profile ManyFiles() {
  auto files = std::make_shared<MemoryFiles>();
  files->AddFolder("/c");
  for (int i = 0; i < kEntries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/c/a long name %05d.text", i);
    files->AddFile(name, "x");
  }
  Profile p;
  p.WithDrive("/c");
  p.files = files;
  return p;
}

// DOS's find-first of *.* in the drive's root, the pattern at 0:0.
Registers FindFirst(Machine& m) {
  const char pattern[] = "*.*";
  for (size_t i = 0; i < sizeof pattern; ++i)
    m.memory().SetByte(0x2000, static_cast<uint16_t>(i), pattern[i]);
  Registers r;
  r.set_ah(0x4E);
  r.cx = 0x20;
  r.ds = 0x2000;
  r.dx = 0;
  m.Interrupt(0x21, r);
  return r;
}

TEST(LongListing, GivesTheFrontEndTurnsAndMayEndInOne) {
  CountsTurns frontend;
  Machine m(ManyFiles(), &frontend);
  ASSERT_FALSE(FindFirst(m).carry());
  // One at least per 1,024 entries of each pass over them, and the one
  // after the call.
  EXPECT_GE(frontend.turns, kEntries / static_cast<int>(dos::HostDrive::kEntriesPerTurn));
  frontend.halt_at = frontend.turns + 3;
  EXPECT_THROW(FindFirst(m), ProgramHalted);
  frontend.halt_at = 0;
  EXPECT_FALSE(FindFirst(m).carry()) << "the drive lists the folder again after a run ended in a listing";
}

}  // namespace
}  // namespace qx415
