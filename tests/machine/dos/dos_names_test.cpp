/*
 * Checks the conversions between host file names, DOS 8.3 names and the blank-padded field of an
 * FCB, working on literal strings alone. FitName and FcbOf turn text into the padded field,
 * Matches compares two such fields, and DisplayName turns a field back into dotted text.
 * ValidDosName and MakeAlias start from the host's name instead: the first accepts a name that
 * already has DOS form, the second builds a numbered replacement.
 */
#include "machine/dos/dos_names.h"

#include <gtest/gtest.h>

namespace qx415::dos {
namespace {

// The length comes from size() and not from a terminator, so the padding is compared too: "A" has
// to give an A and ten blanks.
std::string Fcb(const FcbName& f) { return std::string(f.data(), f.size()); }

struct ValidCase {
  const char* host;
  const char* dos;  // nullptr: no 8.3 name
};

TEST(DosNames, HostNamesThatAreValidShowUpperCased) {
  // Some literals are split after a hex escape because the escape would otherwise swallow
  // following letters that are hex digits, such as the "be" of "ber".
  const ValidCase cases[] = {
      {"readme.txt", "README.TXT"},
      {"MAKEFILE", "MAKEFILE"},
      {"a.b", "A.B"},
      {"~$a-1.d_c", "~$A-1.D_C"},
      {"12345678.123", "12345678.123"},
      {"toolongname.txt", nullptr},
      {"name.html", nullptr},
      {"a.b.c", nullptr},
      {".bashrc", nullptr},
      {"x.", nullptr},
      {"my file", nullptr},
      {"a+b", nullptr},
      {"semi;colon", nullptr},
      // UTF-8 names whose letters code page 437 has: in its capitals, or
      // the plain capital where it has none.
      {"\xC3\xBC"
       "ber",
       "\x9A"
       "BER"},
      {"r\xC3\xA9sum\xC3\xA9.txt", "R\x90SUM\x90.TXT"},
      {"stra\xC3\x9F"
       "e",
       "STRA\xE1"
       "E"},
      {"\xC3\xA1rbol", "ARBOL"},
      {"ni\xC3\xB1o.\xC3\xA7", "NI\xA5O.\x80"},
      {"\xC3\xA9l\xC3\xA9phant.txt", "\x90L\x90PHANT.TXT"},  // eight characters in ten bytes
      {"\xC3\xA9l\xC3\xA9phants.txt", nullptr},              // nine characters
      {"caf\xC3\xA9\xE2\x82\xAC", nullptr},                  // the euro sign is no letter of the PC's
      {"\xC2\xA3"
       "5.txt",
       nullptr},                 // nor is the pound sign, which it has
      {"caf\xE9.txt", nullptr},  // Latin-1, no UTF-8
      {"caf\xC3", nullptr},      // cut short
      {"\xE6\x97\xA5.txt", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = ValidDosName(c.host);
    if (c.dos) {
      ASSERT_TRUE(got.has_value()) << c.host;
      EXPECT_EQ(*got, c.dos) << c.host;
    } else {
      EXPECT_FALSE(got.has_value()) << c.host;
    }
  }
}

struct FitCase {
  const char* given;
  bool wildcards;
  const char* fcb;  // nullptr: refused
};

TEST(DosNames, NamesAreFittedIntoEightAndThree) {
  const FitCase cases[] = {
      {"README  .TXT", false, "README  TXT"},
      {"README.TXT          ", false, "README  TXT"},
      {"readme.txt", false, "README  TXT"},
      {"LONGFILENAME.TEXT", false, "LONGFILETEX"},
      {"A", false, "A          "},
      {"*.*", true, "???????????"},
      {"*", true, "????????   "},
      {"A*.T?T", true, "A???????T?T"},
      {"AB*CD.X", true, "AB??????X  "},
      {"*.*", false, nullptr},
      {"a|b", true, nullptr},
      {"a.b.c", false, nullptr},
      {"a\"b", false, nullptr},
      // Code page 437 as the program types it: letters in capitals.
      {"r\x82sum\x82.txt", false, "R\x90SUM\x90  TXT"},
      {"\x90T\x82", false, "\x90T\x90        "},
      {"\xA0"
       "b\xA4",
       false, "AB\xA5        "},
      {"\xC9"
       "box",
       false, nullptr},  // box drawing is no letter
      {"\x9C"
       "5",
       false, nullptr},  // nor the pound sign
  };
  for (const auto& c : cases) {
    // The field gets no value here, so it is compared only after FitName has reported success.
    FcbName out;
    const bool ok = FitName(c.given, c.wildcards, out);
    if (c.fcb) {
      ASSERT_TRUE(ok) << c.given;
      EXPECT_EQ(Fcb(out), c.fcb) << c.given;
    } else {
      EXPECT_FALSE(ok) << c.given;
    }
  }
}

struct MatchCase {
  const char* pattern;
  const char* name;
  bool match;
};

// A question mark also matches padding, which is why "A?" takes "A". A lone "*" leaves the
// extension blank, so it takes MAKEFILE but not README.TXT.
TEST(DosNames, WildcardsMatchAsInDos) {
  const MatchCase cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "MAKEFILE", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "MAKEFILE", true},
      {"*", "README.TXT", false},
      {"*", ".", true},
      {"*.TXT", "..", false},
      {"*.TXT", "A.TXT", true},
      {"*.TXT", "A.TX", false},
      {"A?", "A", true},
      {"A?", "AB", true},
      {"A?", "ABC", false},
      {"?????.?", "AB.C", true},
      {"READ*.T*", "README.TXT", true},
      {"README.TXT", "README.TXT", true},
      {"README", "README.TXT", false},
  };
  for (const auto& c : cases) {
    FcbName pattern;
    ASSERT_TRUE(FitName(c.pattern, true, pattern)) << c.pattern;
    EXPECT_EQ(Matches(pattern, FcbOf(c.name)), c.match) << c.pattern << " against " << c.name;
  }
}

// The dot appears only when there is an extension to follow it, and padding is dropped from both
// parts.
TEST(DosNames, DisplayNameJoinsNameAndExtension) {
  EXPECT_EQ(DisplayName(FcbOf("README.TXT")), "README.TXT");
  EXPECT_EQ(DisplayName(FcbOf("MAKEFILE")), "MAKEFILE");
  EXPECT_EQ(DisplayName(FcbOf("..")), "..");
  FcbName fitted;
  ASSERT_TRUE(FitName("a  .b  ", false, fitted));
  EXPECT_EQ(DisplayName(fitted), "A.B");
}

struct AliasCase {
  const char* host;
  unsigned number;
  const char* alias;
};

// Name, tilde and number share eight characters, so a longer number shortens the name: "~123"
// takes four and leaves ABCD. Blanks, plus signs and a leading dot are dropped, and a name with
// nothing usable left gives just "~1".
TEST(DosNames, AliasesKeepSixCharactersAndTheLastExtension) {
  const AliasCase cases[] = {
      {"Makefile.am.in", 1, "MAKEFI~1.IN"},
      {"readme.TXT", 1, "README~1.TXT"},
      {".bashrc", 1, "BASHRC~1"},
      {"my long file name.text", 2, "MYLONG~2.TEX"},
      {"a b", 1, "AB~1"},
      {"x", 12, "X~12"},
      {"abcdefghij", 123, "ABCD~123"},
      {"\xE6\x97\xA5.txt", 1, "~1.TXT"},
      {"name.t+x+t", 3, "NAME~3.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeAlias(c.host, c.number), c.alias) << c.host;
}

}  // namespace
}  // namespace qx415::dos
