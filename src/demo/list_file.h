#pragma once
// The List / File Window demonstration: asks for a text file (or offers
// the directory picker), reads it and shows it in a full-screen list.

#include <cstdint>

#include <qx415/dosinfo/text_file.h>
#include <qx415/lists/line_table.h>

namespace qx415 {

// Bottom titles of the viewer.
inline constexpr const char* kViewerHelp = "Direction Keys to Change Location - Esc or Return to End";
inline constexpr const char* kViewerCutShort = "Only the First 2000 Lines Are Shown - Esc or Return to End";

// Texts of the error window.
inline constexpr const char* kFileNotFound = "FILE NOT FOUND - PROCEDURE ABORTED!";
inline constexpr const char* kFileUnreadable = "CANNOT READ FILE - PROCEDURE ABORTED!";

// What shows while a large file is read, and from what size on.
inline constexpr const char* kReadingFile = "Reading the File - Please Wait";
inline constexpr int32_t kLongReadBytes = int32_t{16} << 20;

// A text file as the viewer shows it: one heap block per list line.
struct FileLines {
  LineTable Lines{};
  uint16_t Count = 0;
  bool CutShort = false;  // the table or the heap could take no more
  bool ReadFailed = false;
};

// Reads the open file into F until its end, or until the table or the
// heap can take no more lines.
void ReadFileLines(TextFile& File, FileLines& F);

void ShowListFile();

}  // namespace qx415
