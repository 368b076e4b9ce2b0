/*
 * Reads and writes the cells of the text screen directly in video memory. Most operations take
 * 1-based rows and columns and turn them into byte offsets; ScreenBase supplies the segment,
 * status port and width afresh on each call, so a mode change is picked up by the next one.
 * Strings and rectangles are moved in bursts, one for a string and one for each row of a
 * rectangle, each beginning at a retrace.
 */
#include <qx415/machine/bios_data_area.h>
#include <qx415/screen/cells.h>

#include <qx415/machine/machine.h>

namespace qx415 {

namespace {

// A cell is two bytes, the character and then its attribute. Row 2, column 3 of an 80-column
// screen is therefore at (1 * 80 + 2) * 2 = 164.
uint16_t CellOffset(int16_t row, int16_t col, uint16_t width) {
  return static_cast<uint16_t>(((row - 1) * width + (col - 1)) * 2);
}

// Runs one burst: interrupts held off from the start of the retrace wait
// to the end of the burst.
template <typename Body>
void Burst(Machine& m, uint16_t port, Body body) {
  m.DisableInterrupts();
  RetraceWait(port);
  body();
  m.EnableInterrupts();
}

}  // namespace

ScreenBaseRec ScreenBase() {
  const Machine& m = Machine::Current();
  const uint8_t mode = m.Bda(bda::kVideoMode);
  const uint16_t width = m.Bda(bda::kScreenCols);
  // Mode 7 is monochrome text, with its own segment and status port; any other mode is treated as
  // color.
  if (mode == 7) return {kMonoTextSegment, 0x3BA, width};
  return {kColorTextSegment, 0x3DA, width};
}

// Returns at once in vertical retrace (bit 3). Otherwise it first lets a horizontal retrace
// already under way (bit 0) run out and then waits for the next to begin, so the caller gets a
// whole interval and not the tail of one.
void RetraceWait(uint16_t port) {
  Machine& m = Machine::Current();
  for (;;) {
    const uint8_t status = m.In(port);
    if (status & 0x08) return;
    if (!(status & 0x01)) break;
  }
  while (!(m.In(port) & 0x01)) {
  }
}

void PutStr(int16_t Row, int16_t Col, const std::string& S, int16_t Attr) {
  if (S.empty()) return;
  Machine& m = Machine::Current();
  const ScreenBaseRec b = ScreenBase();
  uint16_t off = CellOffset(Row, Col, b.Width);
  Burst(m, b.Port, [&] {
    for (unsigned char c : S) {
      m.memory().SetWord(b.Segment, off, static_cast<uint16_t>(c | ((Attr & 0xFF) << 8)));
      off = static_cast<uint16_t>(off + 2);
    }
  });
}

void FillArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t FillCh, int16_t Attr) {
  Machine& m = Machine::Current();
  const ScreenBaseRec b = ScreenBase();
  const uint16_t cell = static_cast<uint16_t>((FillCh & 0xFF) | ((Attr & 0xFF) << 8));
  uint16_t row_off = CellOffset(Row, Col, b.Width);
  for (int16_t r = 0; r < Rows; ++r) {
    Burst(m, b.Port, [&] {
      uint16_t off = row_off;
      for (int16_t c = 0; c < Width; ++c, off = static_cast<uint16_t>(off + 2))
        m.memory().SetWord(b.Segment, off, cell);
    });
    row_off = static_cast<uint16_t>(row_off + b.Width * 2);
  }
}

void PaintArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t Attr) {
  Machine& m = Machine::Current();
  const ScreenBaseRec b = ScreenBase();
  // The extra byte aims at the attribute half of each cell, so the characters stay as they are.
  uint16_t row_off = static_cast<uint16_t>(CellOffset(Row, Col, b.Width) + 1);
  for (int16_t r = 0; r < Rows; ++r) {
    Burst(m, b.Port, [&] {
      uint16_t off = row_off;
      for (int16_t c = 0; c < Width; ++c, off = static_cast<uint16_t>(off + 2))
        m.memory().SetByte(b.Segment, off, static_cast<uint8_t>(Attr));
    });
    row_off = static_cast<uint16_t>(row_off + b.Width * 2);
  }
}

namespace {

// Moves a rectangle's cells between the screen and a save buffer, one
// burst a row.
enum class Copy { kToBuffer, kToScreen };
void CopyRect(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, FarPtr Buffer, Copy way) {
  Machine& m = Machine::Current();
  const ScreenBaseRec b = ScreenBase();
  uint16_t row_off = CellOffset(Row, Col, b.Width);
  // The buffer is packed: `buf` runs on from row to row while the screen offset jumps a full line.
  // A restore must therefore use the same height and width as the save; 3 rows of 10 cells take 60
  // bytes.
  uint16_t buf = Buffer.off;
  for (int16_t r = 0; r < Rows; ++r) {
    Burst(m, b.Port, [&] {
      uint16_t off = row_off;
      for (int16_t c = 0; c < Width; ++c) {
        if (way == Copy::kToBuffer)
          m.memory().SetWord(Buffer.seg, buf, m.memory().Word(b.Segment, off));
        else
          m.memory().SetWord(b.Segment, off, m.memory().Word(Buffer.seg, buf));
        off = static_cast<uint16_t>(off + 2);
        buf = static_cast<uint16_t>(buf + 2);
      }
    });
    row_off = static_cast<uint16_t>(row_off + b.Width * 2);
  }
}

}  // namespace

void SaveArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, FarPtr Buffer) {
  CopyRect(Row, Col, Rows, Width, Buffer, Copy::kToBuffer);
}

void RestoreArea(int16_t Row, int16_t Col, int16_t Rows, int16_t Width, int16_t ShadowStyle, FarPtr Buffer) {
  // The caller gives the box alone, and the shadow's extra row and two columns are added here, to
  // the left for odd styles. A box at column 10, 20 wide, in an odd style restores columns 8 to
  // 29. This must stay in step with the area BuildBox saves.
  if (ShadowStyle != 0) {
    ++Rows;
    Width = static_cast<int16_t>(Width + 2);
    if (ShadowStyle % 2 != 0) Col = static_cast<int16_t>(Col - 2);
  }
  CopyRect(Row, Col, Rows, Width, Buffer, Copy::kToScreen);
}

void PutCell(uint16_t Offset, uint8_t Ch, uint8_t Attr) {
  Machine& m = Machine::Current();
  const ScreenBaseRec b = ScreenBase();
  const uint16_t cell = static_cast<uint16_t>(Ch | (Attr << 8));
  if (b.Segment == kColorTextSegment) {
    // The wait runs with interrupts still on; they are held off for the single write alone, unlike
    // in Burst.
    RetraceWait(b.Port);
    m.DisableInterrupts();
    m.memory().SetWord(b.Segment, Offset, cell);
    m.EnableInterrupts();
  } else {
    m.memory().SetWord(b.Segment, Offset, cell);
  }
}

}  // namespace qx415
