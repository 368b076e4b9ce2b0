/*
 * Brings the emulated PC to its power-on state and sends each software interrupt to the BIOS, DOS
 * or mouse code that answers it. The BIOS data area in emulated memory is the shared record:
 * PowerOn fills it, and Screen reads it afresh for the cell readers. Waits spend machine time
 * first and then tell the front end, if there is one. A program ends through Halt, which runs the
 * exit handlers and throws ProgramHalted.
 */
#include <qx415/machine/bios_data_area.h>
#include <qx415/machine/machine.h>

#include <cstdio>
#include <cstdlib>

#include "machine/dos/dos_state.h"

namespace qx415 {

namespace {
// Conventional memory below this holds DOS and the program's image.
constexpr uint32_t kHeapOrigin = 0x1C000;
}  // namespace

Machine* Machine::current_ = nullptr;

const char* AdapterName(Adapter a) {
  switch (a) {
    case Adapter::kMda: return "MDA";
    case Adapter::kCga: return "CGA";
    case Adapter::kEgaColor: return "EGA (colour)";
    case Adapter::kEgaMono: return "EGA (monochrome)";
    case Adapter::kMcga: return "MCGA";
    case Adapter::kVga: return "VGA";
  }
  return "?";
}

// The DOS state must exist before PowerOn, which reads its current folder for the prompt. The
// callback holds `this`, so the machine has to stay at its address. The machine built last becomes
// the current one.
Machine::Machine(const Profile& profile, FrontEnd* frontend)
    : profile_(profile), frontend_(frontend), dos_(std::make_unique<DosState>(profile_)) {
  // A listing of a folder of very many entries is long work of its own.
  dos_->drive().turn = [this] {
    if (frontend_) frontend_->Working(*this);
  };
  PowerOn();
  current_ = this;
}

// Destroying an older machine leaves a newer current one in place; destroying the current one does
// not bring an older one back.
Machine::~Machine() {
  if (current_ == this) current_ = nullptr;
}

Machine& Machine::Current() {
  if (!current_) {
    std::fputs("qx415: no machine to run on\n", stderr);
    std::abort();
  }
  return *current_;
}

void Machine::PowerOn() {
  const bool mono = profile_.startup_mode == 7;
  SetBdaWord(bda::kEquipment, mono ? 0x0030 : 0x0020);  // equipment: initial video mode
  const uint32_t kb = std::min<uint32_t>(profile_.memory_kb, 640);
  SetBdaWord(bda::kMemoryKb, static_cast<uint16_t>(kb));
  // Head equal to tail means an empty ring.
  SetBdaWord(bda::kKeyBufferHead, bda::kKeyBuffer);
  SetBdaWord(bda::kKeyBufferTail, bda::kKeyBuffer);
  SetBdaWord(bda::kKeyBufferStart, bda::kKeyBuffer);
  SetBdaWord(bda::kKeyBufferEnd, bda::kKeyBufferLimit);
  SetBda(bda::kKeyboardFlags, profile_.keyboard_flags);
  SetBda(bda::kKeyboardFlags2, 0);

  SetVideoMode(profile_.startup_mode);
  const bool tall_capable = profile_.adapter == Adapter::kVga || profile_.adapter == Adapter::kEgaColor ||
                            profile_.adapter == Adapter::kEgaMono;
  // Must follow SetVideoMode, which stores 24 here. A profile of 50 rows stores 49.
  if (tall_capable && profile_.rows > 25) SetBda(bda::kScreenRowsLess1, profile_.rows - 1);

  // With 640 KB the heap runs from 0x1C000 to 0xA0000. At 112 KB or less both ends are
  // kHeapOrigin, so it is empty rather than reversed.
  heap_.Reset(kHeapOrigin, kb * 1024 > kHeapOrigin ? kb * 1024 : kHeapOrigin);

  // The DOS prompt the program was started from.
  const std::string prompt = "C:\\" + dos_->current_dir + ">" + profile_.program_name;
  const ScreenInfo s = Screen();
  // Cells are two bytes, so i * 2 writes characters and keeps the attributes set by the mode
  // change. A long prompt is cut at the right edge instead of running into row 1, where the cursor
  // goes.
  for (size_t i = 0; i < prompt.size() && i < s.cols; ++i)
    memory_.SetByte(s.segment, static_cast<uint16_t>(i * 2), static_cast<uint8_t>(prompt[i]));
  SetBda(bda::kCursorCol, 0);
  SetBda(bda::kCursorRow, 1);
}

void Machine::Interrupt(uint8_t number, Registers& r) {
  // Runs before the handler, so it sees the registers as the caller set them.
  if (on_interrupt) on_interrupt(number, r);
  switch (number) {
    case 0x10: VideoBios(r); return;
    case 0x12: r.ax = BdaWord(bda::kMemoryKb); return;
    case 0x16: KeyboardBios(r); return;
    case 0x21:
      DosInterrupt(r);
      if (frontend_) frontend_->Working(*this);
      return;
    case 0x33: MouseDriver(r); return;
    default: return;  // an IRET: registers unchanged
  }
}

void Machine::TimePassed(WaitKind kind) {
  if (frontend_) frontend_->TimePassed(*this, kind);
}

void Machine::Pause(uint32_t ms) {
  if (ms == 0) return;
  if (frontend_) frontend_->WaitBegins(*this, WaitKind::kPause);
  // Widened before multiplying: 5,000,000 ms is 5,000,000,000 us, too large for 32 bits.
  Spend(uint64_t{ms} * 1000);
  TimePassed(WaitKind::kPause);
}

void Machine::Countdown(uint32_t passes) {
  if (frontend_) frontend_->WaitBegins(*this, WaitKind::kCountdown);
  Spend(uint64_t{passes} * cost::kCountdownPass);
  TimePassed(WaitKind::kCountdown);
}

FarPtr Machine::HeapGet(uint32_t size) {
  FarPtr p;
  // RunError ends in a throw, so a failed request never reaches the return.
  if (!heap_.TryGet(size, p)) RunError(203, "heap overflow");
  return p;
}

// The pointer must lie inside the emulated memory, since its distance from the start becomes the
// linear address.
FarPtr Machine::AddressOf(const void* p) const {
  const uint8_t* base = memory_.Span(0, kMemorySize);
  const auto* b = static_cast<const uint8_t*>(p);
  return FarFromLinear(static_cast<uint32_t>(b - base));
}

// halted_ is set before the handlers run, so a Halt called from one of them goes straight to the
// throw and keeps the first exit code.
void Machine::Halt(int code) {
  if (!halted_) {
    halted_ = true;
    exit_code_ = code;
    // Each handler may install the one it replaced; run until none is left.
    while (ExitProc p = exit_proc_) {
      // Cleared before the call; clearing it afterwards would lose a handler that p installs.
      exit_proc_ = nullptr;
      p();
    }
  }
  throw ProgramHalted{exit_code_};
}

void Machine::RunError(int code, const char* what) {
  std::fprintf(stderr, "qx415: %s (runtime error %d)\n", what, code);
  Halt(code);
}

ScreenInfo Machine::Screen() const {
  ScreenInfo s;
  s.mode = Bda(bda::kVideoMode);
  s.cols = Bda(bda::kScreenCols);
  s.rows = Bda(bda::kScreenRowsLess1) + 1;
  s.segment = s.mode == 7 ? kMonoTextSegment : kColorTextSegment;
  s.cursor_col = Bda(bda::kCursorCol);
  s.cursor_row = Bda(bda::kCursorRow);
  s.cursor_end = Bda(bda::kCursorEndLine);
  s.cursor_start = Bda(bda::kCursorStartLine);
  return s;
}

uint8_t Machine::CellChar(int row, int col) const {
  const ScreenInfo s = Screen();
  // Row 2, column 5 on 80 columns is (160 + 5) * 2 = 330; its attribute is at 331.
  return memory_.Byte(s.segment, static_cast<uint16_t>((row * s.cols + col) * 2));
}

uint8_t Machine::CellAttr(int row, int col) const {
  const ScreenInfo s = Screen();
  return memory_.Byte(s.segment, static_cast<uint16_t>((row * s.cols + col) * 2 + 1));
}

}  // namespace qx415
