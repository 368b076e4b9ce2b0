// The test hook's screen: the rows exactly as the dumps print them, every
// attribute byte, the cursor 1-based with its shape; quotes and
// backslashes on the screen escaped.

#include "frontends/web/screen_json.h"

#include <gtest/gtest.h>

#include <qx415/machine/machine.h>
#include "frontends/scripted/screen_dump.h"

namespace qx415 {
namespace {

TEST(ScreenJson, HoldsTheDumpsRowsAttributesAndCursor) {
  Machine m(Profile::Vga());  // the DOS prompt "C:\>QX415" on row 1
  m.memory().SetByte(kColorTextSegment, 0, '"');
  m.memory().SetByte(kColorTextSegment, 2, '\\');
  m.memory().SetByte(kColorTextSegment, 4, 0xC9);  // ╔
  m.memory().SetByte(kColorTextSegment, 5, 0x1F);
  m.SetBda(0x50, 4);  // cursor at row 2 (0-based 1), column 5
  m.SetBda(0x51, 1);
  const std::string json = ScreenJson(m);
  const std::string row1 = ScreenRowText(m, 1);
  ASSERT_EQ(row1.substr(0, 11), "\"\\╔>QX415");
  EXPECT_EQ(json.rfind("{\"rows\":[\"\\\"\\\\╔>QX415 ", 0), 0u) << json.substr(0, 40);
  EXPECT_NE(json.find("\"attrs\":[[7,7,31,7,"), std::string::npos);
  EXPECT_NE(json.find("\"cursor\":{\"row\":2,\"col\":5,\"shape\":\"normal\"}}"), std::string::npos);
  // 25 rows of 80 attribute numbers each.
  size_t rows = 0;
  for (size_t at = json.find("],["); at != std::string::npos; at = json.find("],[", at + 1)) ++rows;
  EXPECT_EQ(rows, 24u);
}

}  // namespace
}  // namespace qx415
