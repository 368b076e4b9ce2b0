#pragma once
// DOS file names: the 8.3 rules, the 11-character form DOS keeps in its
// directories (eight for the name, three for the extension, blank padded),
// fitting a name the program passes into that form, wildcard matching and
// the short aliases given to host names that are no DOS names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx415::dos {

// Name and extension fields, blank padded. "." and ".." are kept as DOS
// keeps them: the dots at the front of the name field.
using FcbName = std::array<char, 11>;

constexpr size_t kNameLen = 8;
constexpr size_t kExtLen = 3;

// An ASCII character DOS accepts in a name (letters, digits and a few
// signs): what aliases are made of.
bool IsNameChar(char c);
// A character of an upper-cased DOS name: those, and code page 437's
// capitals (Ç Ä Å É Æ Ö Ü Ñ) and ß.
bool IsDosNameChar(char c);

char UpperAscii(char c);
std::string UpperAscii(std::string_view s);
// Upper case in code page 437: ASCII, and the accented letters to their
// capitals, to the plain capital where code page 437 has none (á to A).
char UpperDos(char c);
std::string UpperDos(std::string_view s);

// A host name (UTF-8) in code page 437, when every character beyond ASCII
// is one of its letters ("résumé" gives "r\x82sum\x82"); nullopt else.
std::optional<std::string> Cp437HostName(std::string_view host_name);

// The host name in code page 437 and upper case when that is a valid 8.3
// name ("readme.txt" gives "README.TXT", "résumé.txt" "RÉSUMÉ.TXT");
// nullopt for anything else.
std::optional<std::string> ValidDosName(std::string_view host_name);

// The 11-character form of a DOS name ("README.TXT", ".", "..").
FcbName FcbOf(std::string_view dos_name);

// Fits one path component as DOS does: blanks after the name and between
// the name and the dot are padding, a name part over 8 or an extension
// over 3 is cut. With `wildcards`, "*" fills the rest of its field with
// "?". Returns false when the component holds a character DOS refuses in
// a name (and, without `wildcards`, a wildcard).
bool FitName(std::string_view component, bool wildcards, FcbName& out);

// "?" in the pattern matches any character, blank padding included.
bool Matches(const FcbName& pattern, const FcbName& name);

bool IsDotName(const FcbName& name);  // "." or ".."

// "README  TXT" becomes "README.TXT".
std::string DisplayName(const FcbName& name);

// The short alias for a host name: up to six valid characters, "~", the
// number, and the first three valid characters of the last extension
// ("Makefile.am.in", 1 gives "MAKEFI~1.IN"). The name is shortened so that
// a longer number still fits in eight characters.
std::string MakeAlias(std::string_view host_name, unsigned number);

}  // namespace qx415::dos
