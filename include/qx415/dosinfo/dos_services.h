#pragma once
/// @file
/// Thin toolkit-side wrappers over the DOS services the picker, the file
/// viewer and the DOS page use: directory search, path expansion and
/// splitting, disk figures, the DOS version, and the heap's free space,
/// mark and release. Every DOS call goes through interrupt 21h. Drive C:
/// is a host directory (the terminal's working directory's root by
/// default; `--drive` or the profile choose another), read-only.

#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

/// @name Search attributes
/// For FindFirst's `Attr`, and the bits of a found entry's SearchRec::Attr.
/// A search with AttrArchive finds ordinary files; adding AttrDirectory,
/// AttrHidden or AttrSysFile finds those as well.
/// @{
constexpr uint8_t AttrReadOnly = 0x01;   ///< read-only file
constexpr uint8_t AttrHidden = 0x02;     ///< hidden file (a host name starting with a dot)
constexpr uint8_t AttrSysFile = 0x04;    ///< system file
constexpr uint8_t AttrVolumeID = 0x08;   ///< volume label
constexpr uint8_t AttrDirectory = 0x10;  ///< directory
constexpr uint8_t AttrArchive = 0x20;    ///< ordinary file
constexpr uint8_t AttrAnyFile = 0x3F;    ///< every kind
/// @}

/// The caller's record of one directory search.
struct SearchRec {
  uint8_t Fill[21] = {};  ///< carries the search from one call to the next; left alone between them
  uint8_t Attr = 0;       ///< the entry's attribute bits (AttrReadOnly, AttrDirectory, ...)
  int32_t Time = 0;       ///< DOS date in the high word, time in the low word
  int32_t Size = 0;       ///< bytes
  std::string Name;       ///< at most 12 characters, "README.TXT"
};

/// Set by every search: 0 found, 18 nothing (more) matches, otherwise the
/// DOS error (2 file not found, 3 path not found, ...).
QX415_API inline thread_local int16_t DosError = 0;

/// Searches for the first entry matching `Path` (wildcards allowed; its
/// first 79 characters are used) with the search attribute `Attr`. On
/// success the entry is in `S`; on failure `S` is left as it was. DosError
/// tells which.
///
///     SearchRec s;
///     for (FindFirst("C:\\DOCS\\*.TXT", AttrArchive, s); DosError == 0; FindNext(s)) ...
QX415_API void FindFirst(const std::string& Path, uint8_t Attr, SearchRec& S);
/// The next entry of the search `S`, in directory order; DosError 18 when
/// there is none.
QX415_API void FindNext(SearchRec& S);

/// The full path of `Path`, at most 79 characters: drive, directory from
/// the root, upper case, "." and ".." folded away; a directory path keeps
/// its final backslash. `..\notes.txt` in `C:\DOCS` gives `C:\NOTES.TXT`.
QX415_API std::string FExpand(const std::string& Path);

/// Splits `Path` into its directory part (to the last backslash or colon,
/// at most 67 characters), name part (to the first dot after it, at most
/// 8) and extension (from that dot, at most 4).
QX415_API void FSplit(const std::string& Path, std::string& Dir, std::string& Name, std::string& Ext);

/// The bytes on drive `Drive` (0 the default, 1 A:, ...); -1 for a drive
/// that does not exist.
QX415_API int32_t DiskSize(uint8_t Drive);
/// The free bytes on drive `Drive`, as DiskSize counts; -1 for a drive
/// that does not exist.
QX415_API int32_t DiskFree(uint8_t Drive);

/// The DOS version: the major version in the low byte, the minor in the
/// high byte (6.22 gives 1606h).
QX415_API uint16_t DosVersion();

/// The free heap in bytes: the space above the heap's top plus every free
/// block.
QX415_API int32_t MemAvail();
/// The largest block the heap can give, in bytes.
QX415_API int32_t MaxAvail();

/// Notes the heap's top in `P`.
QX415_API void Mark(FarPtr& P);
/// Gives back every heap block taken after Mark noted `P`.
QX415_API void Release(FarPtr P);

}  // namespace qx415
