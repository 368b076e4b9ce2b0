// Interrupt 21h as a program calls it: registers, the disk transfer area
// and buffers in emulated memory.

#include <gtest/gtest.h>

#include <string>

#include <qx415/machine/machine.h>
#include "support/temp_tree.h"
#include "support/test_machine.h"

namespace qx415 {
namespace {

using testing::TempTree;
using testing::TestMachine;

constexpr uint16_t kSeg = 0x2000;
constexpr uint16_t kPathOff = 0x0100;
// The transfer area and the path buffer share a segment. A search fills 43 bytes, so it ends at
// 0x3B, well below the path at 0x100.
constexpr uint16_t kDtaOff = 0x0010;

class Int21 : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so the tree has to stand before the
  // machine: Populate fills it while the machine's profile is being made.
  Int21() : m(Profile().WithDrive(Populate(tree), "\\docs")) {}

  static std::string Populate(TempTree& t) {
    t.File("readme.txt", "hello");
    t.Dir("docs/sub");
    t.File("docs/a.txt", "abcd");
    return t.root();
  }

  Memory& mem() { return m.machine().memory(); }

  void PutString(uint16_t off, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) mem().SetByte(kSeg, static_cast<uint16_t>(off + i), s[i]);
    mem().SetByte(kSeg, static_cast<uint16_t>(off + s.size()), 0);
  }

  // Stops after 128 bytes even when no null comes, so a missing terminator gives a wrong string
  // and not an endless one.
  std::string GetString(uint16_t seg, uint16_t off) {
    std::string s;
    for (uint16_t i = 0; i < 128 && mem().Byte(seg, static_cast<uint16_t>(off + i)); ++i)
      s += static_cast<char>(mem().Byte(seg, static_cast<uint16_t>(off + i)));
    return s;
  }

  // Only prepares registers; Do runs the interrupt. DX becomes 0x0100, so DL is 0, which the drive
  // functions take as the current drive.
  Registers Call(uint8_t ah, uint8_t al = 0) {
    Registers r;
    r.set_ah(ah);
    r.set_al(al);
    r.ds = kSeg;
    r.dx = kPathOff;
    return r;
  }

  // Works on a copy: the caller's registers change only if it assigns the result, so a prepared
  // call can be repeated.
  Registers Do(Registers r) {
    m.machine().Interrupt(0x21, r);
    return r;
  }

  Registers WithPath(uint8_t ah, const std::string& path, uint8_t al = 0) {
    PutString(kPathOff, path);
    return Do(Call(ah, al));
  }

  void SetDta() {
    Registers r = Call(0x1A);
    r.dx = kDtaOff;
    Do(r);
  }

  TempTree tree;
  TestMachine m;
};

TEST_F(Int21, ThePromptShowsTheCurrentDirectory) { EXPECT_EQ(m.Row(1).substr(0, 13), "C:\\DOCS>QX415"); }

TEST_F(Int21, SearchesFillTheDiskTransferAreaAsDosLaysItOut) {
  SetDta();
  const Registers dta = Do(Call(0x2F));
  EXPECT_EQ(dta.es, kSeg);
  EXPECT_EQ(dta.bx, kDtaOff);
  Registers r = Call(0x4E);
  r.cx = 0x20;
  PutString(kPathOff, "\\*.TXT");
  r = Do(r);
  ASSERT_FALSE(r.carry());
  // DOS puts the attribute at 0x15 of the area, the size as two words at 0x1A and 0x1C, and the
  // name with its null at 0x1E.
  EXPECT_EQ(mem().Byte(kSeg, kDtaOff + 0x15), 0x20);
  EXPECT_EQ(mem().Word(kSeg, kDtaOff + 0x1A), 5);
  EXPECT_EQ(mem().Word(kSeg, kDtaOff + 0x1C), 0);
  EXPECT_EQ(GetString(kSeg, kDtaOff + 0x1E), "README.TXT");
  // The next search takes no path; it goes on from what the first one left in the transfer area.
  // README.TXT was the only match, so it ends with code 18.
  r = Do(Call(0x4F));
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 18);
  r = WithPath(0x4E, "..\\NOPE\\*.*");
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 3);
}

TEST_F(Int21, CurrentDirectoryAndItsChange) {
  Registers r = Call(0x47);
  r.si = 0x0200;
  r = Do(r);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(GetString(kSeg, 0x0200), "DOCS");
  EXPECT_FALSE(WithPath(0x3B, "sub").carry());
  r = Call(0x47);
  r.si = 0x0200;
  r = Do(r);
  EXPECT_EQ(GetString(kSeg, 0x0200), "DOCS\\SUB");
  r = WithPath(0x3B, "\\nope");
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 3);
  r = Call(0x47);
  r.set_dl(1);  // A:
  r = Do(r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 15);
}

TEST_F(Int21, DiskFreeSpaceInClusters) {
  Registers r = Call(0x36);
  r.set_dl(0);
  r = Do(r);
  EXPECT_EQ(r.ax, 64);
  EXPECT_EQ(r.cx, 512);
  EXPECT_LE(r.bx, r.dx);
  EXPECT_LE(r.dx, 65534);
  r = Call(0x36);
  r.set_dl(1);
  // This function reports a bad drive by 0xFFFF in AX and not by the carry flag.
  EXPECT_EQ(Do(r).ax, 0xFFFF);
}

