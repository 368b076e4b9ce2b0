#include "frontends/vt/term_caps.h"

#include <gtest/gtest.h>

#include <optional>

#include "frontends/terminal/terminfo.h"

namespace qx415 {
namespace {

// The built-in set stands in for terminfo where there is none: it must
// be exactly what terminfo's own entry gives.
TEST(Xterm256ColorCaps, AreTerminfosEntry) {
  const std::optional<TermCaps> loaded = LoadCaps("xterm-256color");
  ASSERT_TRUE(loaded);
  const TermCaps builtin = Xterm256ColorCaps();
  EXPECT_EQ(builtin.cup, loaded->cup);
  EXPECT_EQ(builtin.setaf, loaded->setaf);
  EXPECT_EQ(builtin.setab, loaded->setab);
  EXPECT_EQ(builtin.acs, loaded->acs);
  EXPECT_TRUE(builtin == *loaded);  // and every other field
}

TEST(AcsTable, PairsOfLineDrawingCharacterAndWhatIsPrinted) {
  const auto acs = AcsTable("qqx\x83h");  // odd length: the last lone character is ignored
  EXPECT_EQ(acs['q'], 'q');
  EXPECT_EQ(acs['x'], '\x83');
  EXPECT_EQ(acs['h'], 0);
  EXPECT_EQ(acs['a'], 0);
}

}  // namespace
}  // namespace qx415
