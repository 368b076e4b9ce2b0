#pragma once
// Reading a text file line by line, over the DOS handle services (open
// 3Dh, read 3Fh, close 3Eh) with a buffer of the record's own, filled a
// block at a time. A line ends at a carriage return, and a line feed
// right after it is skipped; a line feed on its own also ends a line, as
// host text files end their lines that way. A longer line than 255 gives
// its first 255 characters and the rest up to the line end is skipped,
// a block at a time. Ctrl-Z ends the data.
//
// Host text files are UTF-8: a file that is valid UTF-8 and not plain
// ASCII (judged on its first megabyte) is read as such and handed over in
// code page 437, one character a byte, a byte-order mark at its start
// dropped; a character the PC lacks, or one the end of the file cuts
// short, becomes "?". Any other file is read byte for byte. Lengths count
// characters as they are handed over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qx415 {

/// Bytes the text file record reads from DOS at a time: the size of its
/// buffer, and of each DOS read it makes (so a file is read in blocks of
/// this size however short its lines).
constexpr size_t kTextBufferSize = 16384;

struct TextFile {
  std::string Name;  // as assigned; its first 79 characters are opened
  uint16_t Handle = 0;
  bool IsOpen = false;
  bool NoMoreData = false;  // the file is used up, or a read failed
  bool Utf8 = false;        // the file is read as UTF-8
  uint16_t BufPos = 0;
  uint16_t BufEnd = 0;
  std::array<uint8_t, kTextBufferSize> Buffer{};
};

// Error codes of the text runtime beside the DOS ones.
constexpr int16_t kFileNotOpen = 103;

void Assign(TextFile& F, const std::string& Name);
// Opens the file for reading (closing it first if it was open).
void Reset(TextFile& F);
// Reads one line of at most 255 characters; at the end, an empty line.
void ReadLn(TextFile& F, std::string& S);
// True at the end of the data or before a Ctrl-Z; true as well when the
// file is not open, so that a reading loop always ends.
bool Eof(TextFile& F);
void Close(TextFile& F);

// The error code of the last of these calls (0 = none), cleared once read.
int16_t IOResult();

}  // namespace qx415
