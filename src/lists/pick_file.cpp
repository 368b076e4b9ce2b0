#include <qx415/lists/pick_file.h>

#include <qx415/dosinfo/dos_services.h>
#include <qx415/dosinfo/heap_mark.h>
#include <qx415/lists/line_table.h>
#include <qx415/lists/list_window.h>
#include <qx415/lists/pad_file_name.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>

namespace qx415 {

namespace {

constexpr int16_t kPickerWidth = 16;
constexpr size_t kMaxDir = 67;
constexpr int16_t kNoMoreFiles = 18;
constexpr uint8_t kFilesOnly = AttrArchive;
constexpr uint8_t kWithDirectories = AttrDirectory;

struct Listing {
  LineTable Entries{};
  uint16_t Count = 0;
  bool CutShort = false;  // the table or the heap could take no more

  void Add(const std::string& Text) {
    if (!CutShort && !AddLine(Entries, Count, PadFileName(Text))) CutShort = true;
  }
};

// Matching files first, then the subdirectories with the parent among
// them, both in directory order. False when the directory cannot be read.
bool BuildListing(const std::string& Dir, const std::string& SearchMask, Listing& L) {
  L.Count = 0;
  L.CutShort = false;
  SearchRec s;
  FindFirst(Dir + SearchMask, kFilesOnly, s);
  if (DosError != 0 && DosError != kNoMoreFiles) return false;
  for (; DosError == 0 && !L.CutShort; FindNext(s)) L.Add(s.Name);
  FindFirst(Dir + "*.*", kWithDirectories, s);
  if (DosError != 0) return false;
  for (; DosError == 0 && !L.CutShort; FindNext(s))
    if (s.Attr == AttrDirectory && s.Name != ".") L.Add(s.Name + "\\");
  return true;
}

// Opens the window for a listing; an empty one still gets a row for the
// list window to say so.
void OpenPickerWindow(const Listing& L, int16_t Top, int16_t Left, int16_t MaxHeight, int16_t WinAttr,
                      int16_t FrameAttr, int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle,
                      int16_t Zoom) {
  const int rows = L.Count == 0 ? 1 : L.Count;
  const bool fits = rows <= MaxHeight - 2;
  const auto height = static_cast<int16_t>(fits ? rows + 2 : MaxHeight);
  OpenWindow(Top, Left, height, kPickerWidth, WinAttr, FrameAttr, FrameStyle, ShadowAttr, ShadowStyle, Zoom);
  if (L.CutShort)
    TitleWindow(5, FrameAttr, kCutShortTitle);
  else if (!fits)
    TitleWindow(5, FrameAttr, kMoreTitle);
}

bool NamesDirectory(const std::string& Path) { return !Path.empty() && Path.back() == '\\'; }

// A directory path longer than DOS can name cannot be listed: cut short
// it would name entries of the directory above. Expansion cuts at 79, so
// a path that lost its backslash there is too long as well.
bool FitsDosDirectory(const std::string& Path) { return NamesDirectory(Path) && Path.size() <= kMaxDir; }

}  // namespace

std::string PickFile(const std::string& Mask, int16_t Top, int16_t Left, int16_t Height, int16_t WinAttr,
                     int16_t FrameAttr, int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle,
                     int16_t Zoom, uint8_t BarAttr) {
  std::string dir, name, ext;
  FSplit(FExpand(Mask), dir, name, ext);
  const std::string search_mask = name + ext;
  Mark(HeapMark);
  Listing listing;
  std::string result;
  for (;;) {
    if (!BuildListing(dir, search_mask, listing)) break;
    OpenPickerWindow(listing, Top, Left, Height, WinAttr, FrameAttr, FrameStyle, ShadowAttr, ShadowStyle,
                     Zoom);
    const uint16_t chosen = ListWindow(listing.Entries, listing.Count, 1, BarAttr);
    CloseWindow();
    if (chosen == 0) break;
    const std::string entry = LineText(listing.Entries[chosen]);
    const std::string path = FExpand(dir + entry);
    if (!NamesDirectory(entry)) {
      result = path;
      break;
    }
    if (!FitsDosDirectory(path)) break;
    dir = path;
  }
  Release(HeapMark);
  return result;
}

bool FileExists(const std::string& Name) {
  SearchRec s;
  FindFirst(Name, kFilesOnly, s);
  return DosError == 0;
}

}  // namespace qx415
