#pragma once
// Files the visitor drops on the page: kept in a folder of the in-memory
// drive that drive C: shows, read-only, under a name of their own (a
// second file of the same name gets " (2)" and so on). The naming is
// apart from the storage.

#include <string>
#include <string_view>

#include <qx415/machine/memory_files.h>

namespace qx415 {

struct UploadResult {
  bool ok = false;
  std::string host_path;  // where it was written
  std::string dos_name;   // the name drive C: shows for it, "" if unknown
  std::string error;      // why it was not written
};

// A file name the file system takes: the last part of `name` without
// control characters; "upload" when nothing is left.
std::string UploadFileName(std::string_view name);

// `name` as the `n`th file of that name: "a.txt", "a (2).txt", ...
std::string WithCopyNumber(const std::string& name, int n);

// Makes the folder of dropped files in `drive` when it is missing, so that
// drive C: shows it from the start; false with the reason in `error`.
bool MakeUploadFolder(MemoryFiles& drive, const std::string& dir, std::string& error);

// Keeps `size` bytes as a new read-only file in folder `dir` of `drive`
// (made when missing), stamped with the time now.
UploadResult WriteUpload(MemoryFiles& drive, const std::string& dir, std::string_view name, const void* data,
                         size_t size);

}  // namespace qx415
