// Video BIOS, interrupt 10h, answering as the profile's adapter would.

#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>

namespace qx415 {

namespace {

bool IsEga(Adapter a) { return a == Adapter::kEgaColor || a == Adapter::kEgaMono; }

uint16_t CellOffset(const ScreenInfo& s, int row, int col) {
  return static_cast<uint16_t>((row * s.cols + col) * 2);
}

// The cursor's shape and place: AH = 01h, 02h, 03h. False for another
// function.
bool CursorFunction(Machine& m, Registers& r) {
  switch (r.ah()) {
    case 0x01:
      m.SetBda(bda::kCursorStartLine, r.ch());
      m.SetBda(bda::kCursorEndLine, r.cl());
      return true;
    case 0x02:
      if (r.bh() < 8) {
        m.SetBda(bda::kCursorCol + r.bh() * 2, r.dl());
        m.SetBda(bda::kCursorRow + r.bh() * 2, r.dh());
      }
      return true;
    case 0x03:  // the place of page BH's cursor in DH, DL; the shape in CH, CL
      r.set_dl(m.Bda(bda::kCursorCol + (r.bh() & 7) * 2));
      r.set_dh(m.Bda(bda::kCursorRow + (r.bh() & 7) * 2));
      r.set_ch(m.Bda(bda::kCursorStartLine));
      r.set_cl(m.Bda(bda::kCursorEndLine));
      return true;
    default: return false;
  }
}

// The character and attribute at the cursor, read or written CX times:
// AH = 08h, 09h, 0Ah. False for another function.
bool CharacterFunction(Memory& m, const ScreenInfo& s, Registers& r) {
  uint16_t off = CellOffset(s, s.cursor_row, s.cursor_col);
  switch (r.ah()) {
    case 0x08: r.ax = m.Word(s.segment, off); return true;
    case 0x09:
    case 0x0A:
      for (uint16_t i = 0; i < r.cx; ++i, off += 2) {
        m.SetByte(s.segment, off, r.al());
        if (r.ah() == 0x09) m.SetByte(s.segment, static_cast<uint16_t>(off + 1), r.bl());
      }
      return true;
    default: return false;
  }
}

struct CursorPlace {
  uint8_t row, col;
};

// Teletype output of `ch`, the bell aside: a printable character goes
// into the cell at the cursor, and the cursor moves on. Its new place
// has the row one past the last when the screen must scroll.
CursorPlace TeletypeStep(Memory& m, const ScreenInfo& s, uint8_t ch) {
  CursorPlace at{s.cursor_row, s.cursor_col};
  switch (ch) {
    case 0x08:
      if (at.col) --at.col;
      break;
    case 0x0A: ++at.row; break;
    case 0x0D: at.col = 0; break;
    default:
      m.SetByte(s.segment, CellOffset(s, at.row, at.col), ch);
      if (++at.col >= s.cols) {
        at.col = 0;
        ++at.row;
      }
  }
  return at;
}

// What the adapter says of itself: AH = 0Fh (the mode), 12h (the EGA's
// configuration, the VGA's and MCGA's video addressing), 1Ah (the
// display combination), 1Ch (the VGA's state buffer). An adapter without
// the function leaves the registers as they were.
void AdapterQuery(const Profile& p, const ScreenInfo& s, Registers& r) {
  const bool vga = p.adapter == Adapter::kVga, mcga = p.adapter == Adapter::kMcga;
  switch (r.ah()) {
    case 0x0F:
      r.set_al(s.mode);
      r.set_ah(static_cast<uint8_t>(s.cols));
      r.set_bh(0);
      return;
    case 0x12:
      if (r.bl() == 0x10 && (vga || IsEga(p.adapter))) {
        const bool mono_config = p.adapter == Adapter::kEgaMono || (vga && s.mode == 7);
        r.set_bh(mono_config ? 1 : 0);
        r.set_bl(3);  // 256 KiB
        r.set_ch(0);
        r.set_cl(mono_config ? 0x0B : 0x09);
      } else if (r.bl() == 0x32 && (vga || mcga)) {
        r.set_al(0x12);
      }
      return;
    case 0x1A:
      if (vga || mcga) {
        r.set_al(0x1A);
        r.bx = vga ? (s.mode == 7 ? 0x07 : 0x08) : 0x0B;
      }
      return;
    case 0x1C:
      if (vga) {
        r.set_al(0x1C);
        r.bx = 0x0C;
      }
      return;
    default: return;
  }
}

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

void Machine::VideoBios(Registers& r) {
  const ScreenInfo s = Screen();
  switch (r.ah()) {
    case 0x00: SetVideoMode(r.al() & 0x7F); return;
    case 0x06:
    case 0x07: VideoScroll(r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl()); return;
    case 0x0E: {  // teletype output
      if (r.al() == 0x07) return Beep();
      CursorPlace at = TeletypeStep(memory_, s, r.al());
      const auto last_row = static_cast<uint8_t>(s.rows - 1);
      if (at.row > last_row) {
        const uint8_t attr =
            memory_.Byte(s.segment, static_cast<uint16_t>(CellOffset(s, last_row, at.col) + 1));
        VideoScroll(true, 1, attr, 0, 0, last_row, static_cast<uint8_t>(s.cols - 1));
        at.row = last_row;
      }
      SetBda(bda::kCursorCol, at.col);
      SetBda(bda::kCursorRow, at.row);
      return;
    }
    default:
      if (!CursorFunction(*this, r) && !CharacterFunction(memory_, s, r)) AdapterQuery(profile_, s, r);
  }
}

}  // namespace qx415
