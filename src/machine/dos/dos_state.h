#pragma once
// What DOS keeps for the running program and the services it offers over
// the host drive: the default drive, the current directory of C:, the
// disk transfer area, directory searches and files open for reading.
// The interrupt decoder (int21.cpp) moves registers and memory in and out
// of these; here everything is plain values.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/machine/memory.h>
#include <qx415/machine/profile.h>
#include "machine/dos/host_drive.h"

namespace qx415 {

// The search's own part of a disk transfer area: the first 21 bytes.
// Byte 0 the drive, 1-11 the pattern, 12 the search attribute, 13-14 the
// next entry, 15-16 the slot in DosState, 17-20 the search's number.
using SearchState = std::array<uint8_t, 21>;

class DosState {
 public:
  // The drive and current directory come from the profile: drive C: is
  // `drive_root` (or an empty drive when there is none) on the profile's
  // host files (the host's own when it names none), and `current_dir` is
  // made current when it names a directory there (else the root).
  explicit DosState(const Profile& profile = Profile());
  ~DosState();
  DosState(const DosState&) = delete;
  DosState& operator=(const DosState&) = delete;

  static constexpr size_t kSearchSlots = 32;
  static constexpr size_t kHandles = 20;  // handles 0-4 are the devices
  static constexpr uint16_t kFirstFileHandle = 5;
  static constexpr FarPtr kDefaultDta{0x0FF0, 0x0080};  // in the program segment prefix

  uint8_t default_drive = dos::kDriveC;  // 0 = A:, 2 = C:
  // Current directory of C: in DOS form, without drive and leading
  // backslash ("" is the root, "WORK\\SRC" a subdirectory).
  std::string current_dir;
  FarPtr dta = kDefaultDta;

  dos::HostDrive& drive() { return drive_; }

  // Each returns 0 or a DOS error code.
  uint16_t ChangeDir(std::string_view path);
  uint16_t FindFirst(std::string_view path, uint8_t search_attr, SearchState& state, dos::DirEntry& found);
  uint16_t FindNext(SearchState& state, dos::DirEntry& found);
  uint16_t OpenFile(std::string_view path, uint8_t mode, uint16_t& handle);
  uint16_t ReadFile(uint16_t handle, uint8_t* buffer, uint16_t count, uint16_t& done);
  uint16_t CloseFile(uint16_t handle);
  // Moves the file pointer `offset` bytes from the start (origin 0), the
  // current position (1) or the end (2); `position` gets the new one. A
  // position before the start or past 4 GB is refused.
  uint16_t SeekFile(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position);

  // Drive number 0 = default, 1 = A:, ...; false for a drive there is not.
  bool DiskFree(uint8_t drive_number, dos::DiskFigures& out) const;
  bool CurrentDirOf(uint8_t drive_number, std::string& out) const;

  size_t OpenFileCount() const;

 private:
  struct Search {
    uint32_t number = 0;  // 0: slot unused
    std::vector<dos::DirEntry> entries;
  };

  uint16_t NextMatch(SearchState& state, dos::DirEntry& found);

  std::shared_ptr<HostFiles> files_owner_;  // keeps the profile's port alive
  dos::HostDrive drive_;
  std::array<Search, kSearchSlots> searches_;
  uint32_t searches_made_ = 0;
  std::array<std::unique_ptr<HostFile>, kHandles> files_;  // null: handle free
};

}  // namespace qx415
