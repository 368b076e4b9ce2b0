#pragma once
// Files the visitor drops on the page: written into a folder of the
// in-memory file system that drive C: shows, read-only, under a name of
// their own (a second file of the same name gets " (2)" and so on).

#include <string>
#include <string_view>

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

// Makes the folder of dropped files when it is missing, so that drive C:
// shows it from the start; false with the reason in `error`.
bool MakeUploadFolder(const std::string& dir, std::string& error);

// Writes `size` bytes as a new read-only file in `dir` (made when missing).
UploadResult WriteUpload(const std::string& dir, std::string_view name, const void* data, size_t size);

}  // namespace qx415