TEST_F(Int21, ReadsWrapInsideTheirSegment) {
  Registers r = WithPath(0x3D, "a.txt");
  ASSERT_FALSE(r.carry());
  const uint16_t handle = r.ax;
  r = Call(0x3F);
  r.bx = handle;
  r.cx = 100;
  r.ds = 0x3000;
  // Only two bytes fit before the segment ends, so the third and fourth of "abcd" go to offsets 0
  // and 1 of the same segment.
  r.dx = 0xFFFE;
  r = Do(r);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 4);
  EXPECT_EQ(mem().Byte(0x3000, 0xFFFE), 'a');
  EXPECT_EQ(mem().Byte(0x3000, 0xFFFF), 'b');
  EXPECT_EQ(mem().Byte(0x3000, 0x0000), 'c');
  EXPECT_EQ(mem().Byte(0x3000, 0x0001), 'd');
  // The count returned in AX has overwritten the function number; handle, length and buffer are
  // still in place.
  r.set_ah(0x3F);
  EXPECT_EQ(Do(r).ax, 0);  // at the end
  r = Call(0x3E);
  r.bx = handle;
  EXPECT_FALSE(Do(r).carry());
  // The result of the first close was not assigned, so these registers still ask for a close of
  // the same handle.
  r = Do(r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 6);
}

// Function 42h moves the file pointer; reads go on from there.
TEST_F(Int21, TheFilePointerMovesFromTheStartTheCurrentPositionOrTheEnd) {
  Registers r = WithPath(0x3D, "a.txt");  // "abcd"
  ASSERT_FALSE(r.carry());
  const uint16_t handle = r.ax;
  auto seek = [&](uint8_t origin, int32_t offset) {
    Registers s = Call(0x42, origin);
    s.bx = handle;
    // The offset is split with its high word in CX and its low word in DX, so -1 goes in as FFFF
    // and FFFF.
    s.cx = static_cast<uint16_t>(uint32_t(offset) >> 16);
    s.dx = static_cast<uint16_t>(offset);
    return Do(s);
  };
  // Reads into the path buffer, which Call has set as DS:DX, so the name placed there is
  // overwritten. A null character stands for nothing read.
  auto read_one = [&] {
    Registers s = Call(0x3F);
    s.bx = handle;
    s.cx = 1;
    s = Do(s);
    return s.ax == 1 ? static_cast<char>(mem().Byte(kSeg, kPathOff)) : '\0';
  };
  EXPECT_EQ(read_one(), 'a');
  EXPECT_EQ(read_one(), 'b');
  r = seek(1, -1);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(read_one(), 'b');
  r = seek(2, -1);
  EXPECT_EQ(r.ax, 3);
  EXPECT_EQ(read_one(), 'd');
  r = seek(0, 0x12345);  // past the end: reads find nothing
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.dx, 0x0001);
  EXPECT_EQ(r.ax, 0x2345);
  EXPECT_EQ(read_one(), '\0');
  EXPECT_EQ(seek(0, 0).ax, 0);
  EXPECT_EQ(read_one(), 'a');

  // The pointer stands at 1 after the last read, so this would move it to -4.
  r = seek(1, -5);  // before the start
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 1);
  r = seek(3, 0);  // no such origin
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(read_one(), 'b') << "a refused move leaves the pointer";
  Registers bad = Call(0x42, 0);
  bad.bx = 19;  // a handle that is not open
  bad = Do(bad);
  EXPECT_TRUE(bad.carry());
  EXPECT_EQ(bad.ax, 6);
}

// The string does have a null, but only after 200 characters, beyond what DOS takes as a path.
TEST_F(Int21, APathWithoutItsEndWithinDosLimitIsRefused) {
  PutString(kPathOff, std::string(200, 'A'));
  const Registers r = Do(Call(0x3D));
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 3);
}

TEST_F(Int21, NothingOnTheHostCanBeChanged) {
  const std::string before = tree.Snapshot();
  const struct {
    uint8_t ah, al;
  } handle_calls[] = {{0x39, 0}, {0x3A, 0}, {0x3C, 0}, {0x40, 0}, {0x41, 0}, {0x56, 0},
                      {0x5A, 0}, {0x5B, 0}, {0x43, 1}, {0x57, 1}, {0x3D, 1}, {0x3D, 2}};
  for (const auto& c : handle_calls) {
    PutString(kPathOff, "a.txt");
    Registers r = Call(c.ah, c.al);
    r.di = kPathOff;  // rename's new name
    r.es = kSeg;
    // This test has opened no file, so 5 is no open handle; the write function 40h still has to
    // answer access denied and not invalid handle.
    r.bx = 5;
    r.cx = 1;
    r = Do(r);
    EXPECT_TRUE(r.carry()) << std::hex << int{c.ah};
    EXPECT_EQ(r.ax, 5) << std::hex << int{c.ah};
  }
  // The older FCB functions report failure by FFh in AL, so the carry flag is not checked.
  for (const uint8_t ah : {0x13, 0x15, 0x16, 0x17, 0x22, 0x28}) EXPECT_EQ(Do(Call(ah)).al(), 0xFF) << int{ah};
  Registers r = Call(0x6C);
  // Function 6Ch takes its path from DS:SI, because DX holds what to do when the file exists or is
  // missing.
  r.si = kPathOff;
  r.bx = 0;
  r.dx = 0x10;  // create when missing
  PutString(kPathOff, "new.txt");
  r = Do(r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 5);
  r = Call(0x6C);
  r.si = kPathOff;
  r.dx = 0x01;  // open when there
  PutString(kPathOff, "a.txt");
  r = Do(r);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.cx, 1);
  EXPECT_EQ(tree.Snapshot(), before);
}

}  // namespace
}  // namespace qx415
