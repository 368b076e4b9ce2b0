// Video BIOS, interrupt 10h, answering as the profile's adapter would.

#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>

namespace qx415 {

namespace {
bool IsEga(Adapter a) { return a == Adapter::kEgaColor || a == Adapter::kEgaMono; }
}  // namespace

// Stores the mode and what follows from it in the BIOS data area, then blanks text memory. The
// screen is 25 rows here whatever the profile says; PowerOn raises the count afterwards.
void Machine::SetVideoMode(uint8_t mode) {
  const uint8_t cols = (mode == 0 || mode == 1) ? 40 : 80;
  SetBda(bda::kVideoMode, mode);
  SetBdaWord(bda::kScreenCols, cols);
  SetBdaWord(bda::kPageBytes, static_cast<uint16_t>(cols * 25 * 2));
  SetBdaWord(bda::kPageStart, 0);
  for (int page = 0; page < 8; ++page) SetBdaWord(bda::kCursorCol + page * 2, 0);
  SetBda(bda::kActivePage, 0);
  SetBdaWord(bda::kCrtcPort, mode == 7 ? 0x3B4 : 0x3D4);
  SetBda(bda::kScreenRowsLess1, 24);
  const bool mono = mode == 7;
  const bool ega_or_better =
      profile_.adapter == Adapter::kVga || IsEga(profile_.adapter) || profile_.adapter == Adapter::kMcga;
  SetBdaWord(bda::kCharHeight, mono ? 14 : (ega_or_better ? 16 : 8));
  SetBda(bda::kCursorEndLine, mono ? 12 : 7);    // cursor end line
  SetBda(bda::kCursorStartLine, mono ? 11 : 6);  // cursor start line
  const uint16_t seg = mono ? kMonoTextSegment : kColorTextSegment;
  // 0x0720 is a space in attribute 7; 0x4000 words cover the 32 KB from the segment's start.
  for (uint32_t i = 0; i < 0x4000; ++i) memory_.SetWord(seg, static_cast<uint16_t>(i * 2), 0x0720);
}

// Moves the window's rows by `lines` and fills the vacated ones with spaces in `attr`. Bounds are
// inclusive and cut to the screen, and a window that starts outside it draws nothing.
void Machine::VideoScroll(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                          uint8_t right) {
  const ScreenInfo s = Screen();
  if (right >= s.cols) right = static_cast<uint8_t>(s.cols - 1);
  if (bottom >= s.rows) bottom = static_cast<uint8_t>(s.rows - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero, or more lines than the window has, blanks the whole window.
  if (lines == 0 || lines > height) lines = static_cast<uint8_t>(height);
  auto cell = [&](int row, int col) { return static_cast<uint16_t>((row * s.cols + col) * 2); };
  for (int i = 0; i < height; ++i) {
    // Rows are taken in the direction that reads each source before it is overwritten. Up by 2 in
    // rows 0 to 4: 0, 1 and 2 take 2, 3 and 4, then 3 and 4 are blanked.
    const int row = up ? top + i : bottom - i;
    const int from = up ? row + lines : row - lines;
    const bool blank = up ? from > bottom : from < top;
    for (int col = left; col <= right; ++col) {
      const uint16_t w =
          blank ? static_cast<uint16_t>(0x20 | (attr << 8)) : memory_.Word(s.segment, cell(from, col));
      memory_.SetWord(s.segment, cell(row, col), w);
    }
  }
}

// Dispatches on AH, with s as the screen stood on entry. An adapter query that the profile's
// adapter lacks returns with the registers untouched, which is how a program tells adapters apart.
void Machine::VideoBios(Registers& r) {
  const ScreenInfo s = Screen();
  switch (r.ah()) {
    // Bit 7 is dropped, so the screen is cleared with or without it.
    case 0x00: SetVideoMode(r.al() & 0x7F); return;
    case 0x01:
      SetBda(bda::kCursorStartLine, r.ch());
      SetBda(bda::kCursorEndLine, r.cl());
      return;
    case 0x02:
      // Eight cursor pairs exist; a higher page would write past them.
      if (r.bh() < 8) {
        SetBda(bda::kCursorCol + r.bh() * 2, r.dl());
        SetBda(bda::kCursorRow + r.bh() * 2, r.dh());
      }
      return;
    case 0x03:
      r.dx = BdaWord(bda::kCursorCol + (r.bh() & 7) * 2);
      r.set_dl(Bda(bda::kCursorCol + (r.bh() & 7) * 2));
      r.set_dh(Bda(bda::kCursorRow + (r.bh() & 7) * 2));
      r.set_ch(Bda(bda::kCursorStartLine));
      r.set_cl(Bda(bda::kCursorEndLine));
      return;
    case 0x06:
    case 0x07: VideoScroll(r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl()); return;
    case 0x08: {
      const uint16_t w =
          memory_.Word(s.segment, static_cast<uint16_t>((s.cursor_row * s.cols + s.cursor_col) * 2));
      r.ax = w;
      return;
    }
    case 0x09:
    case 0x0A: {
      uint16_t off = static_cast<uint16_t>((s.cursor_row * s.cols + s.cursor_col) * 2);
      // The cursor stays put, and a long run carries on into the next row; 0Ah leaves the
      // attributes as they are.
      for (uint16_t i = 0; i < r.cx; ++i, off += 2) {
        memory_.SetByte(s.segment, off, r.al());
        if (r.ah() == 0x09) memory_.SetByte(s.segment, static_cast<uint16_t>(off + 1), r.bl());
      }
      return;
    }
    case 0x0E: {  // teletype output
      uint8_t row = s.cursor_row, col = s.cursor_col;
      switch (r.al()) {
        case 0x07: Beep(); return;
        case 0x08:
          if (col) --col;
          break;
        case 0x0A: ++row; break;
        case 0x0D: col = 0; break;
        default:
          memory_.SetByte(s.segment, static_cast<uint16_t>((row * s.cols + col) * 2), r.al());
          // At row 24, column 79 of an 80 by 25 screen, col wraps to 0 and row becomes 25, which
          // brings on the scroll below.
          if (++col >= s.cols) {
            col = 0;
            ++row;
          }
      }
      if (row >= s.rows) {
        // Read before the scroll: the new bottom line takes the attribute found in the cursor's
        // column of the old one.
        const uint8_t attr =
            memory_.Byte(s.segment, static_cast<uint16_t>(((s.rows - 1) * s.cols + col) * 2 + 1));
        VideoScroll(true, 1, attr, 0, 0, static_cast<uint8_t>(s.rows - 1), static_cast<uint8_t>(s.cols - 1));
        row = static_cast<uint8_t>(s.rows - 1);
      }
      SetBda(bda::kCursorCol, col);
      SetBda(bda::kCursorRow, row);
      return;
    }
    case 0x0F:
      r.set_al(s.mode);
      r.set_ah(static_cast<uint8_t>(s.cols));
      r.set_bh(0);
      return;
    case 0x12:
      if (r.bl() == 0x10 && (profile_.adapter == Adapter::kVga || IsEga(profile_.adapter))) {
        // A VGA's answer follows the current mode, an EGA's follows the adapter chosen in the
        // profile.
        const bool mono_config =
            profile_.adapter == Adapter::kEgaMono || (profile_.adapter == Adapter::kVga && s.mode == 7);
        r.set_bh(mono_config ? 1 : 0);
        r.set_bl(3);  // 256 KiB
        r.set_ch(0);
        r.set_cl(mono_config ? 0x0B : 0x09);
      } else if (r.bl() == 0x32 &&
                 (profile_.adapter == Adapter::kVga || profile_.adapter == Adapter::kMcga)) {
        r.set_al(0x12);
      }
      return;
    case 0x1A:
      if (profile_.adapter == Adapter::kVga || profile_.adapter == Adapter::kMcga) {
        // AL coming back as 1Ah tells the caller that the call is supported.
        r.set_al(0x1A);
        r.bx = profile_.adapter == Adapter::kVga ? (s.mode == 7 ? 0x07 : 0x08) : 0x0B;
      }
      return;
    case 0x1C:
      if (profile_.adapter == Adapter::kVga) {
        r.set_al(0x1C);
        r.bx = 0x0C;
      }
      return;
    default: return;
  }
}

}  // namespace qx415
