/*
 * Checks that PadFileName drops drive and path and lays a file name out in twelve columns, eight
 * for the name, one for the dot and three for the extension, while an entry ending in a backslash
 * comes back unchanged.
 */
#include <qx415/lists/pad_file_name.h>

#include <gtest/gtest.h>

namespace qx415 {
namespace {

struct PadCase {
  const char* name;
  const char* padded;
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// The split is at the first dot, so A.B.C has the extension B.C. Parts that are too long are cut:
// LONGFILENAME.TEXT becomes LONGFILE.TEX.
const PadCase kPadCases[] = {
    {"README.TXT", "README  .TXT"},
    {"MAKEFILE", "MAKEFILE    "},
    {"A.B", "A       .B  "},
    {"NOTES", "NOTES       "},
    {"", "            "},
    {"..\\", "..\\"},
    {"SOURCE\\", "SOURCE\\"},
    {"C:\\DOCS\\README.TXT", "README  .TXT"},
    {"C:LETTER.DOC", "LETTER  .DOC"},
    {"C:\\", "C:\\"},
    {".PROFILE", "        .PRO"},
    {"LONGFILENAME.TEXT", "LONGFILE.TEX"},
    {"A.B.C", "A       .B.C"},
    {"NAME.", "NAME    .   "},
};

class PadFileNameCases : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadFileNameCases, PadsNameAndExtension) { EXPECT_EQ(PadFileName(GetParam().name), GetParam().padded); }

INSTANTIATE_TEST_SUITE_P(Names, PadFileNameCases, ::testing::ValuesIn(kPadCases));

TEST(PadFileName, FileEntriesAreAlwaysTwelveCharacters) {
  for (const char* n : {"X", "ABCDEFGH.ABC", "A.", "WORK\\SUB\\Q.Z"})
    EXPECT_EQ(PadFileName(n).size(), 12u) << n;
}

}  // namespace
}  // namespace qx415
