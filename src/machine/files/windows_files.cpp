// The host's files through Windows' wide-character API. Paths are the
// host's ("C:\Users\me", "\\server\share\docs"), names UTF-8 here and
// UTF-16 to Windows, compared without case as Windows does. Devices
// behind reserved names (CON, NUL, COM1, ...) are never opened, and a
// symbolic link or junction counts only where it leads inside the drive's
// root: elsewhere it is as good as missing. Everything is opened for
// reading only.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <string_view>
#include <vector>

#include <qx415/machine/host_files.h>
#include "machine/files/windows_text.h"

namespace qx415 {

namespace {

using files::Narrow;
using files::Wide;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A name Windows gives to a device in every folder: CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9 and the console's own, with any extension and
// trailing blanks.
bool IsReservedName(std::wstring_view name) {
  // Cut at the first dot, so "nul.tar.gz" is tested as "nul". Without a dot, find gives npos and
  // min keeps the whole name.
  name = name.substr(0, std::min(name.find(L'.'), name.size()));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  std::wstring upper(name);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
    if (upper == device) return true;
  // Exactly four characters with a digit from 1 to 9: COM1 is reserved, COM0 and COM10 are not.
  return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) && upper[3] >= L'1' &&
         upper[3] <= L'9';
}

// Empty when the path ends in a separator, and an empty name is not a reserved one.
std::wstring_view LastName(std::wstring_view path) {
  size_t i = path.size();
  while (i > 0 && !IsSeparator(path[i - 1])) --i;
  return path.substr(i);
}

// SYSTEMTIME holds the full year and counts months from 1, so the fields pass over unchanged. When
// a conversion fails `out` is left alone, and Fill records that there is no time.
bool LocalTime(const FILETIME& utc, HostTime& out) {
  FILETIME local;
  SYSTEMTIME t;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return false;
  out = HostTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  return true;
}

// Closes the handle when it goes out of scope, whichever way the function returns. CreateFileW
// reports failure as INVALID_HANDLE_VALUE, not as null, hence that test.
struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

// Where an open handle really is, links and junctions resolved, in the
// plain form ("C:\dir", "\\server\share\dir").
std::wstring FinalPath(HANDLE h) {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    // When the path fits, the result is its length without the terminating zero; when it does not,
    // the size needed. So n below the buffer's size is success. The loop asks again after growing,
    // since the path may have changed in between.
    const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::wstring();
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(n + 1);
  }
  // This prefix begins with the plain one below, so it has to be tested first.
  // "\\?\UNC\server\share" loses 8 characters and gets two backslashes back; "\\?\C:\dir" loses 4.
  if (buf.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + buf.substr(8);
  if (buf.starts_with(L"\\\\?\\")) return buf.substr(4);
  return buf;
}

// Compares UTF-16 units by Windows' own upper-case table, not by the user's language. The lengths
// are passed because a view need not end in a zero.
bool SameText(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

// `path` is `root` or inside it.
bool Inside(std::wstring_view path, std::wstring_view root) {
  while (!root.empty() && IsSeparator(root.back())) root.remove_suffix(1);
  // The root has lost its closing separators by now, so "C:\" is compared as "C:".
  if (path.size() < root.size() || !SameText(path.substr(0, root.size()), root)) return false;
  // The match must end at a name's end: with root "C:\DOCS", "C:\docs\a" is inside and "C:\DOCS2"
  // is not, because a 2 follows the matched part.
  return path.size() == root.size() || IsSeparator(path[root.size()]);
}

// Opens `path` to look at it (not to read it), following links and
// junctions: folders need backup semantics to be opened at all.
HANDLE OpenToLookAt(const std::wstring& path) {
  // Asking for attributes alone needs fewer rights than reading, and the sharing flags let other
  // programs go on reading, writing or deleting.
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Folders are tested first, and size is set for files alone. The name is left to the caller.
void Fill(DWORD attributes, uint64_t size, const FILETIME& written, HostEntry& e) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    e.kind = HostKind::kDirectory;
  } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
    e.kind = HostKind::kOther;
  } else {
    e.kind = HostKind::kFile;
    e.size = size;
  }
  e.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  e.hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  e.has_time = LocalTime(written, e.modified);
}

