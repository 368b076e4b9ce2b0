#pragma once
// The List / File Window demonstration: asks for a text file (or offers
// the directory picker), reads it and shows it in a full-screen list.

namespace qx415 {

// Bottom titles of the viewer.
inline constexpr const char* kViewerHelp = "Direction Keys to Change Location - Esc or Return to End";
inline constexpr const char* kViewerCutShort =
    "Only the First 2000 Lines Are Shown - Esc or Return to End";

// Texts of the error window.
inline constexpr const char* kFileNotFound = "FILE NOT FOUND - PROCEDURE ABORTED!";
inline constexpr const char* kFileUnreadable = "CANNOT READ FILE - PROCEDURE ABORTED!";

void ShowListFile();

}  // namespace qx415
