#include "demo/list_file.h"

#include <cstdint>
#include <string>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/dosinfo/heap_mark.h>
#include <qx415/dosinfo/text_file.h>
#include <qx415/entry/field_editor.h>
#include <qx415/entry/upper_case_input.h>
#include <qx415/lists/line_table.h>
#include <qx415/lists/list_window.h>
#include <qx415/lists/pick_file.h>
#include <qx415/screen/adapter.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "demo/press_any_key.h"

namespace qx415 {

namespace {

constexpr int16_t kNameWidth = 20;
constexpr int16_t kBottomCentre = 5;

// Gives false when the user pressed Esc in the field.
bool AskForName(std::string& Name) {
  OpenWindow(10, 20, 7, 41, 0x70, 0x71, 2, 0x07, 1, 0);
  TitleWindow(kBottomCentre, 0x71, " Press Enter for Directory ");
  CenterWin(2, "Enter a Text File Name to Display");
  UpperCaseInput = true;
  CursorNormal();
  int16_t exit_code = 0;
  Name.clear();
  EditField(4, 10, Name, 'S', kNameWidth, 0, exit_code, 0x1F, 0x70);
  CursorHidden();
  UpperCaseInput = false;
  CloseWindow();
  return exit_code != 0;
}

bool FieldLeftEmpty(const std::string& Name) { return Name.empty() || Name[0] == ' '; }

// A title at the top right starts left of the screen when it is longer
// than 78 characters. The field's trailing blanks go first, then leading
// characters of the path, so that the file's own name stays whole.
std::string ViewerTitle(std::string Path) {
  constexpr size_t kMaxTitle = 78;
  while (Path.size() > kMaxTitle && Path.back() == ' ') Path.pop_back();
  if (Path.size() > kMaxTitle) Path.erase(0, Path.size() - kMaxTitle);
  return Path;
}

// A file this large takes a while to read, and the viewer says it is
// reading meanwhile. DOS gives sizes up to 2 GB; larger files give that.
bool TakesLongToRead(const std::string& Name) {
  SearchRec s;
  FindFirst(Name, AttrArchive, s);
  return DosError == 0 && s.Size >= kLongReadBytes;
}

void OpenReadingWindow() {
  OpenWindow(11, 20, 5, 41, 0x70, 0x71, 2, 0x07, 1, 0);
  CenterWin(2, kReadingFile);
}

void ShowError(const char* Message) {
  OpenWindow(10, 20, 5, 40, 0x4F, 0x4F, 2, 0x07, 1, 0);
  CenterWin(2, Message);
  PressAnyKey();
  CloseWindow();
}

// A line longer than the list's width shows as two list lines; anything
// past twice the width is not shown.
void AddFileLine(FileLines& F, const std::string& Line) {
  if (!AddLine(F.Lines, F.Count, Line.substr(0, kMaxLineLength))) {
    F.CutShort = true;
  } else if (Line.size() > kMaxLineLength &&
             !AddLine(F.Lines, F.Count, Line.substr(kMaxLineLength, kMaxLineLength))) {
    F.CutShort = true;
  }
}

void ShowLines(const FileLines& F, const std::string& Title) {
  OpenWindow(1, 1, 25, 80, 0x07, 0x1F, 0, 0, 0, 0);
  TitleWindow(1, 0x1F, "LIST DEMO");
  TitleWindow(3, 0x1F, Title);
  TitleWindow(kBottomCentre, 0x1F, F.CutShort ? kViewerCutShort : kViewerHelp);
  ListWindow(F.Lines, F.Count, 1, 0x70);
  CloseWindow();
}

}  // namespace

void ReadFileLines(TextFile& File, FileLines& F) {
  do {
    std::string line;
    ReadLn(File, line);
    if (IOResult() != 0)
      F.ReadFailed = true;
    else
      AddFileLine(F, line);
  } while (!F.CutShort && !Eof(File));
}

void ShowListFile() {
  std::string name;
  if (!AskForName(name)) return;
  if (FieldLeftEmpty(name)) name = PickFile("*.*", 5, 10, 17, 0x71, 0x71, 2, 0x07, 1, 0, 0x17);
  if (name.empty()) return;
  if (!FileExists(name)) return ShowError(kFileNotFound);
  const bool long_read = TakesLongToRead(name);

  TextFile file;
  Assign(file, name);
  Reset(file);
  if (IOResult() != 0) return ShowError(kFileUnreadable);
  // Its save buffer is taken before the mark: closing it leaves the heap
  // as the release will expect it.
  if (long_read) OpenReadingWindow();
  Mark(HeapMark);
  FileLines lines;
  ReadFileLines(file, lines);
  if (long_read) CloseWindow();
  Close(file);
  IOResult();
  // A file read only in part is not shown as if it were whole.
  if (lines.ReadFailed) {
    Release(HeapMark);
    return ShowError(kFileUnreadable);
  }
  ShowLines(lines, ViewerTitle(FExpand(name)));
  Release(HeapMark);
}

}  // namespace qx415
