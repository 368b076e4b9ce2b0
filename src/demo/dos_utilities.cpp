/*
 * Shows two pages in one window: an explanation, then figures on the drive, directory and memory.
 * Both go through the console layer, whose cursor moves on with each write, so the order of the
 * calls is the order on the screen. A key press separates the pages and another closes the window.
 */
#include "demo/dos_utilities.h"

#include <cstdint>
#include <string>

#include <qx415/dosinfo/dos_info.h>
#include <qx415/dosinfo/dos_services.h>
#include <qx415/lists/pad_file_name.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include "demo/press_any_key.h"

namespace qx415 {

namespace {

constexpr int16_t kFigureWidth = 20;

const char* const kExplanation[] = {
    "      The following is a sampling of the DOS functions available",
    "      in QX415.  For a better understanding of how to use the",
    "      information returned by these functions consult any of the",
    "      reference books on DOS interrupts.  You must have a good",
    "      understanding of DOS interrupts to take full advantage of",
    "      these utilities.",
};

void WriteLine(const std::string& S) {
  ConsoleWrite(S);
  ConsoleNewLine();
}

// The labels passed in are all 22 characters long, so with the 20-column figure the numbers end in
// the same column, 42.
void WriteFigure(const std::string& Label, int32_t Value) {
  ConsoleWrite(Label);
  ConsoleWrite(Value, kFigureWidth);
  ConsoleNewLine();
}

void ShowExplanation() {
  for (int i = 0; i < 3; ++i) ConsoleNewLine();
  for (const char* line : kExplanation) WriteLine(line);
}

// Ordinary files of the current directory, 13 columns each; the console
// wraps them six to a row and scrolls when they pass the bottom.
void WriteFileNames() {
  SearchRec s;
  // DosError carries the result of each search step, so a first search that finds nothing writes
  // no names.
  for (FindFirst("*.*", AttrArchive, s); DosError == 0; FindNext(s)) ConsoleWrite(PadFileName(s.Name) + " ");
}

std::string VersionText(uint16_t Version) {
  // The low byte is the major version and the high byte the minor: 1E03h gives "3.30". The minor
  // part is not padded, so 0003h gives "3.0".
  return std::to_string(Version & 0xFF) + "." + std::to_string(Version >> 8);
}

void ShowFigures() {
  WriteLine(" THE DEFAULT DRIVE IS " + DefaultDrive());
  ConsoleNewLine();
  WriteLine(" THE CURRENT DIRECTORY PATH IS " + CurrentDir());
  ConsoleNewLine();
  WriteLine(" FILES in THIS DIRECTORY ARE:");
  ConsoleNewLine();
  WriteFileNames();
  // This ends the row of names; the next call leaves a blank line.
  ConsoleNewLine();
  ConsoleNewLine();
  WriteLine(" THE CURRENT DOS VERSION IS " + VersionText(DosVersion()));
  WriteFigure(" CURRENT DISK SIZE    ", DiskSize(0));
  WriteFigure(" DISK SPACE AVAILABLE ", DiskFree(0));
  WriteFigure(" CONV MEMORY SIZE     ", MemorySize());
  WriteFigure(" AVAILABLE MEMORY     ", MemAvail());
}

}  // namespace

void ShowDosUtilities() {
  const int16_t attr = MakeAttr(7, 1);
  OpenWindow(1, 1, 24, 80, attr, attr, 0, 0, 0, 0);
  ShowExplanation();
  PressAnyKey();
  ClearWindow();
  SetCursor(1, 1);
  ShowFigures();
  PressAnyKey();
  CloseWindow();
}

}  // namespace qx415
