// DOS interrupt 21h over a small fixture drive: sequences of calls with
// arbitrary registers, arbitrary path and mask strings (long,
// unterminated, with control characters, separators, ".." runs, other
// drives) and arbitrary bytes poked into the disk transfer area between
// calls.
//
// Properties:
// - no host call reaches outside the drive's root, names a path with "."
//   or ".." in it, or reads a descriptor the drive did not open there
//   (host_guard.h checks every call as it is made);
// - nothing on the host is written, made, removed or changed, and the
//   fixture is as it was after every input;
// - a call that fails gives an error code its function documents (Ralf
//   Brown's list of DOS's own), and the functions that change the drive
//   all fail (with those or access denied);
// - what the calls hand back keeps DOS's form: handles 5-19, reads no
//   longer than asked, a current directory of at most 63 characters, a
//   found name of at most 12 characters that DOS can name, the disk
//   figures in their range; no handle stays open once the machine goes.

#include <fuzzer/FuzzedDataProvider.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <qx415/machine/machine.h>
#include "dos_int21/host_guard.h"
#include "machine/dos/dos_state.h"
#include "support/fuzz_check.h"
#include "support/temp_dir.h"

namespace qx415 {
namespace {

namespace fs = std::filesystem;
using fuzz::Escaped;

std::string drive_root;
std::string fixture_print;

void MakeFile(const std::string& path, const std::string& bytes) { fuzz::WriteFile(path, bytes); }

void MakeFixture(const std::string& root) {
  const std::string r = root + "/";
  for (const char* dir : {"DOCS", "DOCS/SUB", "DOCS/SUB/DEEP", "EMPTY", "MANY", "Mixed Case Dir"})
    mkdir((r + dir).c_str(), 0755);
  MakeFile(r + "README.TXT",
           "first line\r\nsecond\n\x1A"
           "after");
  MakeFile(r + "notes.txt", "lower-case name\n");
  MakeFile(r + "a long file name.text", "alias\n");
  MakeFile(r + "R\xC3\xA9sum\xC3\xA9.txt", "UTF-8 name\n");
  MakeFile(r + ".hidden", "dot file\n");
  MakeFile(r + "ro.txt", "read only\n");
  chmod((r + "ro.txt").c_str(), 0444);
  MakeFile(r + "big.bin", std::string(70000, '\x5A'));
  MakeFile(r + "empty.txt", "");
  MakeFile(r + "DOCS/A.TXT", "in docs\n");
  MakeFile(r + "DOCS/SUB/DEEP/F.TXT", "deep\n");
  for (int i = 0; i < 12; ++i) MakeFile(r + "MANY/name with blanks " + std::to_string(i) + ".txt", "x");
  symlink("..", (r + "DOCS/up").c_str());
  symlink(".", (r + "DOCS/self").c_str());
  symlink("README.TXT", (r + "link.txt").c_str());
  symlink("nowhere", (r + "dangling").c_str());
  symlink("loop", (r + "loop").c_str());
  mkfifo((r + "pipe").c_str(), 0644);
}

// Every entry's kind, mode, size, times and link target: any change to
// the tree shows in it (the change time moves with every write).
std::string Fingerprint(const std::string& root) {
  std::string out;
  std::error_code ec;
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
    struct stat st {};
    const std::string path = it->path().string();
    if (lstat(path.c_str(), &st) != 0) continue;
    std::string line = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                       std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                       std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    if (S_ISLNK(st.st_mode)) line += " -> " + fs::read_symlink(it->path(), ec).string();
    entries[path] = line;
  }
  for (const auto& [path, line] : entries) out.append(path).append(" ").append(line).append("\n");
  return out;
}

// The error codes DOS documents for each function; a function it does
// not know answers 1.
const std::set<uint16_t>& DocumentedErrors(uint8_t function) {
  static const std::map<uint8_t, std::set<uint16_t>> kErrors = {
      {0x39, {3, 5}},
      {0x3A, {3, 5, 6, 16}},
      {0x3B, {3}},
      {0x3C, {3, 4, 5}},
      {0x3D, {1, 2, 3, 4, 5, 12}},
      {0x3E, {6}},
      {0x3F, {5, 6}},
      {0x40, {5, 6}},
      {0x41, {2, 3, 5}},
      {0x42, {1, 6}},
      {0x43, {1, 2, 3, 5}},
      {0x47, {15}},
      {0x4E, {2, 3, 18}},
      {0x4F, {18}},
      {0x56, {2, 3, 5, 17}},
      {0x57, {1, 6}},
      {0x5A, {3, 4, 5}},
      {0x5B, {3, 4, 5, 80}},
      {0x6C, {1, 2, 3, 4, 5, 12, 80}},
  };
  static const std::set<uint16_t> kUnknown = {1};
  const auto it = kErrors.find(function);
  return it == kErrors.end() ? kUnknown : it->second;
}

bool ChangesDrive(uint8_t function, uint8_t al) {
  switch (function) {
    case 0x39:
    case 0x3A:
    case 0x3C:
    case 0x40:
    case 0x41:
    case 0x56:
    case 0x5A:
    case 0x5B: return true;
    case 0x43:
    case 0x57: return al == 1;
    default: return false;
  }
}

bool IsFcbChange(uint8_t function) {
  switch (function) {
    case 0x13:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x22:
    case 0x28: return true;
    default: return false;
  }
}

// A character DOS would refuse in a name it hands back.
bool RefusedInName(uint8_t c) {
  return c <= 0x20 || c == 0x7F || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr;
}

// The functions worth calling most; any other number comes too.
constexpr uint8_t kFunctions[] = {0x3B, 0x3D, 0x3E, 0x3F, 0x47, 0x4E, 0x4F, 0x6C, 0x1A, 0x2F, 0x36, 0x19,
                                  0x0E, 0x30, 0x39, 0x3C, 0x41, 0x43, 0x56, 0x57, 0x13, 0x16, 0x42};

constexpr uint16_t kStringSeg = 0x2000, kStringOff = 0x0100;  // where paths are put
constexpr uint16_t kBufferSeg = 0x3000;                       // reads, directories, the DTA

std::string ReadAsciiz(const Memory& mem, uint16_t seg, uint16_t off, size_t limit) {
  std::string out;
  for (size_t i = 0; i < limit; ++i) {
    const uint8_t c = mem.Byte(seg, static_cast<uint16_t>(off + i));
    if (c == 0) return out;
    out += static_cast<char>(c);
  }
  return out + "(unterminated)";
}

class Run {
 public:
  Run(FuzzedDataProvider& in, Machine& m) : in_(in), m_(m) {}

