/*
 * Turns DOS paths and handles into lookups on the read-only host drive. Paths are resolved against
 * `current_dir`, and the directory they name is listed through `drive_`. A search lives in two
 * halves: the listing taken by FindFirst stays in a slot of `searches_`, while the caller's
 * SearchState carries pattern, attribute, position, slot and number from call to call. FindFirst
 * and FindNext both end in NextMatch, which joins the halves again. File handles are plain indexes
 * into `files_`.
 */
#include "machine/dos/dos_state.h"

#include <algorithm>
#include <cstdint>

namespace qx415 {

using namespace dos;

namespace {

// Each of these bits must be asked for separately: a search with 0x10 drops a hidden directory
// (0x12), since 0x12 & 0x16 & ~0x10 leaves 0x02.
constexpr uint8_t kFilterBits = attr::kHidden | attr::kSystem | attr::kDirectory;

// Hidden, system and directory entries need their bit in the search
// attribute; read-only and archived files always come back.
bool Wanted(const DirEntry& e, uint8_t search_attr) { return (e.attr & kFilterBits & ~search_attr) == 0; }

// Low byte first: 0x1234 is stored as 34 12.
void PutWord(SearchState& s, size_t at, uint16_t v) {
  s[at] = v & 0xFF;
  s[at + 1] = v >> 8;
}
uint16_t GetWord(const SearchState& s, size_t at) { return s[at] | (s[at + 1] << 8); }
void PutLong(SearchState& s, size_t at, uint32_t v) {
  PutWord(s, at, v & 0xFFFF);
  PutWord(s, at + 2, v >> 16);
}
uint32_t GetLong(const SearchState& s, size_t at) {
  return GetWord(s, at) | (uint32_t{GetWord(s, at + 2)} << 16);
}

constexpr size_t kPatternAt = 1, kAttrAt = 12, kIndexAt = 13, kSlotAt = 15, kNumberAt = 17;

}  // namespace

// `files_owner_` is declared before `drive_`, so it is set first and destroyed last; the drive
// keeps a bare pointer to the host files and relies on that order.
DosState::DosState(const Profile& profile)
    : files_owner_(profile.files), drive_(profile.drive_root, files_owner_ ? *files_owner_ : SystemFiles()) {
  if (!profile.current_dir.empty()) ChangeDir(profile.current_dir);
}

DosState::~DosState() = default;

uint16_t DosState::ChangeDir(std::string_view path) {
  if (path.empty()) return error::kPathNotFound;
  DirPath dirs;
  if (const uint16_t e = ParseDirPath(path, current_dir, dirs)) return e;
  std::string host_dir;
  if (!drive_.FindDir(dirs, host_dir)) return error::kPathNotFound;
  // Reached after both checks, so a failed change leaves the old directory current.
  current_dir = JoinDirPath(dirs);
  return error::kNone;
}

uint16_t DosState::FindFirst(std::string_view path, uint8_t search_attr, SearchState& state,
                             DirEntry& found) {
  if (path.empty()) return error::kFileNotFound;
  ParsedPath p;
  if (const uint16_t e = ParsePath(path, current_dir, p)) return e;
  FcbName pattern;
  if (!FitName(p.name, true, pattern)) return error::kFileNotFound;
  // Slots are reused in turn: the 33rd search gets slot 0 and number 33, and evicts search 1. A
  // FindNext for search 1 then sees the wrong number and ends.
  const size_t slot = searches_made_ % kSearchSlots;
  Search& s = searches_[slot];
  // Cleared before the listing is read, so a failure below leaves the slot free with number 0.
  s = Search();
  if (!drive_.List(p.dirs, s.entries)) return error::kPathNotFound;
  if (p.name.empty()) s.entries.clear();        // a path ending in a backslash names no entry
  if (++searches_made_ == 0) ++searches_made_;  // number 0 marks a free slot
  s.number = searches_made_;
  state.fill(0);
  // This byte counts drives from A: = 1, hence 3 for C:.
  state[0] = kDriveC + 1;
  std::copy(pattern.begin(), pattern.end(), state.begin() + kPatternAt);
  state[kAttrAt] = search_attr;
  PutWord(state, kSlotAt, static_cast<uint16_t>(slot));
  PutLong(state, kNumberAt, s.number);
  return NextMatch(state, found);
}

uint16_t DosState::FindNext(SearchState& state, DirEntry& found) { return NextMatch(state, found); }

uint16_t DosState::NextMatch(SearchState& state, DirEntry& found) {
  const uint16_t slot = GetWord(state, kSlotAt);
  const uint32_t number = GetLong(state, kNumberAt);
  // The state comes back from the caller, so the slot is range-checked before it is used as an
  // index. Number 0 needs its own test because a zeroed state would otherwise match an unused
  // slot.
  if (slot >= kSearchSlots || number == 0 || searches_[slot].number != number) return error::kNoMoreFiles;
  Search& s = searches_[slot];
  FcbName pattern;
  std::copy(state.begin() + kPatternAt, state.begin() + kPatternAt + pattern.size(), pattern.begin());
  const uint8_t search_attr = state[kAttrAt];
  // Compared as a whole: the volume bit combined with others still searches normally.
  const bool label_only = search_attr == attr::kVolume;  // there is no volume label
  for (size_t i = GetWord(state, kIndexAt); i < s.entries.size() && !label_only; ++i) {
    const DirEntry& e = s.entries[i];
    if (!Wanted(e, search_attr) || !Matches(pattern, e.name)) continue;
    PutWord(state, kIndexAt, static_cast<uint16_t>(std::min<size_t>(i + 1, 0xFFFF)));
    found = e;
    return error::kNone;
  }
  // Frees the listing as soon as it is exhausted; a further FindNext with this state fails the
  // number check and gets the same code.
  s = Search();
  return error::kNoMoreFiles;
}

uint16_t DosState::OpenFile(std::string_view path, uint8_t mode, uint16_t& handle) {
  // The low three bits hold the access mode, 0 being read; higher bits are ignored, so 0x40 passes
  // and 0x42 is refused.
  if ((mode & 0x07) != 0) return error::kAccessDenied;  // nothing is ever written
  if (path.empty()) return error::kFileNotFound;
  ParsedPath p;
  if (const uint16_t e = ParsePath(path, current_dir, p)) return e;
  FcbName name;
  if (p.name.empty() || !FitName(p.name, false, name)) return error::kFileNotFound;
  std::vector<DirEntry> entries;
  std::string host_dir;
  if (!drive_.List(p.dirs, entries, &host_dir)) return error::kPathNotFound;
  // "." and ".." have no host name and so cannot be opened.
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const DirEntry& e) { return e.name == name && !e.host_name.empty(); });
  if (it == entries.end()) return error::kFileNotFound;
  if (it->attr & (attr::kDirectory | attr::kSystem)) return error::kAccessDenied;
  // The lowest free handle from 5 up is taken, which allows 15 open files.
  const auto free_slot = std::find(files_.begin() + kFirstFileHandle, files_.end(), nullptr);
  if (free_slot == files_.end()) return error::kTooManyOpenFiles;
  if (const uint16_t e = drive_.Open(drive_.JoinHost(host_dir, it->host_name), *free_slot)) return e;
  handle = static_cast<uint16_t>(free_slot - files_.begin());
  return error::kNone;
}