// What a link or junction leads to, when that lies inside `root`.
HostEntry Resolve(const std::wstring& path, const std::wstring& root) {
  // Each early return gives this untouched entry, which stands for a missing one.
  HostEntry e;
  Handle h(OpenToLookAt(path));
  BY_HANDLE_FILE_INFORMATION info;
  if (!h.ok() || !GetFileInformationByHandle(h.h, &info)) return e;
  // The comparison is of text, so `root` must be in the form FinalPath gives, as Canonical returns
  // it. With an empty root no link is followed.
  if (root.empty() || !Inside(FinalPath(h.h), root)) return e;
  // These figures come from the open handle, so they describe the link's target and not the link.
  Fill(info.dwFileAttributes, (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow, info.ftLastWriteTime,
       e);
  return e;
}

HostEntry StatWide(const std::wstring& path, const std::wstring& root) {
  HostEntry e;
  if (path.empty()) return e;
  // Tested before Windows is asked about the path, so that a device is not reached by its name.
  if (IsReservedName(LastName(path))) {
    e.kind = HostKind::kOther;
    return e;
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return e;
  // The attributes are those of the link itself, so the target has to be looked up through a
  // handle.
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return Resolve(path, root);
  Fill(data.dwFileAttributes, (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow, data.ftLastWriteTime,
       e);
  return e;
}

// A root such as "C:\" already ends in a separator and gets no second one.
std::wstring JoinWide(const std::wstring& dir, const std::wstring& name) {
  if (!dir.empty() && IsSeparator(dir.back())) return dir + name;
  return dir + L"\\" + name;
}

// Owns the handle from construction on and closes it once; copying is barred because two owners
// would both close it.
class WindowsFile final : public HostFile {
 public:
  explicit WindowsFile(HANDLE h) : h_(h) {}
  ~WindowsFile() override { CloseHandle(h_); }
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  bool Read(uint8_t* buffer, size_t count, size_t& done) override {
    done = 0;
    while (done < count) {
      // ReadFile takes a 32-bit count, so large requests go in parts of at most 1 GiB. Cast
      // directly, a count of 4 GiB would become 0 and look like the end of the file.
      const DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
      DWORD n = 0;
      if (!ReadFile(h_, buffer + done, want, &n, nullptr)) return false;
      // Success with zero bytes is the end of the file, so a short `done` with true means that no
      // more was there.
      if (n == 0) break;
      done += n;
    }
    return true;
  }
  bool Tell(uint64_t& position) override {
    LARGE_INTEGER zero{}, at{};
    // Moving by zero from the current place changes nothing and reports where that is.
    if (!SetFilePointerEx(h_, zero, &at, FILE_CURRENT)) return false;
    position = static_cast<uint64_t>(at.QuadPart);
    return true;
  }
  bool Size(uint64_t& size) override {
    LARGE_INTEGER n{};
    if (!GetFileSizeEx(h_, &n)) return false;
    size = static_cast<uint64_t>(n.QuadPart);
    return true;
  }
  bool SeekTo(uint64_t position) override {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(position);
    return SetFilePointerEx(h_, to, nullptr, FILE_BEGIN) != 0;
  }

 private:
  HANDLE h_;
};

class WindowsFiles final : public HostFiles {
 public:
  // Turns a folder's path into its full form with links resolved, the form Inside needs for a
  // root. Files, missing paths and folders that cannot be opened give an empty string.
  std::string Canonical(const std::string& path) override {
    const std::wstring full = FullPath(Wide(path));
    if (full.empty()) return std::string();
    Handle h(OpenToLookAt(full));
    BY_HANDLE_FILE_INFORMATION info;
    if (!h.ok() || !GetFileInformationByHandle(h.h, &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return std::string();
    std::wstring real = FinalPath(h.h);
    // Not every volume has a path in this form; the unresolved full path then has to do.
    if (real.empty()) real = full;
    // A drive's root keeps its backslash ("C:\"); other folders have none.
    if (real.size() == 2 && real[1] == L':') real += L'\\';
    return Narrow(real);
  }

  bool List(const std::string& root, const std::string& dir, bool details,
            std::vector<HostEntry>& out) override {
    out.clear();
    const std::wstring wdir = Wide(dir);
    if (wdir.empty()) return false;
    WIN32_FIND_DATAW found;
    // The basic level leaves out the short 8.3 names, which are not used here, and the large fetch
    // takes more entries in one call.
    HANDLE find = FindFirstFileExW(JoinWide(wdir, L"*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // Other folders list at least "." and "..". A folder that does not exist gives
    // ERROR_PATH_NOT_FOUND instead, and so false.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty drive's root
    const std::wstring wroot = Wide(root);
    do {
      const std::wstring_view name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      std::string utf8;
      // A name that Narrow cannot turn into UTF-8 is left out of the listing.
      if (!Narrow(name, utf8)) continue;
      HostEntry& e = out.emplace_back();
      if (details) e = Describe(found, wdir, wroot);
      // Set after Describe, whose result replaces the whole entry.
      e.name = std::move(utf8);
    } while (FindNextFileW(find, &found));
    // Search handles are closed by FindClose, not CloseHandle, so Handle cannot hold this one.
    FindClose(find);
    return true;
  }

  HostEntry Stat(const std::string& root, const std::string& path) override {
    return StatWide(Wide(path), Wide(root));
  }

  // Names are tested before the opening, kind and place after it, on the handle itself. `file` is
  // set only once everything has passed.
  OpenResult Open(const std::string& root, const std::string& path,
                  std::unique_ptr<HostFile>& file) override {
    const std::wstring wpath = Wide(path);
    if (wpath.empty()) return OpenResult::kNotFound;
    if (IsReservedName(LastName(wpath))) return OpenResult::kRefused;
    // Without backup semantics a folder fails to open here and is reported as refused.
    HANDLE h =
        CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // Read at once, because a further call to Windows could overwrite it.
      const DWORD why = GetLastError();
      return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? OpenResult::kNotFound
                                                                        : OpenResult::kRefused;
    }
    // From here on the object owns the handle, so the refusals below close it by returning.
    auto opened = std::make_unique<WindowsFile>(h);
    BY_HANDLE_FILE_INFORMATION info;
    // Pipes and character devices can be opened under ordinary-looking paths; only disk files go
    // on.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return OpenResult::kRefused;
    // Links were followed by the opening, so this tests where the file really is. One outside the
    // root is reported as missing, as Resolve does. An empty root skips the test.
    if (!root.empty() && !Inside(FinalPath(h), Wide(root))) return OpenResult::kNotFound;
    file = std::move(opened);
    return OpenResult::kOpened;
  }

  std::string CurrentDirectory() override {
    // The first call gives the size with the terminating zero, the second the length without it.
    // If the second result is not smaller than the buffer, the directory changed to a longer one
    // in between.
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return std::string();
    std::wstring buf(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, buf.data());
    if (got == 0 || got >= n) return std::string();
    buf.resize(got);
    return Narrow(buf);
  }

  bool Space(const std::string& dir, HostSpace& out) override {
    ULARGE_INTEGER avail{}, total{}, free{};
    if (!GetDiskFreeSpaceExW(Wide(dir).c_str(), &avail, &total, &free)) return false;
    out.total_bytes = total.QuadPart;
    // The figure for the calling user, which a disk quota can make smaller than the volume's free
    // space.
    out.free_bytes = avail.QuadPart;
    return true;
  }

  std::string DirectoryProblem(const std::string& path) override {
    const std::wstring wpath = Wide(path);
    const DWORD attributes = wpath.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wpath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD why = GetLastError();
      if (why == ERROR_ACCESS_DENIED) return "Permission denied";
      return "No such file or directory";
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "not a directory";
    // Attributes can be readable where the folder itself is not; Canonical tries to open it.
    if (Canonical(path).empty()) return "cannot be opened";
    return std::string();
  }

  std::string Join(const std::string& dir, const std::string& name) const override {
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) return dir + name;
    return dir + "\\" + name;
  }

  // Takes two forms: "C:\a\b" gives root "C:\" with a and b, "\\server\share\docs" gives root
  // "\\server\share\" with docs. Others, such as "C:a" or "\a", are not absolute and give false.
  bool Split(const std::string& path, std::string& root, std::vector<std::string>& names) const override {
    names.clear();
    size_t i = 0;
    auto sep = [&](size_t at) { return at < path.size() && (path[at] == '\\' || path[at] == '/'); };
    if (path.size() >= 3 && path[1] == ':' && sep(2) && std::isalpha(static_cast<unsigned char>(path[0]))) {
      // The separator is written anew, so "C:/a" also gets the root "C:\".
      root = path.substr(0, 2) + "\\";
      i = 3;
    } else if (sep(0) && sep(1)) {  // \\server\share
      size_t server_end = 2;
      while (server_end < path.size() && !sep(server_end)) ++server_end;
      size_t share_end = server_end + 1;
      while (share_end < path.size() && !sep(share_end)) ++share_end;
      // Refuses an empty server, a missing share and an empty share. For "\\srv" server_end is 5,
      // the path's size, so share_end becomes 6 and lies past the end.
      if (server_end == 2 || share_end > path.size() || share_end == server_end + 1) return false;
      root = path.substr(0, share_end) + "\\";
      // When the path ends with the share, this lies past its end and the loop below finds no
      // names.
      i = share_end + 1;
    } else {
      return false;
    }
    while (i < path.size()) {
      size_t j = i;
      while (j < path.size() && !sep(j)) ++j;
      // Doubled and closing separators leave empty pieces, which are dropped.
      if (j > i) names.push_back(path.substr(i, j - i));
      i = j + 1;
    }
    return true;
  }

  bool SameName(const std::string& a, const std::string& b) const override {
    return SameText(Wide(a), Wide(b));
  }

 private:
  // Completes a relative path from the current directory and works out "." and ".." in the text;
  // the path need not exist. The size is asked for first, as in CurrentDirectory.
  static std::wstring FullPath(const std::wstring& path) {
    if (path.empty()) return path;
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return std::wstring();
    std::wstring buf(n, L'\0');
    const DWORD got = GetFullPathNameW(path.c_str(), n, buf.data(), nullptr);
    if (got == 0 || got >= n) return std::wstring();
    buf.resize(got);
    return buf;
  }

  // A folder's entry from its listing: what the listing says, except for
  // reserved names and links or junctions, which are looked at apart.
  static HostEntry Describe(const WIN32_FIND_DATAW& found, const std::wstring& dir,
                            const std::wstring& root) {
    HostEntry e;
    if (IsReservedName(found.cFileName)) {
      e.kind = HostKind::kOther;
      return e;
    }
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      e = Resolve(JoinWide(dir, found.cFileName), root);
      // Resolve reports the target's flags, so the link's own hidden flag is added: either one
      // hides the entry.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) e.hidden = true;
      return e;
    }
    Fill(found.dwFileAttributes, (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow,
         found.ftLastWriteTime, e);
    return e;
  }
};

}  // namespace

HostFiles& SystemFiles() {
  // Built on the first call and kept until the program ends; callers share it and must not delete
  // it.
  static WindowsFiles files;
  return files;
}

}  // namespace qx415
