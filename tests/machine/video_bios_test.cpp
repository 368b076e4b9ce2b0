// Interrupt 10h's cursor functions as a program calls them: the place
// and shape set with AH = 01h and 02h come back from AH = 03h, each
// display page keeping its own place.

#include <gtest/gtest.h>

#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

Registers Call(Machine& pc, Registers r) {
  pc.Interrupt(0x10, r);
  return r;
}

Registers SetCursor(uint8_t page, uint8_t row, uint8_t col) {
  Registers r;
  r.set_ah(0x02);
  r.set_bh(page);
  r.set_dh(row);
  r.set_dl(col);
  return r;
}

Registers ReadCursor(uint8_t page) {
  Registers r;
  r.set_ah(0x03);
  r.set_bh(page);
  return r;
}

TEST(VideoBiosCursor, ReadGivesThePagesPlaceAndTheShape) {
  Machine pc(Profile::Vga());
  Call(pc, SetCursor(0, 12, 34));
  Call(pc, SetCursor(1, 3, 4));
  Registers shape;
  shape.set_ah(0x01);
  shape.cx = 0x0507;
  Call(pc, shape);

  const Registers page0 = Call(pc, ReadCursor(0));
  EXPECT_EQ(page0.dx, 0x0C22);  // DH row 12, DL column 34
  EXPECT_EQ(page0.cx, 0x0507);
  EXPECT_EQ(Call(pc, ReadCursor(1)).dx, 0x0304);
  EXPECT_EQ(Call(pc, ReadCursor(2)).dx, 0x0000);
}

}  // namespace
}  // namespace qx415
