#pragma once
// Files the visitor drops on the page or picks with its file chooser. The
// naming is apart from the storing: UploadDosName picks the DOS name a
// file gets among the names a folder already shows (its own name when
// that is a valid 8.3 name, a short alias otherwise, never one taken);
// WriteUpload keeps the bytes under that name in a folder of the
// in-memory drive that drive C: shows, read-only, so that the name the
// page reports is the name the program finds, whatever the name's length
// or characters.

#include <set>
#include <string>
#include <string_view>

#include <qx415/machine/memory_files.h>

namespace qx415 {

struct UploadResult {
  bool ok = false;
  std::string host_path;  // where it was kept
  std::string dos_name;   // the name drive C: shows for it, in UTF-8
  std::string error;      // why it was not kept
};

// A visitor's file name as the browser gives it, made safe to name a
// file by: the last part of `name` without control characters; "upload"
// when nothing is left.
std::string UploadFileName(std::string_view name);

// The DOS name for an upload named `name` (UTF-8, any length) in a folder
// whose entries show `taken` (upper-case DOS names): the name itself in
// upper case when it is a valid 8.3 name that is free, else the first
// free alias ("My notes.txt" gives "MYNOTE~1.TXT", a name of Chinese
// characters "~1.TXT"), in code page 437. Empty only when every alias is
// taken.
std::string UploadDosName(std::string_view name, const std::set<std::string>& taken);

// Makes the folder of uploads in `drive` when it is missing, so that
// drive C: shows it from the start; false with the reason in `error`.
bool MakeUploadFolder(MemoryFiles& drive, const std::string& dir, std::string& error);

// Keeps `size` bytes as a new read-only file in folder `dir` of `drive`
// (made when missing), stamped with the time now, under the DOS name
// UploadDosName gives among the names the folder's entries show now.
UploadResult WriteUpload(MemoryFiles& drive, const std::string& dir, std::string_view name, const void* data,
                         size_t size);

}  // namespace qx415