  void Call() {
    Registers r;
    const uint8_t function =
        in_.ConsumeBool() ? in_.PickValueInArray(kFunctions) : in_.ConsumeIntegral<uint8_t>();
    r.ax = static_cast<uint16_t>((function << 8) | in_.ConsumeIntegral<uint8_t>());
    r.bx = Handle();
    r.cx = in_.ConsumeIntegral<uint16_t>();
    r.dx = in_.ConsumeIntegral<uint16_t>();
    r.si = in_.ConsumeIntegral<uint16_t>();
    r.di = in_.ConsumeIntegral<uint16_t>();
    r.ds = in_.ConsumeIntegral<uint16_t>();
    r.es = in_.ConsumeIntegral<uint16_t>();
    r.flags = in_.ConsumeIntegral<uint16_t>();
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0: break;  // the registers as they came
      case 1:
        PutString(r.ds = kStringSeg, r.dx = kStringOff);
        r.si = r.dx;
        break;
      case 2: r.ds = kBufferSeg; break;
      case 3: PokeDta(); break;
    }
    const Registers before = r;
    m_.Interrupt(0x21, r);
    Check(before, r);
  }

 private:
  // A handle the drive gave out, a device, or anything.
  uint16_t Handle() {
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0: return handles_.empty() ? 5 : *handles_.begin();
      case 1: return handles_.empty() ? 6 : *handles_.rbegin();
      case 2: return in_.ConsumeIntegralInRange<uint16_t>(0, 21);
      default: return in_.ConsumeIntegral<uint16_t>();
    }
  }

  // A path or mask: the bytes as they came, ended by a zero or running on
  // into bytes that are none.
  void PutString(uint16_t seg, uint16_t off) {
    const std::string s = in_.ConsumeBytesAsString(in_.ConsumeIntegralInRange<size_t>(0, 300));
    const bool terminated = in_.ConsumeBool();
    Memory& mem = m_.memory();
    for (size_t i = 0; i < s.size(); ++i)
      mem.SetByte(seg, static_cast<uint16_t>(off + i), static_cast<uint8_t>(s[i]));
    const uint16_t end = static_cast<uint16_t>(off + s.size());
    if (terminated) {
      mem.SetByte(seg, end, 0);
    } else {
      for (uint16_t i = 0; i < 200; ++i) mem.SetByte(seg, static_cast<uint16_t>(end + i), 'A');
    }
    path_ = s;
  }

  // Arbitrary bytes over the search state in the disk transfer area.
  void PokeDta() {
    const FarPtr dta = m_.dos().dta;
    const std::string bytes = in_.ConsumeBytesAsString(in_.ConsumeIntegralInRange(1, 24));
    const uint16_t at = in_.ConsumeIntegralInRange<uint16_t>(0, 43);
    for (size_t i = 0; i < bytes.size(); ++i)
      m_.memory().SetByte(dta.seg, static_cast<uint16_t>(dta.off + at + i), static_cast<uint8_t>(bytes[i]));
  }

  void Check(const Registers& before, const Registers& r) {
    const uint8_t function = before.ah();
    const std::string call = "int 21h function " + std::to_string(function) + " AL " +
                             std::to_string(before.al()) + " path " + Escaped(path_);
    if (IsFcbChange(function)) {
      FUZZ_CHECK(r.al() == 0xFF, call + ": an FCB change must fail");
      return;
    }
    if (function < 0x2F && function != 0x19 && function != 0x0E && function != 0x1A) return;
    const bool changes = ChangesDrive(function, before.al());
    // A change is refused as access denied, whatever the function.
    if (function > 0x30 && function != 0x36 && r.carry())
      FUZZ_CHECK(
          DocumentedErrors(function).count(r.ax) == 1 || (changes && r.ax == dos::error::kAccessDenied),
          call + ": error " + std::to_string(r.ax) + " is not one this function documents");
    if (changes) FUZZ_CHECK(r.carry(), call + ": a change of the drive succeeded");
    const Memory& mem = m_.memory();
    switch (function) {
      case 0x0E:
        FUZZ_CHECK(m_.dos().default_drive == dos::kDriveC, call + ": the default drive left C:");
        break;
      case 0x19: FUZZ_CHECK(r.al() == dos::kDriveC, call + ": the default drive is not C:"); break;
      case 0x36:
        FUZZ_CHECK(r.ax == 0xFFFF || (r.ax == 64 && r.cx == 512 && r.bx <= r.dx && r.dx <= 65534),
                   call + ": disk figures out of their range");
        break;
      case 0x3D:
      case 0x6C:
        if (!r.carry()) {
          FUZZ_CHECK(r.ax >= DosState::kFirstFileHandle && r.ax < DosState::kHandles,
                     call + ": handle " + std::to_string(r.ax));
          handles_.insert(r.ax);
        }
        FUZZ_CHECK(m_.dos().OpenFileCount() <= DosState::kHandles - DosState::kFirstFileHandle,
                   call + ": more files open than there are handles");
        break;
      case 0x3E:
        if (!r.carry()) handles_.erase(before.bx);
        break;
      case 0x3F:
        if (!r.carry()) FUZZ_CHECK(r.ax <= before.cx, call + ": read more than asked");
        break;
      case 0x42:
        if (!r.carry() && before.al() == 0) {
          const auto offset = static_cast<int32_t>(uint32_t{before.cx} << 16 | before.dx);
          const uint32_t now = uint32_t{r.dx} << 16 | r.ax;
          FUZZ_CHECK(offset >= 0 && now == static_cast<uint32_t>(offset),
                     call + ": moved from the start to " + std::to_string(now));
        }
        break;
      case 0x47:
        if (!r.carry()) {
          const std::string dir = ReadAsciiz(mem, before.ds, before.si, 80);
          FUZZ_CHECK(dir.size() <= dos::kMaxDirLen, call + ": current directory " + Escaped(dir));
          for (const char c : dir)
            FUZZ_CHECK(c == '\\' || c == '.' || !RefusedInName(static_cast<uint8_t>(c)),
                       call + ": current directory " + Escaped(dir));
        }
        break;
      case 0x4E:
      case 0x4F:
        if (!r.carry()) {
          const FarPtr dta = m_.dos().dta;
          const std::string name = ReadAsciiz(mem, dta.seg, static_cast<uint16_t>(dta.off + 0x1E), 13);
          FUZZ_CHECK(!name.empty() && name.size() <= 12, call + ": found name " + Escaped(name));
          const size_t dot = name == "." || name == ".." ? std::string::npos : name.find('.');
          FUZZ_CHECK(dot == std::string::npos || (dot >= 1 && dot <= 8 && name.size() - dot - 1 <= 3 &&
                                                  name.find('.', dot + 1) == std::string::npos),
                     call + ": found name " + Escaped(name) + " is no 8.3 name");
          for (size_t i = 0; i < name.size(); ++i)
            FUZZ_CHECK(name[i] == '.' || !RefusedInName(static_cast<uint8_t>(name[i])),
                       call + ": found name " + Escaped(name));
        }
        break;
      default: break;
    }
  }

  FuzzedDataProvider& in_;
  Machine& m_;
  std::set<uint16_t> handles_;
  std::string path_;
};

const char* const kCurrentDirs[] = {"", "\\DOCS", "\\DOCS\\SUB\\DEEP", "\\MANY", "\\NOWHERE"};

}  // namespace
}  // namespace qx415

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace qx415;
  const std::string dir = fuzz::TempDir() + "/drive";
  mkdir(dir.c_str(), 0755);
  MakeFixture(dir);
  drive_root = fs::canonical(dir).string();
  fixture_print = Fingerprint(drive_root);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx415;
  FuzzedDataProvider in(data, size);
  Profile profile = Profile().WithDrive(drive_root, in.PickValueInArray(kCurrentDirs));
  fuzz::ArmHostGuard(drive_root);
  {
    Machine m(profile);
    Run run(in, m);
    try {
      for (int calls = 0; calls < 32 && in.remaining_bytes() > 0; ++calls) run.Call();
    } catch (const ProgramHalted&) {
      // function 4Ch ends the program
    }
  }
  fuzz::DisarmHostGuard();
  FUZZ_CHECK(Fingerprint(drive_root) == fixture_print, "the fixture drive changed");
  return 0;
}