uint16_t DosState::ReadFile(uint16_t handle, uint8_t* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  // Entries 0-4 stay null because OpenFile starts at 5, so device handles are invalid here too.
  if (handle >= kHandles || !files_[handle]) return error::kInvalidHandle;
  size_t n = 0;
  const bool ok = files_[handle]->Read(buffer, count, n);
  done = static_cast<uint16_t>(n);
  return ok ? error::kNone : error::kAccessDenied;
}

uint16_t DosState::SeekFile(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position) {
  position = 0;
  if (handle >= kHandles || !files_[handle]) return error::kInvalidHandle;
  if (origin > 2) return error::kInvalidFunction;
  HostFile& file = *files_[handle];
  uint64_t base = 0;
  if ((origin == 1 && !file.Tell(base)) || (origin == 2 && !file.Size(base))) return error::kAccessDenied;
  // The cap on `base` keeps the sum from overflowing. With origin 2 and a size of 100, offset -10
  // gives 90, while -101 gives -1 and is refused below.
  const int64_t target = static_cast<int64_t>(std::min<uint64_t>(base, INT64_MAX / 2)) + offset;
  if (target < 0 || target > int64_t{UINT32_MAX}) return error::kInvalidFunction;
  if (!file.SeekTo(static_cast<uint64_t>(target))) return error::kAccessDenied;
  position = static_cast<uint32_t>(target);
  return error::kNone;
}

uint16_t DosState::CloseFile(uint16_t handle) {
  if (handle >= kHandles || !files_[handle]) return error::kInvalidHandle;
  files_[handle].reset();
  return error::kNone;
}

bool DosState::DiskFree(uint8_t drive_number, DiskFigures& out) const {
  // The parameter counts from A: = 1 but `default_drive` from A: = 0, so 3 becomes 2, which is C:.
  const uint8_t drive = drive_number == 0 ? default_drive : drive_number - 1;
  if (drive != kDriveC) return false;
  out = drive_.Disk();
  return true;
}

bool DosState::CurrentDirOf(uint8_t drive_number, std::string& out) const {
  const uint8_t drive = drive_number == 0 ? default_drive : drive_number - 1;
  if (drive != kDriveC) return false;
  out = current_dir;
  return true;
}

size_t DosState::OpenFileCount() const {
  return static_cast<size_t>(
      std::count_if(files_.begin(), files_.end(), [](const auto& f) { return f != nullptr; }));
}

}  // namespace qx415
