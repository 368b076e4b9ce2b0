#pragma once
// Thin toolkit-side wrappers over the DOS services the picker, the file
// viewer and the DOS page use: directory search, path expansion and
// splitting, disk figures, the DOS version, and the heap's free space,
// mark and release. Every DOS call goes through interrupt 21h.

#include <cstdint>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/memory.h>

namespace qx415 {

// Search attributes and the attribute byte of a found entry.
constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSysFile = 0x04;
constexpr uint8_t AttrVolumeID = 0x08;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;
constexpr uint8_t AttrAnyFile = 0x3F;

// The caller's record of one directory search. Fill carries the search
// from one call to the next and is left alone between them.
struct SearchRec {
  uint8_t Fill[21] = {};
  uint8_t Attr = 0;
  int32_t Time = 0;  // DOS date in the high word, time in the low word
  int32_t Size = 0;
  std::string Name;  // at most 12 characters, "README.TXT"
};

// Set by every search: 0 found, 18 nothing (more) matches, otherwise the
// DOS error (2 file not found, 3 path not found, ...).
QX415_API inline thread_local int16_t DosError = 0;

// Searches for the first entry matching Path (wildcards allowed; its first
// 79 characters are used) with the search attribute Attr. On success the
// entry is in S; on failure S is left as it was.
QX415_API void FindFirst(const std::string& Path, uint8_t Attr, SearchRec& S);
// The next entry of the search S, in directory order.
QX415_API void FindNext(SearchRec& S);

// Full path of at most 79 characters: drive, directory from the root,
// upper case, "." and ".." folded away; a directory path keeps its final
// backslash.
QX415_API std::string FExpand(const std::string& Path);

// Directory part (to the last backslash or colon, at most 67), name part
// (to the first dot after it, at most 8) and extension (from that dot, at
// most 4).
QX415_API void FSplit(const std::string& Path, std::string& Dir, std::string& Name, std::string& Ext);

// Bytes on drive Drive (0 = default, 1 = A:, ...); -1 for an invalid drive.
QX415_API int32_t DiskSize(uint8_t Drive);
QX415_API int32_t DiskFree(uint8_t Drive);

// Low byte the major version, high byte the minor version.
QX415_API uint16_t DosVersion();

// Free heap in bytes: the space above the heap's top plus every free block.
QX415_API int32_t MemAvail();
// The largest block the heap can give.
QX415_API int32_t MaxAvail();

// Notes the heap's top in P; Release gives back everything taken after it.
QX415_API void Mark(FarPtr& P);
QX415_API void Release(FarPtr P);

}  // namespace qx415
